// The drafts a user left unsaved, as the shell lists them.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::local {

struct DraftSummary {
    std::string workspace;
    std::string draft_key;
    std::string kind;
    std::int64_t updated_at = 0;
    friend bool operator==(const DraftSummary&, const DraftSummary&) = default;
};

// The user's drafts, newest first (equal times in the database's order).
std::expected<std::vector<DraftSummary>, engine::CoreError> list_drafts(
    store::Connection& connection, const types::Id& user_id);

}  // namespace vilo::core::local
