// Cash moves, drawer openings and the journal source of a cash move.

#include "vilo-core/pos/cash_moves.h"

#include <algorithm>
#include <array>
#include <utility>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::pos {

namespace {

constexpr std::string_view kCashMoveSeries = "cash_in_out";
constexpr std::string_view kCashMovePermission = "pos.cash_move";
constexpr std::string_view kCashMoveLimit = "pos.cash_move.max_amount";
constexpr std::string_view kNoSalePermission = "pos.drawer.no_sale";
constexpr std::string_view kHardwarePermission = "adm.hardware.configure";

constexpr std::array<std::string_view, 5> kCategories = {"other", "float_top_up", "bank_deposit",
                                                         "petty_expense", "owner_withdrawal"};

std::string_view direction_text(records::CashDirection direction) {
    return direction == records::CashDirection::In ? "in" : "out";
}

engine::CommandResult<CashMoveDone> cash_move(engine::WriteContext& ctx, const perm::Actor& actor,
                                              const CashMoveInput& input,
                                              std::span<const perm::OverrideProof> approvals) {
    store::Connection& connection = ctx.connection();
    const pos_shift::ShiftRow shift =
        VILO_TRY(pos_shift::find_open_shift(connection, ctx.device_id()));
    if (input.amount.raw() <= 0) {
        return std::unexpected(CoreError::validation("enter an amount"));
    }
    if (std::find(kCategories.begin(), kCategories.end(), input.category) == kCategories.end()) {
        return std::unexpected(CoreError::validation("choose a category"));
    }
    const auto right_approver = VILO_TRY(
        perm::check_permission_with_approvals(connection, actor, kCashMovePermission, approvals));
    const auto limit_approver = VILO_TRY(perm::check_limit_with_approvals(
        connection, actor, kCashMoveLimit, input.amount.raw(), true, approvals));
    const std::uint8_t fy_start = VILO_TRY(pos_shift::company_fy_start_month(connection));
    const numbering::AllocatedNumber number = VILO_TRY(numbering::allocate_document_number(
        ctx, kCashMoveSeries, ctx.device_id(), input.year, input.month, fy_start));
    const types::Id id = types::new_id();
    engine::Drafts drafts;
    drafts.push_back(VILO_TRY(engine::make_draft(
        kCashMovedOp,
        records::CashMoved{id, shift.id, number.number, number.period_key, number.sequence,
                           input.direction, input.amount, input.category, input.note,
                           limit_approver ? limit_approver : right_approver})));
    return std::pair{CashMoveDone{id, number.number}, std::move(drafts)};
}

template <class Build>
std::expected<void, CoreError> write_drawer_opening(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor, Build&& build) {
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            const records::DrawerOpened opened = VILO_TRY(build(ctx));
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(engine::make_draft(kDrawerOpenedOp, opened)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

// The account on the other side of the till for a move's category.
journal::AccountRef counter_account(std::string_view category, bool in) {
    using journal::PostingRole;
    if (category == "float_top_up") {
        return journal::system_account(1010);
    }
    if (category == "bank_deposit") {
        return journal::system_account(1100);
    }
    if (category == "petty_expense") {
        return journal::AccountRef::of_role(PostingRole::UncategorisedExpense);
    }
    if (category == "owner_withdrawal") {
        return journal::AccountRef::of_role(PostingRole::OwnerDrawings);
    }
    if (category == "other") {
        return journal::AccountRef::of_role(in ? PostingRole::OtherIncome
                                               : PostingRole::UncategorisedExpense);
    }
    return journal::AccountRef::unresolved("cash:" + std::string(category));
}

}  // namespace

const engine::OpKind kCashMovedOp{kCashMovePermission, records::kShiftCashMovedKind, 1, true,
                                  &engine::describe_record<records::CashMoved>};
const engine::OpKind kDrawerOpenedOp{"pos.sale.create", records::kDrawerOpenedKind, 1, true,
                                     &engine::describe_record<records::DrawerOpened>};

std::expected<CashMoveDone, CoreError> pos_cash_move(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const CashMoveInput& input, std::span<const perm::OverrideProof> approvals) {
    auto written = VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) { return cash_move(ctx, actor, input, approvals); }));
    return std::move(written.value);
}

std::expected<void, CoreError> pos_open_drawer_no_sale(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    std::span<const perm::OverrideProof> approvals) {
    return write_drawer_opening(
        engine, connection, actor,
        [&](engine::WriteContext& ctx) -> std::expected<records::DrawerOpened, CoreError> {
            const pos_shift::ShiftRow shift =
                VILO_TRY(pos_shift::find_open_shift(ctx.connection(), ctx.device_id()));
            const auto approver = VILO_TRY(perm::check_permission_with_approvals(
                ctx.connection(), actor, kNoSalePermission, approvals));
            return records::DrawerOpened{types::new_id(), shift.id, "no_sale", actor.user_id,
                                         approver};
        });
}

std::expected<void, CoreError> pos_record_drawer_test(engine::Engine& engine,
                                                      store::Connection& connection,
                                                      const perm::Actor& actor) {
    return write_drawer_opening(
        engine, connection, actor,
        [&](engine::WriteContext& ctx) -> std::expected<records::DrawerOpened, CoreError> {
            VILO_TRY(perm::require_permission(ctx.connection(), actor, kHardwarePermission));
            const auto shift =
                VILO_TRY(pos_shift::pos_find_open_shift(ctx.connection(), ctx.device_id()));
            return records::DrawerOpened{types::new_id(), shift ? shift->id : types::Id(), "test",
                                         actor.user_id, std::nullopt};
        });
}

std::expected<engine::ProjectionOutcome, CoreError> apply_cash_moved(engine::WriteContext& ctx,
                                                                     const oplog::Envelope& op) {
    const auto moved = VILO_TRY(engine::read_op_payload<records::CashMoved>(op));
    store::Connection& connection = ctx.connection();
    const auto register_account =
        VILO_TRY(pos_shift::shift_register_account(connection, moved.shift_id));
    if (!register_account) {
        return engine::ProjectionOutcome::wait(pos_shift::shift_entity_key(moved.shift_id));
    }
    VILO_TRY(numbering::bump_number_series(ctx, kCashMoveSeries, op.device_id, moved.period_key,
                                           moved.seq));
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO pos_cash_moves(id, shift_id, number, direction, amount, category,\n"
        "    note, user_id, hlc) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        moved.id, moved.shift_id, moved.number, direction_text(moved.direction), moved.amount,
        moved.category, moved.note, op.actor_user_id, op.hlc));
    const bool in = moved.direction == records::CashDirection::In;
    const money::MoneyMovement movement{moved.id, *register_account,
                                        in ? moved.amount : VILO_TRY(moved.amount.checked_neg()),
                                        in ? "cash_in" : "cash_out", moved.id};
    VILO_TRY(money::csh_insert_money_movement(connection, op, {&movement, 1},
                                              static_cast<std::int64_t>(op.hlc.wall_ms)));
    return engine::ProjectionOutcome::applied();
}

std::expected<engine::ProjectionOutcome, CoreError> apply_drawer_opened(engine::WriteContext& ctx,
                                                                        const oplog::Envelope& op) {
    const auto opened = VILO_TRY(engine::read_op_payload<records::DrawerOpened>(op));
    VILO_TRY(ctx.connection().execute(
        "INSERT OR IGNORE INTO pos_drawer_opens(id, shift_id, user_id, reason, hlc)\n"
        "    VALUES (?1, ?2, ?3, ?4, ?5)",
        opened.id, opened.shift_id, opened.by_user_id, opened.reason, op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<std::optional<journal::DerivedEntry>, CoreError> acc_pos_cash_move_source(
    store::Connection& connection, const types::Id& cash_move_id, std::string_view zone) {
    struct Move {
        std::optional<std::string> direction;
        std::optional<std::string> category;
    };
    const auto move = VILO_TRY(store::first_row<CoreError>(
        connection, "SELECT direction, category FROM pos_cash_moves WHERE id = ?1",
        [](const store::Statement& row) -> std::expected<Move, CoreError> {
            return Move{VILO_TRY(row.column_value<std::optional<std::string>>(0)),
                        VILO_TRY(row.column_value<std::optional<std::string>>(1))};
        },
        cash_move_id));
    if (!move) {
        return std::optional<journal::DerivedEntry>();
    }
    const auto source = VILO_TRY(journal::movement_source(connection, zone, cash_move_id));
    if (!source) {
        return std::optional<journal::DerivedEntry>();
    }
    const bool in = move->direction == "in";
    return journal::acc_two_line_journal(in ? "cash_in" : "cash_out", source->date, source->account,
                                         counter_account(move->category.value_or(""), in),
                                         source->amount);
}

}  // namespace vilo::core::pos
