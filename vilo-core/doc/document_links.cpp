// Document links and the conversion apply.

#include "vilo-core/doc/document_links.h"

#include <utility>

#include "vilo-core/doc/document.h"
#include "vilo-core/doc/document_lookups.h"
#include "vilo-core/doc/line_map.h"
#include "vilo-core/records/po_converted.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/fatal.h"
#include "vilo-types/try.h"

namespace vilo::core::doc {

namespace {

std::expected<DocumentLink, CoreError> link_from_row(const store::Statement& row) {
    DocumentLink link;
    link.from_id = VILO_TRY(row.column_value<types::Id>(0));
    link.to_id = VILO_TRY(row.column_value<types::Id>(1));
    link.link_kind = VILO_TRY(row.column_value<std::string>(2));
    return link;
}

}  // namespace

std::expected<void, CoreError> insert_document_link(store::Connection& connection,
                                                    const types::Id& from_id,
                                                    const types::Id& to_id,
                                                    std::string_view link_kind,
                                                    const types::Hlc& hlc) {
    VILO_TRY(
        connection.execute("INSERT OR IGNORE INTO document_links(from_id, to_id, link_kind, hlc) "
                           "VALUES (?1, ?2, ?3, ?4)",
                           from_id, to_id, link_kind, hlc));
    return {};
}

std::expected<std::vector<DocumentLink>, CoreError> list_document_links(
    store::Connection& connection, LinkColumn column, const types::Id& id) {
    const std::string_view sql =
        column == LinkColumn::FromId
            ? "SELECT from_id, to_id, link_kind FROM document_links WHERE from_id = ?1 "
              "ORDER BY hlc, from_id, to_id"
            : "SELECT from_id, to_id, link_kind FROM document_links WHERE to_id = ?1 "
              "ORDER BY hlc, from_id, to_id";
    return store::read_rows<CoreError>(connection, sql, link_from_row, id);
}

std::expected<std::int64_t, CoreError> revision_count(store::Connection& connection,
                                                      const types::Id& id) {
    const auto count = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM document_links WHERE to_id = ?1 AND link_kind = 'revision_of'", id));
    return count.value_or(0);
}

std::expected<bool, CoreError> source_order_closed(store::Connection& connection,
                                                   const types::Id& id) {
    const auto closed = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM document_links l JOIN documents d ON d.id = l.from_id "
        "WHERE l.to_id = ?1 AND l.link_kind = 'converted' AND d.doc_type = 'sales_order' "
        "AND d.status IN ('closed', 'cancelled'))",
        id));
    return closed.value_or(false);
}

std::expected<engine::ProjectionOutcome, CoreError> apply_po_converted(
    store::Connection& connection, const oplog::Envelope& op,
    const RecomputePoProgress& recompute_progress) {
    const records::PoConverted payload =
        VILO_TRY(engine::read_op_payload<records::PoConverted>(op));
    for (const types::Id& document : {payload.po_id, payload.grn_id}) {
        if (!VILO_TRY(document_exists(connection, document))) {
            return engine::ProjectionOutcome::wait(document_entity_key(document));
        }
    }
    VILO_TRY(
        insert_document_link(connection, payload.po_id, payload.grn_id, kLinkConverted, op.hlc));
    const std::string map = VILO_TRY(line_map_json(payload.line_map));
    VILO_TRY(
        connection.execute("UPDATE document_links SET line_map_json = ?3 "
                           "WHERE from_id = ?1 AND to_id = ?2 AND link_kind = 'converted'",
                           payload.po_id, payload.grn_id, map));
    VILO_TRY(recompute_progress(connection, payload.po_id));
    return engine::ProjectionOutcome::applied();
}

PoConvertedProjection::PoConvertedProjection(RecomputePoProgress recompute_progress)
    : recompute_progress_(std::move(recompute_progress)) {
    if (!recompute_progress_) {
        types::fatal("po conversion projection without progress recomputation");
    }
}

std::vector<std::string_view> PoConvertedProjection::kinds() const {
    return {records::kPoConvertedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> PoConvertedProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    return apply_po_converted(ctx.connection(), op, recompute_progress_);
}

std::expected<void, CoreError> PoConvertedProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM po_line_progress;"));
    return {};
}

}  // namespace vilo::core::doc
