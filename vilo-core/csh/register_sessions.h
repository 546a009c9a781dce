// Register sessions: the float booked when a shift opens, the owner's review of a closed
// session, and the sessions list with one session's detail.
//
// A session is one shift of the point of sale. When a shift opens with a float that differs
// from what the PC's register account holds in the books, the open command appends
// `csh.register.float_counted` after its own operation: a "float" movement of the difference
// on the register and, when the float comes out of the safe, the opposite "float_source"
// movement there. Its apply waits for "shift:" and the shift id until the shift is here.
//
// A review is a note and a reviewed mark on a closed session, kept one row per shift; the
// review of the latest clock wins whatever order reviews arrive in. A review never waits for
// its shift: it is stored even before the shift arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/shift_cash.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

using engine::CoreError;

inline constexpr std::string_view kShiftReviewPermission = "csh.shift.review";
inline constexpr std::size_t kReviewNoteMaxChars = 500;

// "csh.register.float_counted": permission "pos.shift.open_close", schema 2, audited.
extern const engine::OpKind kFloatCountedOp;
// "csh.shift.reviewed": permission "csh.shift.review", schema 1, audited.
extern const engine::OpKind kShiftReviewedOp;

std::expected<engine::OpDraft, CoreError> encode_float_counted(const records::FloatCounted& record);

struct RegisterSession {
    // The wall-clock milliseconds of the closing clock; none while open.
    std::optional<std::uint64_t> closed_at_ms;
    std::optional<types::Money> expected_cash;
    std::optional<types::Money> counted_cash;
    std::optional<types::Money> difference;
    types::Id shift_id;
    std::string number;
    // The PC's code; empty when the PC has no device row.
    std::string device_code;
    std::string opened_by_name;
    std::string status;
    // None without a review or with an empty note.
    std::optional<std::string> note;
    std::uint64_t opened_at_ms = 0;
    bool reviewed = false;

    friend bool operator==(const RegisterSession&, const RegisterSession&) = default;
};

struct SessionFilter {
    // Sessions opened at or after `from_ms` and before `to_ms`.
    std::optional<std::uint64_t> from_ms;
    std::optional<std::uint64_t> to_ms;
    // 0: no limit.
    std::size_t limit = 0;
    std::size_t offset = 0;
    // Only closed sessions not reviewed yet.
    bool needs_review = false;
};

struct SessionPage {
    std::vector<RegisterSession> sessions;
    // Every session that passes the filter, whatever the page.
    std::size_t total = 0;

    friend bool operator==(const SessionPage&, const SessionPage&) = default;
};

// Checks in order: the permission, the shift (`NotFound` "shift"), closed
// ("csh-err-shift-open"), the note trimmed at most 500 characters ("csh-err-note-long").
std::expected<void, CoreError> csh_review_shift(engine::Engine& engine,
                                                store::Connection& connection,
                                                const perm::Actor& actor, const types::Id& shift_id,
                                                std::string_view note, bool reviewed);

// None when the shift does not exist.
std::expected<std::optional<RegisterSession>, CoreError> csh_shift_review_detail(
    store::Connection& connection, const types::Id& shift_id);

// Newest opened first (ties by id), filtered, then the page cut.
std::expected<SessionPage, CoreError> csh_list_shift_reviews(store::Connection& connection,
                                                             const SessionFilter& filter);

// The sessions closed in [start_ms, end_ms) (compared as unsigned milliseconds), newest opened
// first: what the unfiltered list keeps of that day.
std::expected<std::vector<RegisterSession>, CoreError> sessions_closed_between(
    store::Connection& connection, std::int64_t start_ms, std::int64_t end_ms);

class RegisterSessionProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Deletes the reviews; the money component resets the float movements.
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

// The two kinds, then the projection.
void register_session_kinds(engine::ComponentRegistry& registry);

}  // namespace vilo::core::csh
