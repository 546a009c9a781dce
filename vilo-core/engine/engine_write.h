// engine_write: the one road by which a local change reaches the business tables.
//
// A command runs once inside one "BEGIN IMMEDIATE" transaction on the writer connection
// and describes its change as operation drafts. For each draft, in order, the engine
// ticks the clock, appends the operation, signed, to this PC's log, writes its audit row
// when the kind is audited and applies it through its projection; then it retries parked
// operations, runs the derive hooks and the commit checks, and commits. All or nothing:
// an error anywhere before COMMIT rolls everything back (no operation, audit row or
// projection row stays), since the transaction guard rolls back unless committed.
//
// A write whose COMMIT succeeded is reported as done. When a step asked for a rebuild of
// the projections, the rebuild runs after the COMMIT in a transaction of its own; if it
// fails, the failure is logged, the rebuild flag stays set and the next write, batch or
// start tries again, but the committed write is still reported as committed.
//
// A command is any callable taking the write's context (never the transaction: only the
// engine commits) and returning
// std::expected<std::pair<T, std::vector<OpDraft>>, CoreError>; T is what the command
// hands back to its caller (std::monostate for nothing). A command may report a refusal in
// its value so that the operations recording the refusal are still committed.
#pragma once

#include <concepts>
#include <expected>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"
#include "vilo-store/transaction.h"
#include "vilo-types/id.h"

namespace vilo::core::engine {

using Drafts = std::vector<OpDraft>;

template <class T>
using CommandResult = std::expected<std::pair<T, Drafts>, CoreError>;

// What a committed write hands back: the command's value and the appended operations in
// append order.
template <class T>
struct Written {
    T value;
    std::vector<oplog::Envelope> envelopes;
};

// "COMMIT"; when that fails while the transaction is still open, "ROLLBACK" (its own
// error dropped). Returns the COMMIT's result.
std::expected<void, CoreError> commit_or_rollback(store::Transaction& tx);

namespace detail {

using CommandFn = std::move_only_function<std::expected<Drafts, CoreError>(WriteContext&)>;

std::expected<std::vector<oplog::Envelope>, CoreError> run_engine_write(
    Engine& engine, store::Connection& connection, const std::optional<types::Id>& actor_user_id,
    CommandFn command);

template <class R>
struct CommandValue;
template <class T>
struct CommandValue<std::expected<std::pair<T, Drafts>, CoreError>> {
    using type = T;
};

}  // namespace detail

// Runs `command` as one engine transaction on the writer connection on behalf of
// `actor_user_id` (written into every operation and given to the commit checks).
template <class F>
requires std::invocable<F&, WriteContext&>
auto engine_write(Engine& engine, store::Connection& connection,
                  std::optional<types::Id> actor_user_id, F&& command)
    -> std::expected<
        Written<typename detail::CommandValue<std::invoke_result_t<F&, WriteContext&>>::type>,
        CoreError> {
    using T = typename detail::CommandValue<std::invoke_result_t<F&, WriteContext&>>::type;
    std::optional<T> value;
    auto envelopes =
        detail::run_engine_write(engine, connection, actor_user_id,
                                 [&](WriteContext& ctx) -> std::expected<Drafts, CoreError> {
                                     auto out = std::invoke(command, ctx);
                                     if (!out) {
                                         return std::unexpected(std::move(out).error());
                                     }
                                     value.emplace(std::move(out->first));
                                     return std::move(out->second);
                                 });
    if (!envelopes) {
        return std::unexpected(std::move(envelopes).error());
    }
    return Written<T>{std::move(*value), std::move(*envelopes)};
}

// One engine write whose command has no check of its own and emits `record` as the one
// operation of `kind`: the record of something that happened.
template <class T>
std::expected<void, CoreError> write_single_op(Engine& engine, store::Connection& connection,
                                               std::optional<types::Id> actor_user_id,
                                               const OpKind& kind, const T& record) {
    auto draft = make_draft(kind, record);
    if (!draft) {
        return std::unexpected(std::move(draft).error());
    }
    auto written = engine_write(engine, connection, std::move(actor_user_id),
                                [&](WriteContext&) -> CommandResult<std::monostate> {
                                    Drafts drafts;
                                    drafts.push_back(std::move(*draft));
                                    return std::pair{std::monostate{}, std::move(drafts)};
                                });
    if (!written) {
        return std::unexpected(std::move(written).error());
    }
    return {};
}

}  // namespace vilo::core::engine
