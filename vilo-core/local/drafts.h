// Unsaved forms and the shell's workspace tabs, kept on this PC only.
//
// `drafts` holds the JSON of an unsaved form per user, workspace and draft key (the point of
// sale keeps its bill under the all-zero user, so one bill draft exists per PC); `tab_state`
// holds each user's workspace tabs. Neither travels in an operation: these run in the
// caller's store job on the connection it gives, check no permission and open no engine
// transaction.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::local {

using engine::CoreError;

struct DraftSummary {
    std::string workspace;
    std::string draft_key;
    std::string kind;
    std::int64_t updated_at = 0;

    friend bool operator==(const DraftSummary&, const DraftSummary&) = default;
};

struct WorkspaceTabState {
    std::string workspace;
    std::uint32_t ordinal = 0;
    std::string menu_item;
    std::string state_json;
    bool is_active = false;

    friend bool operator==(const WorkspaceTabState&, const WorkspaceTabState&) = default;
};

// The user's drafts, newest first, without their payloads.
std::expected<std::vector<DraftSummary>, CoreError> list_drafts(store::Connection& connection,
                                                                const types::Id& user_id);

// Replaces the draft of the same key, whatever its time.
std::expected<void, CoreError> save_draft(store::Connection& connection, const types::Id& user_id,
                                          std::string_view workspace, std::string_view draft_key,
                                          std::string_view kind, std::string_view payload_json,
                                          std::int64_t updated_at);

// The draft's payload; none when there is no such draft.
std::expected<std::optional<std::string>, CoreError> load_draft(store::Connection& connection,
                                                                const types::Id& user_id,
                                                                std::string_view workspace,
                                                                std::string_view draft_key);

// Replaces the user's tab rows with `tabs` (one entry per workspace). All or nothing: a
// failing insert (two entries for one workspace) keeps the user's previous rows.
std::expected<void, CoreError> save_tab_state(store::Connection& connection,
                                              const types::Id& user_id,
                                              const std::vector<WorkspaceTabState>& tabs);

}  // namespace vilo::core::local
