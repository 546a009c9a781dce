// The frame of the item master's commands: one engine write that checks one permission, runs
// the command's own checks and records exactly one operation.
//
// The permission is checked first, on the write's connection (an approval attached to the
// actor for exactly that key counts); a refusal is `Forbidden` naming the key. A step that
// fails rolls the whole write back: no operation, audit row or series number stays.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

// `Forbidden` naming the key unless the actor (or its approval) holds it.
inline std::expected<void, engine::CoreError> require(engine::WriteContext& ctx,
                                                      const perm::Actor& actor,
                                                      std::string_view key) {
    if (!VILO_TRY(perm::check_permission(ctx.connection(), actor, key))) {
        return std::unexpected(engine::CoreError::forbidden(std::string(key)));
    }
    return {};
}

// A command's value with the one operation it records.
template <class T>
using OneOp = std::expected<std::pair<T, engine::OpDraft>, engine::CoreError>;

template <class T, class Record>
OneOp<T> with_draft(T value, const engine::OpKind& kind, const Record& record) {
    return std::pair{std::move(value), VILO_TRY(engine::make_draft(kind, record))};
}

// Runs `step` (WriteContext& -> OneOp<T>) in one engine write under `permission`; its value.
template <class F>
auto one_op_write(engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
                  std::string_view permission, F&& step) {
    using Out = std::invoke_result_t<F&, engine::WriteContext&>;
    using T = typename Out::value_type::first_type;
    auto written = engine::engine_write(engine, connection, actor.user_id,
                                        [&](engine::WriteContext& ctx) -> engine::CommandResult<T> {
                                            VILO_TRY(require(ctx, actor, permission));
                                            auto [value, draft] = VILO_TRY(step(ctx));
                                            engine::Drafts drafts;
                                            drafts.push_back(std::move(draft));
                                            return std::pair{std::move(value), std::move(drafts)};
                                        });
    using Result = std::expected<T, engine::CoreError>;
    if (!written) {
        return Result(std::unexpect, std::move(written).error());
    }
    return Result(std::move(written->value));
}

}  // namespace vilo::core::inv
