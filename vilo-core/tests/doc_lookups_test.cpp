// The shared document lookups, from a document's number to a customer site's figures.

#include <gtest/gtest.h>

#include <expected>
#include <limits>
#include <string>
#include <vector>

#include "doc_test_db.h"
#include "vilo-core/doc/document_links.h"
#include "vilo-core/doc/document_lookups.h"
#include "vilo-core/doc/document_projection.h"

namespace vilo::core::doc {
namespace {

using testing::head_of;
using testing::hlc_at;
using testing::id_of;
using testing::line_of;
using testing::open_doc_db;

void add_doc(store::Connection& c, DocumentHead head, std::vector<DocumentLine> lines = {},
             std::uint64_t clock = 1) {
    ASSERT_TRUE(insert_document_projection(c, head, lines, hlc_at(clock)));
}

// A sum of stored integers past the 64-bit range: the database refuses it ("integer
// overflow") rather than giving a rounded or wrapped total.
template <class T>
void expect_sum_overflow(const std::expected<T, engine::CoreError>& result) {
    ASSERT_FALSE(result);
    const auto* sqlite = result.error().template get_if<engine::CoreError::Sqlite>();
    ASSERT_NE(sqlite, nullptr) << result.error().message();
    EXPECT_EQ(sqlite->error.message, "integer overflow");
}

TEST(DocLookups, NumberSummaryRootAndLiveness) {
    auto c = open_doc_db();
    add_doc(c, head_of(1, "quotation", "sent", 10));
    add_doc(c, head_of(2, "quotation", "cancelled", 90));
    ASSERT_TRUE(c.execute("UPDATE documents SET root_id = ?1, number = NULL WHERE id = ?2",
                          id_of(1), id_of(2)));

    EXPECT_EQ(document_number(c, id_of(1)).value(), "N-1");
    EXPECT_EQ(document_number(c, id_of(2)).value(), std::nullopt);
    EXPECT_EQ(document_number(c, id_of(3)).value(), std::nullopt);

    EXPECT_EQ(document_number_and_total(c, id_of(1)),
              (NumberAndTotal{"N-1", types::Money(10'000)}));
    EXPECT_EQ(document_number_and_total(c, id_of(3)), std::nullopt);

    EXPECT_EQ(document_summary(c, id_of(2)).value(),
              (DocumentSummary{"quotation", std::nullopt, "cancelled", types::Money(10'000)}));

    EXPECT_EQ(document_root_id(c, id_of(1)).value(), id_of(1));
    EXPECT_EQ(document_root_id(c, id_of(2)).value(), id_of(1));
    EXPECT_EQ(document_root_id(c, id_of(3)).value(), std::nullopt);

    EXPECT_EQ(document_not_cancelled(c, id_of(1)).value(), true);
    EXPECT_EQ(document_not_cancelled(c, id_of(2)).value(), false);
    EXPECT_EQ(document_not_cancelled(c, id_of(3)).value(), false);

    // A failing read gives absent where the callers only show what they find.
    ASSERT_TRUE(c.execute("UPDATE documents SET total = 'lots' WHERE id = ?1", id_of(1)));
    EXPECT_EQ(document_number_and_total(c, id_of(1)), std::nullopt);
    EXPECT_FALSE(document_summary(c, id_of(1)));
}

TEST(DocLookups, BaseQuantityTruncatesEachLineAndSkipsFreeText) {
    struct Case {
        const char* name;
        std::vector<DocumentLine> lines;
        std::int64_t base;
    };
    const Case cases[] = {
        {"one unit of factor 333", {line_of(11, 1, 100, 1000, 333)}, 333},
        {"two such lines", {line_of(11, 1, 100, 1000, 333), line_of(12, 2, 100, 1000, 333)}, 666},
        {"qty 1 of factor 999 truncates", {line_of(11, 1, 100, 1, 999)}, 0},
        {"negative lines truncate toward zero", {line_of(11, 1, 100, -1, 999)}, 0},
        {"free text left out", {line_of(11, 1, 100, 2000), line_of(12, 2, {}, 5000)}, 2000},
        {"no lines", {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        add_doc(c, head_of(1, "invoice", "issued", 10), k.lines);
        EXPECT_EQ(document_base_qty_total(c, id_of(1)).value(), types::Qty(k.base));
    }

    auto c = open_doc_db();
    add_doc(c, head_of(1, "invoice", "issued", 10),
            {line_of(11, 1, 100, std::numeric_limits<std::int64_t>::max() / 2, 4000)});
    auto overflow = document_base_qty_total(c, id_of(1));
    ASSERT_FALSE(overflow);
    EXPECT_TRUE(overflow.error().is<engine::CoreError::Types>());
}

TEST(DocLookups, CreditedQuantityCountsIssuedCreditNotesOnly) {
    auto c = open_doc_db();
    const auto invoice_line = id_of(11);
    auto credit_line = [&](std::uint64_t id, std::int64_t qty) {
        auto line = line_of(id, 1, 100, qty);
        line.source_line_id = invoice_line;
        return line;
    };
    add_doc(c, head_of(1, "invoice", "issued", 10), {line_of(11, 1, 100, 5000)});
    add_doc(c, head_of(2, "credit_note", "issued", 10), {credit_line(21, 1000)});
    add_doc(c, head_of(3, "credit_note", "issued", 10), {credit_line(31, 500)});
    add_doc(c, head_of(4, "credit_note", "cancelled", 90), {credit_line(41, 700)});
    add_doc(c, head_of(5, "credit_note", "draft", 0), {credit_line(51, 900)});
    add_doc(c, head_of(6, "pos_return", "issued", 10), {credit_line(61, 300)});
    EXPECT_EQ(credited_qty_of_line(c, invoice_line).value(), types::Qty(1500));
    EXPECT_EQ(credited_qty_of_line(c, id_of(99)).value(), types::Qty(0));

    // Two issued credit notes whose quantities together leave the 64-bit range.
    const std::int64_t half = std::numeric_limits<std::int64_t>::max() / 2 + 1;
    add_doc(c, head_of(7, "credit_note", "issued", 10), {credit_line(71, half)});
    add_doc(c, head_of(8, "credit_note", "issued", 10), {credit_line(81, half)});
    expect_sum_overflow(credited_qty_of_line(c, invoice_line));
}

TEST(DocLookups, CreditSourceRemainingOfActiveSourcesOnly) {
    auto c = open_doc_db();
    ASSERT_TRUE(c.execute(
        "INSERT INTO credit_sources(id, party_id, kind, number, doc_date, amount, active, "
        "remaining, hlc) VALUES (?1, ?3, 'deposit', 'D1', 0, 5000, 1, 1200, x''), "
        "(?2, ?3, 'deposit', 'D2', 0, 5000, 0, 4000, x'')",
        id_of(1), id_of(2), id_of(50)));
    EXPECT_EQ(credit_source_remaining(c, id_of(1)).value(), types::Money(1200));
    EXPECT_EQ(credit_source_remaining(c, id_of(2)).value(), std::nullopt);
    EXPECT_EQ(credit_source_remaining(c, id_of(3)).value(), std::nullopt);
}

TEST(DocLookups, PartyReceiptsInAHalfOpenPeriod) {
    auto c = open_doc_db();
    const auto party = id_of(50);
    auto receipt = [&](std::uint64_t id, const char* type, const char* status, std::int64_t date,
                       std::int64_t total) {
        auto head = head_of(id, type, status, 10);
        head.party_id = party;
        head.doc_date = date;
        head.total = types::Money(total);
        add_doc(c, head);
    };
    receipt(1, "pos_return", "issued", 150, 700);
    EXPECT_EQ(party_receipts_total(c, party, 100, 200).value(), types::Money(0));
    receipt(2, "pos_receipt", "issued", 100, 1000);
    receipt(3, "pos_receipt", "issued", 199, 20);
    receipt(4, "pos_receipt", "issued", 200, 5000);
    receipt(5, "pos_receipt", "voided", 150, 300);
    EXPECT_EQ(party_receipts_total(c, party, 100, 200).value(), types::Money(1020));

    const std::int64_t half = std::numeric_limits<std::int64_t>::max() / 2 + 1;
    receipt(6, "pos_receipt", "issued", 120, half);
    receipt(7, "pos_receipt", "issued", 130, half);
    expect_sum_overflow(party_receipts_total(c, party, 100, 200));
}

TEST(DocLookups, DocumentExistsWhateverItsStatus) {
    auto c = open_doc_db();
    add_doc(c, head_of(1, "quotation", "sent", 10));
    add_doc(c, head_of(2, "quotation", "cancelled", 90));
    EXPECT_EQ(document_exists(c, id_of(1)).value(), true);
    EXPECT_EQ(document_exists(c, id_of(2)).value(), true);
    EXPECT_EQ(document_exists(c, id_of(3)).value(), false);
}

class SiteTotals : public ::testing::Test {
  protected:
    void SetUp() override {
        // Customer 50 is the head of an account group that 51 was merged into; 60 is another.
        add_party(50, std::nullopt);
        add_party(51, 50);
        add_party(60, std::nullopt);
        add_site(70, 50);
        add_site(71, 50);
    }

    void add_party(std::uint64_t id, std::optional<std::uint64_t> account) {
        ASSERT_TRUE(
            c_.execute("INSERT INTO parties(id, kind, name, name_norm, is_customer, account_id) "
                       "VALUES (?1, 'business', 'P', 'p', 1, ?2)",
                       id_of(id), account ? std::optional(id_of(*account)) : std::nullopt));
    }

    void add_site(std::uint64_t id, std::uint64_t party) {
        ASSERT_TRUE(
            c_.execute("INSERT INTO crm_sites(id, party_id, name, status) "
                       "VALUES (?1, ?2, 'Site', 'active')",
                       id_of(id), id_of(party)));
    }

    void add(std::uint64_t id, const char* type, const char* status, std::uint64_t party,
             std::optional<std::uint64_t> site, std::int64_t date, std::int64_t total) {
        auto head = head_of(id, type, status, 10);
        head.party_id = id_of(party);
        head.doc_date = date;
        head.total = types::Money(total);
        add_doc(c_, head);
        if (site) {
            ASSERT_TRUE(c_.execute("UPDATE documents SET site_id = ?1 WHERE id = ?2", id_of(*site),
                                   id_of(id)));
        }
    }

    void owe(std::uint64_t invoice, std::int64_t open, bool cancelled = false) {
        ASSERT_TRUE(c_.execute(
            "INSERT INTO receivables(id, party_id, kind, doc_date, due_date, amount, cancelled, "
            "open, hlc) VALUES (?1, ?2, 'invoice', 0, 0, ?3, ?4, ?3, x'')",
            id_of(invoice), id_of(50), open, cancelled));
    }

    SiteSalesTotals totals(std::uint64_t site, std::optional<SalesPeriod> period) {
        crm::CrmSite record;
        record.id = id_of(site);
        record.party_id = id_of(50);
        record.name = "Site";
        record.status = "active";
        auto out = site_sales_totals(c_, record, period);
        EXPECT_TRUE(out) << out.error().message();
        EXPECT_EQ(out->site, record);
        return *out;
    }

    store::Connection c_ = open_doc_db();
};

TEST_F(SiteTotals, WithoutAPeriodEveryIssuedInvoiceOfTheSiteCounts) {
    add(1, "invoice", "issued", 50, 70, 100, 1000);
    add(2, "invoice", "issued", 51, 70, 5000, 2000);  // merged into the site's customer
    add(3, "invoice", "draft", 50, 70, 100, 4000);    // not issued
    add(4, "invoice", "issued", 60, 70, 100, 8000);   // another customer
    add(5, "invoice", "issued", 50, 71, 100, 16000);  // another site
    add(6, "sales_order", "issued", 50, 70, 100, 32000);
    owe(1, 300);
    owe(2, 50, true);  // a cancelled receivable adds nothing
    const auto all = totals(70, std::nullopt);
    EXPECT_EQ(all.invoice_count, 2);
    EXPECT_EQ(all.net_sales, types::Money(3000));
    EXPECT_EQ(all.open_receivable, types::Money(300));

    // The period limits count and sales, not what is still open.
    const auto early = totals(70, SalesPeriod{0, 5000});
    EXPECT_EQ(early.invoice_count, 1);
    EXPECT_EQ(early.net_sales, types::Money(1000));
    EXPECT_EQ(early.open_receivable, types::Money(300));
}

TEST_F(SiteTotals, ACreditNoteCountsForTheSiteOfItsFirstLinkedInvoice) {
    add(1, "invoice", "issued", 50, 70, 100, 1000);
    add(2, "invoice", "issued", 50, 71, 100, 2000);
    // Credit note 3 names site 71 itself, but credits invoice 1 (site 70) first.
    add(3, "credit_note", "issued", 50, 71, 200, 400);
    ASSERT_TRUE(insert_document_link(c_, id_of(3), id_of(2), kLinkCreditNote, hlc_at(9)));
    ASSERT_TRUE(insert_document_link(c_, id_of(3), id_of(1), kLinkCreditNote, hlc_at(8)));
    // Credit note 4 has no link and counts by its own site.
    add(4, "credit_note", "issued", 50, 70, 200, 100);

    EXPECT_EQ(totals(70, std::nullopt).net_sales, types::Money(1000 - 400 - 100));
    EXPECT_EQ(totals(71, std::nullopt).net_sales, types::Money(2000));
}

}  // namespace
}  // namespace vilo::core::doc
