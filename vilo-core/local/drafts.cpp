// Drafts and tab state.

#include "vilo-core/local/drafts.h"

#include "vilo-store/read_rows.h"
#include "vilo-store/transaction.h"
#include "vilo-types/try.h"

namespace vilo::core::local {

std::expected<std::vector<DraftSummary>, CoreError> list_drafts(store::Connection& connection,
                                                                const types::Id& user_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT workspace, draft_key, kind, updated_at FROM drafts WHERE user_id = ?1 "
        "ORDER BY updated_at DESC",
        [](const store::Statement& row) -> std::expected<DraftSummary, CoreError> {
            return DraftSummary{VILO_TRY(row.column_value<std::string>(0)),
                                VILO_TRY(row.column_value<std::string>(1)),
                                VILO_TRY(row.column_value<std::string>(2)),
                                VILO_TRY(row.column_value<std::int64_t>(3))};
        },
        user_id);
}

std::expected<void, CoreError> save_draft(store::Connection& connection, const types::Id& user_id,
                                          std::string_view workspace, std::string_view draft_key,
                                          std::string_view kind, std::string_view payload_json,
                                          std::int64_t updated_at) {
    VILO_TRY(connection.execute(
        "INSERT INTO drafts(user_id, workspace, draft_key, kind, payload_json, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT(user_id, workspace, draft_key) DO UPDATE SET kind = excluded.kind, "
        "payload_json = excluded.payload_json, updated_at = excluded.updated_at",
        user_id, workspace, draft_key, kind, payload_json, updated_at));
    return {};
}

std::expected<std::optional<std::string>, CoreError> load_draft(store::Connection& connection,
                                                                const types::Id& user_id,
                                                                std::string_view workspace,
                                                                std::string_view draft_key) {
    return VILO_TRY(connection.query_value<std::string>(
        "SELECT payload_json FROM drafts WHERE user_id = ?1 AND workspace = ?2 AND "
        "draft_key = ?3",
        user_id, workspace, draft_key));
}

std::expected<void, CoreError> save_tab_state(store::Connection& connection,
                                              const types::Id& user_id,
                                              const std::vector<WorkspaceTabState>& tabs) {
    store::Savepoint savepoint = VILO_TRY(store::Savepoint::begin(connection, "tab_state"));
    VILO_TRY(connection.execute("DELETE FROM tab_state WHERE user_id = ?1", user_id));
    for (const WorkspaceTabState& tab : tabs) {
        VILO_TRY(connection.execute(
            "INSERT INTO tab_state(user_id, workspace, ordinal, menu_item, state_json, "
            "is_active) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            user_id, tab.workspace, tab.ordinal, tab.menu_item, tab.state_json, tab.is_active));
    }
    VILO_TRY(savepoint.commit());
    return {};
}

}  // namespace vilo::core::local
