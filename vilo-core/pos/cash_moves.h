// Cash put into or taken out of a till's drawer outside a sale, and drawer openings without a
// sale.
//
// A cash move is a numbered record of the PC's open shift (a float top-up from the safe, a bank
// deposit, a petty expense, an owner's withdrawal, ...): one row of `pos_cash_moves` and one
// movement on the shift's register account sharing its id, "cash_in" positive or "cash_out"
// negative. A role may move cash only up to its money limit "pos.cash_move.max_amount" (0 is
// no limit); above it another user's approval is needed, and the approver of the limit (else
// of the right itself) is recorded. A drawer opening books nothing: a no-sale opening needs its
// own right, and a test opening from the PC's hardware settings needs the hardware settings'
// right. The rows come only from applying the operations, on every PC alike; a move that
// arrives before its shift waits for it.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/journal/journal_entry.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/pos_shift_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::pos {

using engine::CoreError;

// "pos.shift.cash_moved": permission "pos.cash_move"; "pos.drawer.opened": permission
// "pos.sale.create". Schema 1, audited.
extern const engine::OpKind kCashMovedOp;
extern const engine::OpKind kDrawerOpenedOp;

struct CashMoveInput {
    records::CashDirection direction = records::CashDirection::In;
    types::Money amount;  // above zero, for both directions
    // "float_top_up", "bank_deposit", "petty_expense", "owner_withdrawal" or "other".
    std::string category;
    std::optional<std::string> note;
    // The numbering period: the caller's date in the company's zone.
    std::int32_t year = 0;
    std::uint32_t month = 0;
};

struct CashMoveDone {
    types::Id id;
    std::string number;

    friend bool operator==(const CashMoveDone&, const CashMoveDone&) = default;
};

// Checks in order: this PC's open shift (`NoOpenShift`), the amount ("enter an amount"), the
// category, exactly ("choose a category"), the right "pos.cash_move" and the limit, each with
// the approvals given (`NeedsOverride`).
std::expected<CashMoveDone, CoreError> pos_cash_move(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const CashMoveInput& input, std::span<const perm::OverrideProof> approvals);

// Checks: this PC's open shift, then the right "pos.drawer.no_sale" with the approvals.
std::expected<void, CoreError> pos_open_drawer_no_sale(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    std::span<const perm::OverrideProof> approvals);

// Records a test of the drawer from the PC's hardware settings. It needs the right those
// settings need ("adm.hardware.configure", `Forbidden`), so nobody without it adds drawer
// openings to the staff reports; no shift is needed (the nil id stands for none).
std::expected<void, CoreError> pos_record_drawer_test(engine::Engine& engine,
                                                      store::Connection& connection,
                                                      const perm::Actor& actor);

std::expected<engine::ProjectionOutcome, CoreError> apply_cash_moved(engine::WriteContext& ctx,
                                                                     const oplog::Envelope& op);
std::expected<engine::ProjectionOutcome, CoreError> apply_drawer_opened(engine::WriteContext& ctx,
                                                                        const oplog::Envelope& op);

// The two-line journal of one cash move: the till against the account its category names,
// dated the company's date (in `zone`) of its movement; none when the move or its movement is
// not here.
std::expected<std::optional<journal::DerivedEntry>, CoreError> acc_pos_cash_move_source(
    store::Connection& connection, const types::Id& cash_move_id, std::string_view zone);

}  // namespace vilo::core::pos
