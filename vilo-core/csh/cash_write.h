// The shape every cash command shares: one engine write on behalf of the acting user whose
// checks end in the operations to append (none for a command that has nothing to record).
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/perm/actor.h"
#include "vilo-store/connection.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::csh {

// `body` takes the write's context and returns the drafts, or the first failing check.
template <class Body>
std::expected<void, engine::CoreError> write_cash_ops(engine::Engine& engine,
                                                      store::Connection& connection,
                                                      const perm::Actor& actor, Body&& body) {
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            engine::Drafts drafts = VILO_TRY(body(ctx));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

// Text entered with a command, trimmed of white space at both ends.
inline std::string trimmed(std::string_view text) {
    return std::string(types::trim_unicode_space(text));
}

}  // namespace vilo::core::csh
