// The shared document writers: idempotent inserts, status ranks, line replacement,
// payments, the reset of one kind, the line reader and the parked-document migration step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc_test_db.h"
#include "vilo-core/doc/document_links.h"
#include "vilo-core/doc/document_projection.h"
#include "vilo-store/transaction.h"

namespace vilo::core::doc {
namespace {

using testing::count_of;
using testing::head_of;
using testing::hlc_at;
using testing::id_of;
using testing::line_of;
using testing::open_doc_db;
using testing::rows_text;

std::vector<std::string> history(store::Connection& c) {
    return rows_text(c,
                     "SELECT status, user_id IS NOT NULL, reason FROM document_status_history "
                     "ORDER BY hlc, status");
}

// "status:rank", or "none" without the document.
std::string status_of(store::Connection& c, const types::Id& id) {
    auto value = c.query_value<std::string>(
        "SELECT status || ':' || status_rank FROM documents WHERE id = ?1", id);
    EXPECT_TRUE(value.has_value());
    return value && *value ? **value : std::string("none");
}

TEST(DocProjection, SecondCreationChangesNothingEvenWithOtherContent) {
    auto c = open_doc_db();
    const auto head = head_of(1, "invoice", "draft", 0);
    const std::vector<DocumentLine> lines = {line_of(11, 1, 100, 2000), line_of(12, 2, {}, 1000)};
    ASSERT_EQ(insert_document_projection(c, head, lines, hlc_at(10)).value(), true);

    auto other = head;
    other.status = "issued";
    other.status_rank = 10;
    other.total = types::Money(1);
    const std::vector<DocumentLine> other_lines = {line_of(13, 1, 101, 5000)};
    EXPECT_EQ(insert_document_projection(c, other, other_lines, hlc_at(20)).value(), false);

    EXPECT_EQ(load_document_lines(c, head.id).value(), lines);
    EXPECT_EQ(status_of(c, head.id), "draft:0");
    EXPECT_EQ(history(c), (std::vector<std::string>{"draft|1|-"}));
    EXPECT_EQ(count_of(c, "SELECT total FROM documents"), 10'000);
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_lines"), 2);
}

TEST(DocProjection, BalanceIsTotalLessPaid) {
    struct Case {
        std::int64_t total;
        std::int64_t paid;
        std::int64_t balance;
    };
    for (const Case& k :
         {Case{10'000, 0, 10'000}, Case{10'000, 4'000, 6'000}, Case{10'000, 15'000, -5'000}}) {
        auto c = open_doc_db();
        auto head = head_of(1, "pos_receipt", "issued", 10);
        head.total = types::Money(k.total);
        head.paid_total = types::Money(k.paid);
        ASSERT_TRUE(insert_document_projection(c, head, {}, hlc_at(1)));
        EXPECT_EQ(count_of(c, "SELECT balance FROM documents"), k.balance)
            << k.total << " " << k.paid;
    }
}

TEST(DocProjection, ALineIdThatExistsFailsTheInsert) {
    auto c = open_doc_db();
    ASSERT_TRUE(insert_document_projection(c, head_of(1, "invoice", "draft", 0),
                                           std::vector{line_of(11, 1, 100, 1000)}, hlc_at(1)));
    auto clash = insert_document_projection(c, head_of(2, "invoice", "draft", 0),
                                            std::vector{line_of(11, 1, 100, 1000)}, hlc_at(2));
    ASSERT_FALSE(clash);
    EXPECT_TRUE(clash.error().is<engine::CoreError::Sqlite>());
}

TEST(DocProjection, StatusMovesOnlyToAStrictlyHigherRank) {
    struct Case {
        const char* name;
        const char* status;
        std::int64_t rank;
        bool moves;
        const char* after;
    };
    // The document stands at "issued" with rank 10.
    const Case cases[] = {
        {"equal rank, other status", "sent", 10, false, "issued:10"},
        {"equal rank, same status", "issued", 10, false, "issued:10"},
        {"lower rank", "draft", 0, false, "issued:10"},
        {"higher rank", "cancelled", 90, true, "cancelled:90"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        const auto id = id_of(1);
        ASSERT_TRUE(
            insert_document_projection(c, head_of(1, "invoice", "issued", 10), {}, hlc_at(1)));
        const auto clock = hlc_at(50);
        EXPECT_EQ(set_document_status(c, id, k.status, k.rank, clock, id_of(7), "why").value(),
                  k.moves);
        EXPECT_EQ(status_of(c, id), k.after);
        // Every status given is in the history, with its clock, also one that lost.
        EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_status_history"), 2);
        EXPECT_EQ(
            rows_text(c, "SELECT status, reason FROM document_status_history ORDER BY hlc").back(),
            std::string(k.status) + "|why");
        const auto version = c.query_value<std::vector<std::uint8_t>>(
            "SELECT version_hlc FROM documents WHERE id = ?1", id);
        const auto expected = types::encode_hlc(k.moves ? clock : hlc_at(1));
        EXPECT_EQ(version.value().value(),
                  std::vector<std::uint8_t>(expected.begin(), expected.end()));
        // Repeating exactly the same call adds nothing.
        EXPECT_EQ(set_document_status(c, id, k.status, k.rank, clock, id_of(7), "why").value(),
                  false);
        EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_status_history"), 2);
    }
}

TEST(DocProjection, FinalStatusAndHistoryDoNotDependOnArrivalOrder) {
    struct Event {
        const char* status;
        std::int64_t rank;
        std::uint64_t clock;
    };
    std::vector<Event> events = {
        {"sent", 10, 5}, {"accepted", 20, 7}, {"converted", 80, 9}, {"cancelled", 90, 6}};
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.clock < b.clock; });
    std::vector<std::string> first_history;
    int orders = 0;
    do {
        auto c = open_doc_db();
        ASSERT_TRUE(
            insert_document_projection(c, head_of(1, "quotation", "draft", 0), {}, hlc_at(1)));
        for (const Event& e : events) {
            ASSERT_TRUE(
                set_document_status(c, id_of(1), e.status, e.rank, hlc_at(e.clock), {}, {}));
        }
        EXPECT_EQ(status_of(c, id_of(1)), "cancelled:90");
        const auto h = history(c);
        if (orders++ == 0) {
            first_history = h;
            EXPECT_EQ(h.size(), 5u);
        }
        EXPECT_EQ(h, first_history);
    } while (
        std::next_permutation(events.begin(), events.end(),
                              [](const Event& a, const Event& b) { return a.clock < b.clock; }));
    EXPECT_EQ(orders, 24);
}

TEST(DocProjection, StatusOfAMissingDocumentOnlyRecordsHistory) {
    auto c = open_doc_db();
    EXPECT_EQ(set_document_status(c, id_of(5), "issued", 10, hlc_at(3), {}, {}).value(), false);
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM documents"), 0);
    EXPECT_EQ(history(c), (std::vector<std::string>{"issued|0|-"}));
}

TEST(DocProjection, ReplaceLinesMatchesExtrasByPosition) {
    auto c = open_doc_db();
    ASSERT_TRUE(insert_document_projection(c, head_of(1, "invoice", "draft", 0),
                                           std::vector{line_of(11, 1, 100, 1000)}, hlc_at(1)));
    const std::vector<DocumentLine> lines = {line_of(21, 1, 100, 1000), line_of(22, 2, 101, 2000),
                                             line_of(23, 3, {}, 3000)};
    const std::vector<std::optional<std::string>> extras = {R"({"a":1})", std::nullopt};
    ASSERT_TRUE(replace_document_lines(c, id_of(1), lines, extras));
    EXPECT_EQ(rows_text(c, "SELECT line_no, extra_json FROM document_lines ORDER BY line_no"),
              (std::vector<std::string>{"1|{\"a\":1}", "2|-", "3|-"}));
    EXPECT_EQ(load_document_lines(c, id_of(1)).value(), lines);
    // The header is the caller's: its totals stay.
    EXPECT_EQ(count_of(c, "SELECT total FROM documents"), 10'000);
    ASSERT_TRUE(replace_document_lines(c, id_of(1), {}, {}));
    EXPECT_TRUE(load_document_lines(c, id_of(1)).value().empty());
}

TEST(DocProjection, RepeatedPaymentsAreSkipped) {
    auto c = open_doc_db();
    ASSERT_TRUE(
        insert_document_projection(c, head_of(1, "pos_receipt", "issued", 10), {}, hlc_at(1)));
    DocumentPayment cash{
        id_of(31),           "cash",       types::Money(6'000), types::Money(10'000),
        types::Money(4'000), std::nullopt, std::nullopt};
    DocumentPayment card{id_of(30), "card", types::Money(4'000), std::nullopt, std::nullopt,
                         "AUTH-1",  "visa"};
    const std::vector<DocumentPayment> payments = {cash, card};
    ASSERT_TRUE(insert_document_payments(c, id_of(1), payments, hlc_at(5)));
    ASSERT_TRUE(insert_document_payments(c, id_of(1), payments, hlc_at(6)));
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_payments"), 2);
    // The header's totals are not touched here.
    EXPECT_EQ(count_of(c, "SELECT paid_total FROM documents"), 0);
    // Same clock: by id.
    EXPECT_EQ(load_document_payments(c, id_of(1)).value(),
              (std::vector<DocumentPayment>{card, cash}));
}

TEST(DocProjection, ResetOfAKindKeepsLinksThatEndAtIt) {
    auto c = open_doc_db();
    const auto invoice = id_of(1);
    const auto credit = id_of(2);
    const auto order = id_of(3);
    ASSERT_TRUE(insert_document_projection(c, head_of(1, "invoice", "issued", 10),
                                           std::vector{line_of(11, 1, 100, 1000)}, hlc_at(1)));
    ASSERT_TRUE(insert_document_projection(c, head_of(2, "credit_note", "issued", 10),
                                           std::vector{line_of(21, 1, 100, 1000)}, hlc_at(2)));
    ASSERT_TRUE(
        insert_document_projection(c, head_of(3, "sales_order", "confirmed", 10), {}, hlc_at(3)));
    ASSERT_TRUE(insert_document_payments(
        c, invoice, std::vector{DocumentPayment{id_of(41), "cash", types::Money(1)}}, hlc_at(4)));
    ASSERT_TRUE(insert_document_link(c, credit, invoice, kLinkCreditNote, hlc_at(5)));
    ASSERT_TRUE(insert_document_link(c, invoice, order, kLinkDepositFor, hlc_at(6)));
    ASSERT_TRUE(insert_document_link(c, order, invoice, kLinkConverted, hlc_at(7)));

    ASSERT_TRUE(delete_documents_of_type(c, "invoice"));

    EXPECT_EQ(rows_text(c, "SELECT doc_type FROM documents ORDER BY id"),
              (std::vector<std::string>{"credit_note", "sales_order"}));
    EXPECT_EQ(rows_text(c, "SELECT link_kind FROM document_links ORDER BY hlc"),
              (std::vector<std::string>{"credit_note", "converted"}));
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_lines"), 1);
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_payments"), 0);
    EXPECT_EQ(rows_text(c, "SELECT status FROM document_status_history ORDER BY hlc"),
              (std::vector<std::string>{"issued", "confirmed"}));
}

TEST(DocProjection, LineReaderRefusesBadIdsAndReadsInLineOrder) {
    auto c = open_doc_db();
    const std::vector<DocumentLine> lines = {line_of(12, 2, 100, 1000), line_of(11, 1, {}, 500)};
    ASSERT_TRUE(insert_document_projection(c, head_of(1, "invoice", "draft", 0), lines, hlc_at(1)));
    const auto read = load_document_lines(c, id_of(1)).value();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], lines[1]);
    EXPECT_EQ(read[1], lines[0]);

    ASSERT_TRUE(
        c.execute("UPDATE document_lines SET tax_class_id = zeroblob(15) WHERE line_no = 2"));
    auto short_id = load_document_lines(c, id_of(1));
    ASSERT_FALSE(short_id);
    ASSERT_TRUE(short_id.error().is<engine::CoreError::Types>());
    EXPECT_EQ(short_id.error().get_if<engine::CoreError::Types>()->error.text(), "15 bytes");

    ASSERT_TRUE(
        c.execute("UPDATE document_lines SET tax_class_id = NULL, qty = 'many' "
                  "WHERE line_no = 2"));
    auto text_qty = load_document_lines(c, id_of(1));
    ASSERT_FALSE(text_qty);
    EXPECT_TRUE(text_qty.error().is<engine::CoreError::Sqlite>());
}

TEST(DocProjection, HeadReaderNamesUnknownKindsAndMissingNumbers) {
    auto c = open_doc_db();
    auto head = head_of(1, "invoice", "issued", 10);
    head.party_id = id_of(77);
    head.paid_total = types::Money(300);
    ASSERT_TRUE(insert_document_projection(c, head, {}, hlc_at(1)));
    EXPECT_EQ(read_document_head(c, head.id).value(), head);
    EXPECT_EQ(read_document_head(c, id_of(2)).value(), std::nullopt);

    ASSERT_TRUE(c.execute("UPDATE documents SET doc_type = 'layaway', number = NULL"));
    const auto odd = read_document_head(c, head.id).value().value();
    EXPECT_EQ(odd.doc_type, "unknown");
    EXPECT_EQ(odd.number, "");
}

TEST(DocMigration, ParkedDocumentKeysFlagARebuildOnlyForExistingDocuments) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        bool flagged;
    };
    const std::string existing = "document:" + id_of(1).text();
    const std::string missing = "document:" + id_of(2).text();
    const Case cases[] = {
        {"no keys", {}, false},
        {"not an id", {"document:not-an-id"}, false},
        {"missing document", {missing}, false},
        {"other entity", {"item:" + id_of(1).text()}, false},
        {"existing document", {missing, existing}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        ASSERT_TRUE(
            insert_document_projection(c, head_of(1, "invoice", "issued", 10), {}, hlc_at(1)));
        std::int64_t seq = 0;
        for (const auto& key : k.keys) {
            // Two operations wait under each key.
            for (int i = 0; i < 2; ++i) {
                ++seq;
                ASSERT_TRUE(
                    c.execute("INSERT INTO pending_apply(entity_key, device_id, seq, hlc) VALUES "
                              "(?1, ?2, ?3, ?4)",
                              key, testing::device_of(2), seq, hlc_at(seq)));
            }
        }
        auto tx = store::Transaction::begin(c);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(flag_rebuild_for_parked_documents(*tx));
        ASSERT_TRUE(tx->commit());
        EXPECT_EQ(
            rows_text(c, "SELECT key, value FROM engine_flags"),
            k.flagged ? std::vector<std::string>{"needs_rebuild|1"} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vilo::core::doc
