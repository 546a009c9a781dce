// Opening and closing a till's shift.
//
// A shift is the time one PC's drawer is in use: it opens with a float counted into the drawer
// and closes with the cash counted out, compared with what the drawer should hold, and with
// the Z report frozen. Each PC keeps one cash register account for its drawer: the open finds
// it (or names a new one, which the open's apply creates as "Register " and the PC's code) and
// books the difference between the float and the register's book balance as a separate
// `csh.register.float_counted` operation, taken from the safe unless the business setting
// "csh.float_from_safe" is false or there is no active safe of the register's currency; the
// close books a difference between counted and expected cash as an "over_short" movement.
//
// Counts of notes and coins: lines of one face value are merged (their counts added) before
// they are checked and recorded, so the stored count adds up to the amount; an overflow of the
// count's arithmetic is refused with the command's mismatch text. One shift at a time may be
// open on a PC, checked inside the write against this PC's own tables.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/pos/z_report.h"
#include "vilo-core/records/pos_shift_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::pos {

using engine::CoreError;

inline constexpr std::string_view kShiftPermission = "pos.shift.open_close";

// Permission "pos.shift.open_close", schema 1, audited.
extern const engine::OpKind kShiftOpenedOp;
extern const engine::OpKind kShiftClosedOp;

using Denominations = std::vector<records::DenominationCount>;

// Lines of one face value become one line (in the order values first appear) with their
// counts added; none when a sum of counts or the total of value times count leaves 64 bits.
std::optional<Denominations> merge_denominations(std::span<const records::DenominationCount> lines);

// The sum of value times count over the lines; none on overflow.
std::optional<types::Money> denominations_total(std::span<const records::DenominationCount> lines);

struct OpenedShift {
    types::Id shift_id;
    std::string number;

    friend bool operator==(const OpenedShift&, const OpenedShift&) = default;
};

// Before the write: a float of 0 or more ("the float cannot be negative"), and a count, when
// given, whose lines have a value of at least 1 and a count of at least 0 and add up to the
// float ("the counted notes and coins do not add up to the float"). In the write: the
// permission, no open shift on this PC ("a shift is already open on this PC"). The shift is
// numbered in the period of `year` and `month`.
std::expected<OpenedShift, CoreError> pos_open_shift(engine::Engine& engine,
                                                     store::Connection& connection,
                                                     const perm::Actor& actor,
                                                     types::Money opening_float,
                                                     std::optional<Denominations> denominations,
                                                     std::int32_t year, std::uint32_t month);

// Before the write: counted cash of 0 or more ("the counted cash cannot be negative"), a count
// that adds up to it ("the counted notes and coins do not add up to the total"), the reason
// trimmed (blank is none). In the write: the permission, this PC's open shift
// (`NoOpenShift`), a reason when the counted cash differs from the expected
// ("enter a reason for the difference"). Returns the finished report.
std::expected<ZReport, CoreError> pos_close_shift(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    types::Money counted_cash, std::optional<Denominations> denominations,
    std::optional<std::string> reason, std::uint64_t closed_at_ms);

// One row per line with the phase "open" or "close"; a second line of one value is ignored.
std::expected<void, CoreError> record_cash_counts(store::Connection& connection,
                                                  const types::Id& shift_id, std::string_view phase,
                                                  const std::optional<Denominations>& lines);

// The applies, called by the shift projection. The open creates the register account and the
// shift and releases "shift:" and its id; a close of a shift not here yet waits for it, and a
// second close changes nothing.
std::expected<engine::ProjectionOutcome, CoreError> apply_shift_opened(engine::WriteContext& ctx,
                                                                       const oplog::Envelope& op);
std::expected<engine::ProjectionOutcome, CoreError> apply_shift_closed(engine::WriteContext& ctx,
                                                                       const oplog::Envelope& op);

}  // namespace vilo::core::pos
