// The draft list query.

#include "vilo-core/local/drafts.h"

#include "vilo-store/read_rows.h"

namespace vilo::core::local {

std::expected<std::vector<DraftSummary>, engine::CoreError> list_drafts(
    store::Connection& connection, const types::Id& user_id) {
    return store::read_rows<engine::CoreError>(
        connection,
        "SELECT workspace, draft_key, kind, updated_at FROM drafts WHERE user_id = ?1 "
        "ORDER BY updated_at DESC",
        [](const store::Statement& row) -> std::expected<DraftSummary, engine::CoreError> {
            return DraftSummary{VILO_TRY(row.column_value<std::string>(0)),
                                VILO_TRY(row.column_value<std::string>(1)),
                                VILO_TRY(row.column_value<std::string>(2)),
                                VILO_TRY(row.column_value<std::int64_t>(3))};
        },
        user_id);
}

}  // namespace vilo::core::local
