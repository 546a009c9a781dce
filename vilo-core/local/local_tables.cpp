// The "local" component's migration and registration.

#include "vilo-core/local/local_tables.h"

#include "vilo-core/attention/attention_registry.h"
#include "vilo-core/attention/system_attention.h"

#include <string>

#include "vilo-core/outbound/outbound_queue.h"

namespace vilo::core::local {

namespace {

constexpr std::string_view kShellTables = R"sql(
CREATE TABLE drafts (
    user_id BLOB NOT NULL,
    workspace TEXT NOT NULL,
    draft_key TEXT NOT NULL,
    kind TEXT NOT NULL,
    payload_json TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, workspace, draft_key)
);
CREATE TABLE tab_state (
    user_id BLOB NOT NULL,
    workspace TEXT NOT NULL,
    ordinal INTEGER NOT NULL,
    menu_item TEXT NOT NULL,
    state_json TEXT NOT NULL,
    is_active INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, workspace)
);
)sql";

}  // namespace

std::vector<store::Migration> local_migrations() {
    std::string sql(kShellTables);
    sql += outbound::kOutboundQueueSchema;
    return {{std::string(kLocalComponent), 1, std::move(sql)}};
}

void register_local_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(local_migrations());
    for (const char* table : {"drafts", "tab_state", "outbound_queue", "sessions"}) {
        registry.add_device_local_table(table);
    }
    attention::register_count_probe(
        registry, attention::system_rank::kMessagesFailed, {"outbound_queue"},
        attention::CountProbe(
            "SELECT COUNT(*) FROM outbound_queue WHERE kind = 'message' AND status = 'failed'",
            "att-adm-messages-failed", "vilo://adm/messaging", 1));
}

}  // namespace vilo::core::local
