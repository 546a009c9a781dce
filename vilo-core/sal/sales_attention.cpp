// The sales checks and their statements.

#include "vilo-core/sal/sales_attention.h"

#include "vilo-core/attention/attention_registry.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "vilo-types/try.h"

namespace vilo::core::sal {

using attention::AttentionItem;
using attention::CountProbe;
using attention::Items;

namespace {

constexpr std::int64_t kDayMs = 86'400'000;

std::int64_t minus_30_days(std::int64_t now) {
    return std::max<std::int64_t>(0, now - 30 * kDayMs);
}
std::int64_t minus_3_days(std::int64_t now) {
    return std::max<std::int64_t>(0, now - 3 * kDayMs);
}
std::int64_t as_is(std::int64_t now) {
    return std::max<std::int64_t>(0, now);
}

constexpr std::string_view kOverdue30 =
    "SELECT COUNT(*) FROM documents d JOIN receivables r ON r.id = d.id WHERE d.doc_type = "
    "'invoice' AND d.status = 'issued' AND r.open > 0 AND d.due_date < ?1";

// Each branch is the trace of two PCs acting on one document before they synced.
constexpr std::string_view kStatusConflicts =
    "SELECT d.id, d.doc_type, COALESCE(d.number, '') FROM documents d WHERE d.doc_type IN "
    "('quotation', 'sales_order', 'delivery_note', 'invoice', 'credit_note') AND ("
    // converted, and also lost or cancelled
    "(d.doc_type = 'quotation' AND EXISTS (SELECT 1 FROM document_status_history h WHERE "
    "h.document_id = d.id AND h.status = 'converted') AND EXISTS (SELECT 1 FROM "
    "document_status_history h WHERE h.document_id = d.id AND h.status IN ('lost', 'cancelled')))"
    // a cancelled invoice that an issued credit note credits
    " OR (d.doc_type = 'invoice' AND d.status = 'cancelled' AND EXISTS (SELECT 1 FROM "
    "document_links l JOIN documents c ON c.id = l.from_id WHERE l.to_id = d.id AND l.link_kind = "
    "'credit_note' AND c.doc_type = 'credit_note' AND c.status = 'issued'))"
    // issued twice, or issued and cancelled as a draft
    " OR (SELECT COUNT(*) FROM sales_outward o WHERE o.document_id = d.id) > 1"
    " OR (EXISTS (SELECT 1 FROM sales_draft_cancels x WHERE x.document_id = d.id) AND EXISTS "
    "(SELECT 1 FROM sales_outward o WHERE o.document_id = d.id))"
    // a cancelled delivery note or order whose conversion still stands
    " OR (d.doc_type IN ('delivery_note', 'sales_order') AND d.status = 'cancelled' AND EXISTS "
    "(SELECT 1 FROM document_links l JOIN documents t ON t.id = l.to_id WHERE l.from_id = d.id "
    "AND l.link_kind = 'converted' AND t.status != 'cancelled'))"
    // a line converted beyond its quantity
    " OR (d.doc_type IN ('delivery_note', 'sales_order') AND EXISTS (SELECT 1 FROM document_lines "
    "dl JOIN sales_line_progress p ON p.source_line_id = dl.id WHERE dl.document_id = d.id AND "
    "p.converted_qty > dl.qty))"
    // a closed order whose converted document moved on after the close
    " OR (d.doc_type = 'sales_order' AND d.status = 'closed' AND EXISTS (SELECT 1 FROM "
    "document_links l JOIN documents t ON t.id = l.to_id WHERE l.from_id = d.id AND l.link_kind "
    "= 'converted' AND t.status IN ('delivered', 'issued') AND EXISTS (SELECT 1 FROM "
    "document_status_history th WHERE th.document_id = t.id AND th.status = t.status AND th.hlc "
    "> (SELECT MAX(oh.hlc) FROM document_status_history oh WHERE oh.document_id = d.id AND "
    "oh.status = 'closed'))))"
    ") ORDER BY d.number, d.id";

constexpr std::string_view kQuotesExpiring =
    "SELECT COUNT(*) FROM documents WHERE doc_type = 'quotation' AND status IN ('sent', "
    "'accepted') AND valid_until >= ?1 AND valid_until < ?1 + 604800000";

constexpr std::string_view kPriceListsEnding =
    "SELECT COUNT(*) FROM price_lists pl WHERE pl.active = 1 AND pl.is_default = 0 AND "
    "pl.effective_to IS NOT NULL AND pl.effective_to + 86400000 > ?1 AND pl.effective_to < ?1 + "
    "604800000 AND EXISTS (SELECT 1 FROM customer_profiles cp JOIN parties p ON p.id = "
    "cp.party_id WHERE cp.price_list_id = pl.id AND p.active = 1 AND p.is_system = 0 AND "
    "p.is_customer = 1)";

constexpr std::string_view kOldDrafts =
    "SELECT COUNT(*) FROM documents WHERE doc_type = 'invoice' AND status = 'draft' AND "
    "doc_date < ?1";

constexpr std::string_view kRevisionConflicts =
    "SELECT d.id, d.doc_type, COALESCE(d.number, '') FROM quotation_revision_conflicts q JOIN "
    "documents d ON d.id = q.root_id ORDER BY d.number, d.id";

constexpr std::string_view kOrdersWaiting =
    "SELECT COUNT(*) FROM documents d JOIN sales_order_state s ON s.document_id = d.id WHERE "
    "d.doc_type = 'sales_order' AND d.status = 'confirmed' AND s.waiting";

constexpr std::string_view kDraftOverwritten =
    "SELECT d.id, d.doc_type, COALESCE(NULLIF(d.number, ''), NULLIF(json_extract(d.extra_json, "
    "'$.one_off.name'), ''), p.name, '') FROM documents d LEFT JOIN parties p ON p.id = "
    "d.party_id WHERE d.status = 'draft' AND EXISTS (SELECT 1 FROM sales_line_sets s WHERE "
    "s.document_id = d.id AND s.base_hlc IS NOT NULL GROUP BY s.base_hlc HAVING COUNT(*) > 1) "
    "ORDER BY d.id";

constexpr std::string_view kOverCredited =
    "SELECT d.id, d.doc_type, COALESCE(d.number, '') FROM documents d WHERE d.doc_type = "
    "'invoice' AND EXISTS (SELECT 1 FROM document_lines l WHERE l.document_id = d.id AND l.qty < "
    "(SELECT COALESCE(SUM(cl.qty), 0) FROM document_lines cl JOIN documents c ON c.id = "
    "cl.document_id WHERE cl.source_line_id = l.id AND c.doc_type = 'credit_note' AND c.status = "
    "'issued')) ORDER BY d.number, d.id";

}  // namespace

std::string sales_document_route(std::string_view doc_type, const types::Id& id) {
    std::string_view segment = "quotations";
    if (doc_type == "sales_order") {
        segment = "orders";
    } else if (doc_type == "delivery_note") {
        segment = "delivery-notes";
    } else if (doc_type == "invoice") {
        segment = "invoices";
    } else if (doc_type == "credit_note") {
        segment = "credit-notes";
    }
    return "vilo://sal/" + std::string(segment) + "/" + id.text();
}

std::expected<Items, CoreError> SalesListCheck::collect(store::Connection& connection,
                                                        std::int64_t) const {
    auto statement = VILO_TRY(connection.prepare(sql_));
    VILO_TRY(statement.bind_all());
    Items items;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            const auto id = VILO_TRY(row.column_value<types::Id>(0));
            const auto doc_type = VILO_TRY(row.column_value<std::string_view>(1));
            items.push_back(AttentionItem{{{"number", VILO_TRY(row.column_value<std::string>(2))}},
                                          sales_document_route(doc_type, id),
                                          std::nullopt,
                                          std::string(attention::kAreaSales),
                                          std::string(key_),
                                          level_});
            return {};
        }));
    return items;
}

void register_sales_attention(engine::ComponentRegistry& registry) {
    std::uint32_t rank = 0;
    const auto add = [&](std::vector<std::string_view> tables, auto make) {
        rank += 10;
        attention::register_attention_source(
            registry, attention::SourceRegistration{
                          attention::kAreaSales, rank, std::move(tables),
                          [make](const attention::SourceContext&)
                              -> std::unique_ptr<attention::AttentionSource> { return make(); }});
    };
    const auto count = [](std::string_view sql, CountProbe::Parameter parameter,
                          std::string_view key, std::string_view route, std::uint8_t level) {
        return [=] {
            return std::make_unique<CountProbe>(attention::kAreaSales, sql, parameter, "n", key,
                                                route, level);
        };
    };
    const auto list = [](std::string_view sql, std::string_view key, std::uint8_t level) {
        return [=] { return std::make_unique<SalesListCheck>(sql, key, level); };
    };
    add({"documents", "receivables"}, count(kOverdue30, &minus_30_days, "sal-att-overdue-30",
                                            "vilo://sal/invoices?filter=overdue30", 0));
    add({"documents", "document_status_history", "document_links", "document_lines",
         "sales_outward", "sales_draft_cancels", "sales_line_progress"},
        list(kStatusConflicts, "sal-att-status-conflict", 0));
    add({"documents.valid_until"}, count(kQuotesExpiring, &as_is, "sal-att-quotes-expiring",
                                         "vilo://sal/quotations?filter=expiring", 1));
    add({"price_lists", "customer_profiles", "parties"},
        count(kPriceListsEnding, &as_is, "sal-att-price-list-ending",
              "vilo://sal/prices?filter=ending", 1));
    add({"documents"}, count(kOldDrafts, &minus_3_days, "sal-att-old-drafts",
                             "vilo://sal/invoices?filter=draft_old", 1));
    add({"documents", "quotation_revision_conflicts"},
        list(kRevisionConflicts, "sal-att-revision-conflict", 1));
    add({"documents", "sales_order_state"}, count(kOrdersWaiting, nullptr, "sal-att-orders-waiting",
                                                  "vilo://sal/orders?filter=waiting", 2));
    add({"documents", "parties", "sales_line_sets"},
        list(kDraftOverwritten, "sal-att-draft-overwritten", 2));
    add({"documents", "document_lines"}, list(kOverCredited, "sal-att-over-credited", 0));
}

}  // namespace vilo::core::sal
