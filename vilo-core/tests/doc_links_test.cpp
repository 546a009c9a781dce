// Document links: the writer and reader, the two link lookups, the line map's stored form
// and the apply of a purchase order's conversion.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_test_db.h"
#include "vilo-core/doc/document_links.h"
#include "vilo-core/doc/document_projection.h"
#include "vilo-core/doc/line_map.h"
#include "vilo-core/records/po_converted.h"
#include "vilo-oplog/envelope.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::doc {
namespace {

using testing::count_of;
using testing::head_of;
using testing::hlc_at;
using testing::id_of;
using testing::open_doc_db;
using testing::rows_text;

void add_doc(store::Connection& c, std::uint64_t id, const char* type, const char* status) {
    ASSERT_TRUE(insert_document_projection(c, head_of(id, type, status, 10), {}, hlc_at(id)));
}

TEST(DocLinks, ALinkIsWrittenOnceWithItsFirstClock) {
    auto c = open_doc_db();
    ASSERT_TRUE(insert_document_link(c, id_of(1), id_of(2), kLinkConverted, hlc_at(5)));
    ASSERT_TRUE(insert_document_link(c, id_of(1), id_of(2), kLinkConverted, hlc_at(3)));
    ASSERT_TRUE(insert_document_link(c, id_of(1), id_of(2), kLinkCreditNote, hlc_at(4)));
    EXPECT_EQ(
        rows_text(c,
                  "SELECT link_kind, hex(substr(hlc, 1, 8)) FROM document_links "
                  "ORDER BY link_kind"),
        (std::vector<std::string>{"converted|0000000000000005", "credit_note|0000000000000004"}));
}

TEST(DocLinks, ListingFollowsClockThenIds) {
    auto c = open_doc_db();
    ASSERT_TRUE(insert_document_link(c, id_of(1), id_of(9), kLinkConverted, hlc_at(7)));
    ASSERT_TRUE(insert_document_link(c, id_of(3), id_of(9), kLinkCreditNote, hlc_at(2)));
    ASSERT_TRUE(insert_document_link(c, id_of(2), id_of(9), kLinkReturned, hlc_at(7)));
    ASSERT_TRUE(insert_document_link(c, id_of(9), id_of(4), kLinkConverted, hlc_at(1)));

    EXPECT_EQ(list_document_links(c, LinkColumn::ToId, id_of(9)).value(),
              (std::vector<DocumentLink>{{id_of(3), id_of(9), "credit_note"},
                                         {id_of(1), id_of(9), "converted"},
                                         {id_of(2), id_of(9), "returned"}}));
    EXPECT_EQ(list_document_links(c, LinkColumn::FromId, id_of(9)).value(),
              (std::vector<DocumentLink>{{id_of(9), id_of(4), "converted"}}));
    // A document that is only ever a source has no links ending at it.
    EXPECT_TRUE(list_document_links(c, LinkColumn::ToId, id_of(1)).value().empty());

    ASSERT_TRUE(
        c.execute("UPDATE document_links SET from_id = zeroblob(15) WHERE hlc = ?1", hlc_at(2)));
    auto bad = list_document_links(c, LinkColumn::ToId, id_of(9));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().get_if<engine::CoreError::Types>()->error.text(), "15 bytes");
}

TEST(DocLinks, RevisionCountCountsRevisionsOnly) {
    auto c = open_doc_db();
    EXPECT_EQ(revision_count(c, id_of(1)).value(), 0);
    ASSERT_TRUE(insert_document_link(c, id_of(2), id_of(1), kLinkRevisionOf, hlc_at(1)));
    ASSERT_TRUE(insert_document_link(c, id_of(3), id_of(1), kLinkRevisionOf, hlc_at(2)));
    ASSERT_TRUE(insert_document_link(c, id_of(1), id_of(4), kLinkRevisionOf, hlc_at(3)));
    ASSERT_TRUE(insert_document_link(c, id_of(5), id_of(1), kLinkConverted, hlc_at(4)));
    EXPECT_EQ(revision_count(c, id_of(1)).value(), 2);
}

TEST(DocLinks, SourceOrderClosedLooksOnlyAtConvertingSalesOrders) {
    struct Case {
        const char* source_type;
        const char* source_status;
        std::string_view kind;
        bool closed;
    };
    const Case cases[] = {
        {"sales_order", "closed", kLinkConverted, true},
        {"sales_order", "cancelled", kLinkConverted, true},
        {"sales_order", "confirmed", kLinkConverted, false},
        {"quotation", "cancelled", kLinkConverted, false},
        {"quotation", "closed", kLinkConverted, false},
        {"sales_order", "closed", kLinkCreditNote, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.source_type) + " " + k.source_status);
        auto c = open_doc_db();
        add_doc(c, 1, k.source_type, k.source_status);
        add_doc(c, 2, "invoice", "issued");
        ASSERT_TRUE(insert_document_link(c, id_of(1), id_of(2), k.kind, hlc_at(9)));
        EXPECT_EQ(source_order_closed(c, id_of(2)).value(), k.closed);
    }
}

TEST(DocLinks, LineMapTextIsCompactJsonInFieldOrder) {
    EXPECT_EQ(line_map_json({}).value(), "[]");
    const std::vector<LineMapEntry> map = {{id_of(1), id_of(2), types::Qty(1500)},
                                           {id_of(3), id_of(4), types::Qty(-250)}};
    EXPECT_EQ(line_map_json(map).value(),
              "[{\"source_line_id\":\"" + id_of(1).text() + "\",\"target_line_id\":\"" +
                  id_of(2).text() + "\",\"qty\":1500},{\"source_line_id\":\"" + id_of(3).text() +
                  "\",\"target_line_id\":\"" + id_of(4).text() + "\",\"qty\":-250}]");
}

// A `pur.po.converted` operation for order 1 and note 2.
oplog::Envelope po_converted_op(std::vector<LineMapEntry> map, std::uint64_t clock,
                                std::uint16_t schema_ver = 1) {
    oplog::Envelope op;
    op.kind = std::string(records::kPoConvertedKind);
    op.schema_ver = schema_ver;
    op.hlc = hlc_at(clock, 0, 2);
    op.device_id = testing::device_of(2);
    op.payload =
        types::encoding::encode_payload(records::PoConverted{id_of(1), id_of(2), std::move(map)})
            .value();
    return op;
}

struct ProgressCalls {
    std::vector<types::Id> orders;
    RecomputePoProgress hook() {
        return [this](store::Connection&, const types::Id& po) -> std::expected<void, CoreError> {
            orders.push_back(po);
            return {};
        };
    }
};

TEST(DocLinks, ConversionWaitsForTheOrderThenTheNote) {
    struct Case {
        bool order;
        bool note;
        std::uint64_t waits_for;
    };
    for (const Case& k : {Case{false, false, 1}, Case{false, true, 1}, Case{true, false, 2}}) {
        auto c = open_doc_db();
        if (k.order) {
            add_doc(c, 1, "purchase_order", "ordered");
        }
        if (k.note) {
            add_doc(c, 2, "grn", "posted");
        }
        ProgressCalls calls;
        const auto outcome = apply_po_converted(c, po_converted_op({}, 50), calls.hook()).value();
        EXPECT_EQ(outcome,
                  engine::ProjectionOutcome::wait("document:" + id_of(k.waits_for).text()));
        EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_links"), 0);
        EXPECT_TRUE(calls.orders.empty());
    }
}

TEST(DocLinks, ConversionKeepsTheFirstClockAndTheLastAppliedMap) {
    auto c = open_doc_db();
    add_doc(c, 1, "purchase_order", "ordered");
    add_doc(c, 2, "grn", "posted");
    ProgressCalls calls;
    const std::vector<LineMapEntry> first = {{id_of(11), id_of(21), types::Qty(2000)}};
    const std::vector<LineMapEntry> second = {{id_of(12), id_of(22), types::Qty(500)}};
    EXPECT_EQ(apply_po_converted(c, po_converted_op(first, 50), calls.hook()).value(),
              engine::ProjectionOutcome::applied());
    EXPECT_EQ(apply_po_converted(c, po_converted_op(second, 40), calls.hook()).value(),
              engine::ProjectionOutcome::applied());
    EXPECT_EQ(
        rows_text(c,
                  "SELECT link_kind, hex(substr(hlc, 1, 8)), line_map_json "
                  "FROM document_links"),
        (std::vector<std::string>{"converted|0000000000000032|" + line_map_json(second).value()}));
    EXPECT_EQ(calls.orders, (std::vector<types::Id>{id_of(1), id_of(1)}));

    EXPECT_EQ(apply_po_converted(c, po_converted_op({}, 60), calls.hook()).value(),
              engine::ProjectionOutcome::applied());
    EXPECT_EQ(rows_text(c, "SELECT line_map_json FROM document_links"),
              (std::vector<std::string>{"[]"}));
}

TEST(DocLinks, ConversionPayloadsThatDoNotReadFailTheApply) {
    auto c = open_doc_db();
    add_doc(c, 1, "purchase_order", "ordered");
    add_doc(c, 2, "grn", "posted");
    ProgressCalls calls;

    auto v0 = apply_po_converted(c, po_converted_op({}, 50, 0), calls.hook());
    ASSERT_FALSE(v0);
    EXPECT_EQ(v0.error(), engine::CoreError::encoding("pur.po.converted: no reader for v0"));

    auto cut = po_converted_op({{id_of(11), id_of(21), types::Qty(1)}}, 50);
    cut.payload.resize(cut.payload.size() - 1);
    auto truncated = apply_po_converted(c, cut, calls.hook());
    ASSERT_FALSE(truncated);
    ASSERT_TRUE(truncated.error().is<engine::CoreError::Encoding>());
    EXPECT_TRUE(truncated.error().message().find("pur.po.converted: ") != std::string::npos);
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM document_links"), 0);
}

TEST(DocLinks, ConversionProjectionResetEmptiesProgress) {
    auto c = open_doc_db();
    ASSERT_TRUE(
        c.execute("INSERT INTO po_line_progress(po_line_id, po_id, item_id, ordered_qty) "
                  "VALUES (x'01', x'02', x'03', 1000)"));
    ProgressCalls calls;
    const PoConvertedProjection projection(calls.hook());
    EXPECT_EQ(projection.kinds(), (std::vector<std::string_view>{"pur.po.converted"}));
    auto tx = store::Transaction::begin(c);
    ASSERT_TRUE(tx);
    auto ctx = engine::testing::test_context(c);
    ASSERT_TRUE(projection.reset(ctx));
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM po_line_progress"), 0);
}

}  // namespace
}  // namespace vilo::core::doc
