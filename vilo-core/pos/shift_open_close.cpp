// Shift open and close: the commands and their applies.

#include "vilo-core/pos/shift_open_close.h"

#include <algorithm>
#include <utility>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/csh/guard_lookups.h"
#include "vilo-core/csh/register_sessions.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-core/sys/devices.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::pos {

namespace {

constexpr std::string_view kShiftSeries = "pos_shift";

// The count, merged, when it is valid for `amount`; none when it is not.
std::optional<Denominations> counted_for(std::span<const records::DenominationCount> lines,
                                         types::Money amount, bool lines_checked) {
    auto merged = merge_denominations(lines);
    if (!merged || denominations_total(*merged) != std::optional(amount)) {
        return std::nullopt;
    }
    if (lines_checked && std::any_of(merged->begin(), merged->end(), [](const auto& line) {
            return line.value.raw() < 1 || line.count < 0;
        })) {
        return std::nullopt;
    }
    return merged;
}

engine::CommandResult<OpenedShift> opening(engine::WriteContext& ctx, const perm::Actor& actor,
                                           const types::Id& shift_id, types::Money opening_float,
                                           const std::optional<Denominations>& denominations,
                                           std::int32_t year, std::uint32_t month) {
    store::Connection& connection = ctx.connection();
    VILO_TRY(perm::require_permission(connection, actor, kShiftPermission));
    if (VILO_TRY(pos_shift::pos_find_open_shift(connection, ctx.device_id()))) {
        return std::unexpected(CoreError::validation("a shift is already open on this PC"));
    }
    const types::Id register_account =
        VILO_TRY(money::csh_register_account_of_device(connection, ctx.device_id()))
            .value_or(types::new_id());
    const std::uint8_t fy_start = VILO_TRY(pos_shift::company_fy_start_month(connection));
    const numbering::AllocatedNumber allocated = VILO_TRY(numbering::allocate_document_number(
        ctx, kShiftSeries, ctx.device_id(), year, month, fy_start));
    OpenedShift opened{shift_id, allocated.number};
    engine::Drafts drafts;
    drafts.push_back(VILO_TRY(engine::make_draft(
        kShiftOpenedOp, records::ShiftOpened{shift_id, allocated.number, allocated.period_key,
                                             allocated.sequence, ctx.device_id(), register_account,
                                             actor.user_id, opening_float, denominations})));
    const types::Money balance = VILO_TRY(money::csh_account_balance(connection, register_account));
    const types::Money difference = VILO_TRY(opening_float.checked_sub(balance));
    if (difference.raw() == 0) {
        return std::pair{std::move(opened), std::move(drafts)};
    }
    records::FloatCounted counted{shift_id, register_account, types::new_id(), difference, {}, {}};
    const auto from_safe =
        VILO_TRY(adm_settings::read_setting_json<bool>(connection, "csh.float_from_safe"));
    if (from_safe.value_or(true)) {
        counted.source_account_id =
            VILO_TRY(csh::first_active_safe_in_currency_of(connection, register_account));
        if (counted.source_account_id) {
            counted.source_movement_id = types::new_id();
        }
    }
    drafts.push_back(VILO_TRY(csh::encode_float_counted(counted)));
    return std::pair{std::move(opened), std::move(drafts)};
}

std::expected<std::pair<ZReport, engine::Drafts>, CoreError> closing(
    engine::WriteContext& ctx, const perm::Actor& actor, types::Money counted_cash,
    const std::optional<Denominations>& denominations, const std::optional<std::string>& reason,
    std::uint64_t closed_at_ms) {
    store::Connection& connection = ctx.connection();
    VILO_TRY(perm::require_permission(connection, actor, kShiftPermission));
    const pos_shift::ShiftRow shift =
        VILO_TRY(pos_shift::find_open_shift(connection, ctx.device_id()));
    ZReport report = VILO_TRY(build_z_report(connection, shift.id));
    if (!reason && counted_cash != report.expected) {
        return std::unexpected(CoreError::validation("enter a reason for the difference"));
    }
    const types::Money difference = VILO_TRY(counted_cash.checked_sub(report.expected));
    report.closed_at_ms = closed_at_ms;
    report.counted = counted_cash;
    report.difference = difference;
    report.reason = reason;
    engine::Drafts drafts;
    drafts.push_back(VILO_TRY(engine::make_draft(
        kShiftClosedOp,
        records::ShiftClosed{shift.id, actor.user_id, report.expected, counted_cash, denominations,
                             difference, reason, z_report_json(report), types::new_id()})));
    return std::pair{std::move(report), std::move(drafts)};
}

}  // namespace

const engine::OpKind kShiftOpenedOp{kShiftPermission, records::kShiftOpenedKind, 1, true,
                                    &engine::describe_record<records::ShiftOpened>};
const engine::OpKind kShiftClosedOp{kShiftPermission, records::kShiftClosedKind, 1, true,
                                    &engine::describe_record<records::ShiftClosed>};

std::optional<Denominations> merge_denominations(
    std::span<const records::DenominationCount> lines) {
    Denominations merged;
    for (const records::DenominationCount& line : lines) {
        const auto same = std::find_if(merged.begin(), merged.end(),
                                       [&](const auto& m) { return m.value == line.value; });
        if (same == merged.end()) {
            merged.push_back(line);
        } else if (__builtin_add_overflow(same->count, line.count, &same->count)) {
            return std::nullopt;
        }
    }
    if (!denominations_total(merged)) {
        return std::nullopt;
    }
    return merged;
}

std::optional<types::Money> denominations_total(std::span<const records::DenominationCount> lines) {
    types::Money total;
    for (const records::DenominationCount& line : lines) {
        const auto part = line.value.checked_mul(line.count);
        if (!part) {
            return std::nullopt;
        }
        const auto sum = total.checked_add(*part);
        if (!sum) {
            return std::nullopt;
        }
        total = *sum;
    }
    return total;
}

std::expected<OpenedShift, CoreError> pos_open_shift(engine::Engine& engine,
                                                     store::Connection& connection,
                                                     const perm::Actor& actor,
                                                     types::Money opening_float,
                                                     std::optional<Denominations> denominations,
                                                     std::int32_t year, std::uint32_t month) {
    if (opening_float.raw() < 0) {
        return std::unexpected(CoreError::validation("the float cannot be negative"));
    }
    if (denominations) {
        denominations = counted_for(*denominations, opening_float, true);
        if (!denominations) {
            return std::unexpected(
                CoreError::validation("the counted notes and coins do not add up to the float"));
        }
    }
    const types::Id shift_id = types::new_id();
    auto written = VILO_TRY(
        engine::engine_write(engine, connection, actor.user_id, [&](engine::WriteContext& ctx) {
            return opening(ctx, actor, shift_id, opening_float, denominations, year, month);
        }));
    return std::move(written.value);
}

std::expected<ZReport, CoreError> pos_close_shift(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    types::Money counted_cash, std::optional<Denominations> denominations,
    std::optional<std::string> reason, std::uint64_t closed_at_ms) {
    if (counted_cash.raw() < 0) {
        return std::unexpected(CoreError::validation("the counted cash cannot be negative"));
    }
    if (denominations) {
        denominations = counted_for(*denominations, counted_cash, false);
        if (!denominations) {
            return std::unexpected(
                CoreError::validation("the counted notes and coins do not add up to the total"));
        }
    }
    if (reason) {
        reason = std::string(types::trim_unicode_space(*reason));
        if (reason->empty()) {
            reason.reset();
        }
    }
    auto written = VILO_TRY(
        engine::engine_write(engine, connection, actor.user_id, [&](engine::WriteContext& ctx) {
            return closing(ctx, actor, counted_cash, denominations, reason, closed_at_ms);
        }));
    return std::move(written.value);
}

std::expected<void, CoreError> record_cash_counts(store::Connection& connection,
                                                  const types::Id& shift_id, std::string_view phase,
                                                  const std::optional<Denominations>& lines) {
    if (!lines) {
        return {};
    }
    for (const records::DenominationCount& line : *lines) {
        VILO_TRY(connection.execute(
            "INSERT OR IGNORE INTO pos_cash_counts(shift_id, phase, denomination, count)\n"
            "    VALUES (?1, ?2, ?3, ?4)",
            shift_id, phase, line.value, line.count));
    }
    return {};
}

std::expected<engine::ProjectionOutcome, CoreError> apply_shift_opened(engine::WriteContext& ctx,
                                                                       const oplog::Envelope& op) {
    const auto opened = VILO_TRY(engine::read_op_payload<records::ShiftOpened>(op));
    store::Connection& connection = ctx.connection();
    VILO_TRY(numbering::bump_number_series(ctx, kShiftSeries, op.device_id, opened.period_key,
                                           opened.seq));
    const auto device = VILO_TRY(sys::get_device(connection, op.device_id));
    const std::string currency = VILO_TRY(adm_company::load_company_profile(connection)).currency;
    VILO_TRY(money::csh_insert_register_account(connection, opened.register_account_id,
                                                "Register " + (device ? device->code : ""),
                                                currency, op.device_id));
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO pos_shifts(id, number, device_id, register_account_id, opened_by,\n"
        "    opened_hlc, opening_float, status, status_rank)\n"
        "    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'open', 1)",
        opened.shift_id, opened.number, op.device_id, opened.register_account_id, opened.opened_by,
        op.hlc, opened.opening_float));
    VILO_TRY(record_cash_counts(connection, opened.shift_id, "open", opened.denominations));
    return engine::ProjectionOutcome::release(pos_shift::shift_entity_key(opened.shift_id));
}

std::expected<engine::ProjectionOutcome, CoreError> apply_shift_closed(engine::WriteContext& ctx,
                                                                       const oplog::Envelope& op) {
    const auto closed = VILO_TRY(engine::read_op_payload<records::ShiftClosed>(op));
    store::Connection& connection = ctx.connection();
    const auto register_account =
        VILO_TRY(pos_shift::shift_register_account(connection, closed.shift_id));
    if (!register_account) {
        return engine::ProjectionOutcome::wait(pos_shift::shift_entity_key(closed.shift_id));
    }
    VILO_TRY(connection.execute(
        "UPDATE pos_shifts SET status = 'closed', status_rank = 2, closed_by = ?2, closed_hlc = "
        "?3,\n"
        "    expected_cash = ?4, counted_cash = ?5, difference = ?6, difference_reason = ?7,\n"
        "    z_report_json = ?8 WHERE id = ?1 AND status_rank < 2",
        closed.shift_id, closed.closed_by, op.hlc, closed.expected_cash, closed.counted_cash,
        closed.difference, closed.reason, closed.z_report_json));
    if (connection.changes() == 0) {
        return engine::ProjectionOutcome::applied();
    }
    VILO_TRY(record_cash_counts(connection, closed.shift_id, "close", closed.denominations));
    if (closed.difference.raw() != 0) {
        const money::MoneyMovement movement{closed.over_short_id, *register_account,
                                            closed.difference, "over_short", closed.shift_id};
        VILO_TRY(money::csh_insert_money_movement(connection, op, {&movement, 1},
                                                  static_cast<std::int64_t>(op.hlc.wall_ms)));
    }
    return engine::ProjectionOutcome::applied();
}

}  // namespace vilo::core::pos
