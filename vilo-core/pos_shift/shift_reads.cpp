// Shift rows and the till's shared lookups.

#include "vilo-core/pos_shift/shift_reads.h"

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::pos_shift {

namespace {

// The two clauses shifts are ever looked up by.
constexpr std::string_view kShiftById =
    "SELECT s.id, s.number, s.device_id, s.register_account_id, s.opened_by,\n"
    "    COALESCE(u.display_name, ''), s.opened_hlc, s.opening_float, s.status, s.closed_by,\n"
    "    s.closed_hlc, s.expected_cash, s.counted_cash, s.difference, s.difference_reason\n"
    "FROM pos_shifts s LEFT JOIN users u ON u.id = s.opened_by WHERE s.id = ?1\n"
    "ORDER BY s.opened_hlc DESC LIMIT 1";
constexpr std::string_view kOpenShiftOfDevice =
    "SELECT s.id, s.number, s.device_id, s.register_account_id, s.opened_by,\n"
    "    COALESCE(u.display_name, ''), s.opened_hlc, s.opening_float, s.status, s.closed_by,\n"
    "    s.closed_hlc, s.expected_cash, s.counted_cash, s.difference, s.difference_reason\n"
    "FROM pos_shifts s LEFT JOIN users u ON u.id = s.opened_by\n"
    "WHERE s.device_id = ?1 AND s.status = 'open'\n"
    "ORDER BY s.opened_hlc DESC LIMIT 1";

std::expected<ShiftRow, CoreError> read_shift(const store::Statement& row) {
    ShiftRow shift;
    shift.id = VILO_TRY(row.column_value<types::Id>(0));
    shift.number = VILO_TRY(row.column_value<std::string>(1));
    shift.device_id = VILO_TRY(row.column_value<types::DeviceId>(2));
    shift.register_account_id = VILO_TRY(row.column_value<types::Id>(3));
    shift.opened_by = VILO_TRY(row.column_value<types::Id>(4));
    shift.opened_by_name = VILO_TRY(row.column_value<std::string>(5));
    shift.opened_hlc = VILO_TRY(row.column_value<types::Hlc>(6));
    shift.opening_float = VILO_TRY(row.column_value<types::Money>(7));
    shift.status = VILO_TRY(row.column_value<std::string>(8));
    shift.closed_by = VILO_TRY(row.column_value<std::optional<types::Id>>(9));
    shift.closed_hlc = VILO_TRY(row.column_value<std::optional<types::Hlc>>(10));
    shift.expected_cash = VILO_TRY(row.column_value<std::optional<types::Money>>(11));
    shift.counted_cash = VILO_TRY(row.column_value<std::optional<types::Money>>(12));
    shift.difference = VILO_TRY(row.column_value<std::optional<types::Money>>(13));
    shift.difference_reason = VILO_TRY(row.column_value<std::optional<std::string>>(14));
    return shift;
}

}  // namespace

std::expected<std::optional<ShiftRow>, CoreError> pos_find_open_shift(
    store::Connection& connection, const types::DeviceId& device_id) {
    return store::first_row<CoreError>(connection, kOpenShiftOfDevice, read_shift, device_id);
}

std::expected<std::optional<ShiftRow>, CoreError> pos_load_shift(store::Connection& connection,
                                                                 const types::Id& shift_id) {
    return store::first_row<CoreError>(connection, kShiftById, read_shift, shift_id);
}

std::expected<ShiftRow, CoreError> find_open_shift(store::Connection& connection,
                                                   const types::DeviceId& device_id) {
    auto shift = VILO_TRY(pos_find_open_shift(connection, device_id));
    if (!shift) {
        return std::unexpected(CoreError(CoreError::NoOpenShift{}));
    }
    return std::move(*shift);
}

std::expected<std::optional<types::Id>, CoreError> shift_register_account(
    store::Connection& connection, const types::Id& shift_id) {
    return VILO_TRY(connection.query_value<types::Id>(
        "SELECT register_account_id FROM pos_shifts WHERE id = ?1", shift_id));
}

std::expected<std::optional<types::Id>, CoreError> shift_register_account_lookup(
    store::Connection& connection, const types::Id& shift_id) {
    const auto account = VILO_TRY(connection.query_value<std::optional<types::Id>>(
        "SELECT register_account_id FROM pos_shifts WHERE id = ?1", shift_id));
    if (!account) {
        return std::unexpected(CoreError(store::SqliteError::no_row("no shift with that id")));
    }
    return *account;
}

std::expected<std::uint8_t, CoreError> company_fy_start_month(store::Connection& connection) {
    return VILO_TRY(adm_company::load_company_profile(connection)).fy_start_month;
}

std::expected<std::string, CoreError> pos_user_display_name(store::Connection& connection,
                                                            const types::Id& user_id) {
    const auto name = VILO_TRY(connection.query_value<std::optional<std::string>>(
        "SELECT display_name FROM users WHERE id = ?1", user_id));
    return name && *name ? **name : std::string();
}

std::string shift_entity_key(const types::Id& shift_id) {
    return "shift:" + shift_id.text();
}

}  // namespace vilo::core::pos_shift
