// A till's shifts as the rest of the program reads them: the shift row, a PC's open shift,
// one shift by its id, and the small lookups the till's commands share.
//
// `pos_shifts` has one row per shift of a PC: opened with a counted float, closed with the
// counted cash, an expected amount, a difference and the frozen Z report. The point of sale
// writes the rows when it applies its shift operations; the cash area reads them for register
// sessions, transfers and the float. Shifts are found with one of two fixed clauses only (a
// PC's open shift, one shift by its id); of several matches the one opened last wins.
//
// Every read runs on the caller's connection (inside an engine write, the writer's own, so it
// sees that write's uncommitted rows) and takes no lock.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::pos_shift {

using engine::CoreError;

struct ShiftRow {
    types::Id id;
    std::string number;
    types::DeviceId device_id;
    types::Id register_account_id;
    types::Id opened_by;
    // The opener's display name; empty when the user is not found.
    std::string opened_by_name;
    types::Hlc opened_hlc;
    types::Money opening_float;
    // "open" or "closed".
    std::string status;
    std::optional<types::Id> closed_by;
    std::optional<types::Hlc> closed_hlc;
    std::optional<types::Money> expected_cash;
    std::optional<types::Money> counted_cash;
    std::optional<types::Money> difference;
    std::optional<std::string> difference_reason;

    friend bool operator==(const ShiftRow&, const ShiftRow&) = default;
};

// The PC's open shift (the one opened last when it has several), or none.
std::expected<std::optional<ShiftRow>, CoreError> pos_find_open_shift(
    store::Connection& connection, const types::DeviceId& device_id);

// The shift, or none when no shift has the id.
std::expected<std::optional<ShiftRow>, CoreError> pos_load_shift(store::Connection& connection,
                                                                 const types::Id& shift_id);

// The PC's open shift, or `NoOpenShift`.
std::expected<ShiftRow, CoreError> find_open_shift(store::Connection& connection,
                                                   const types::DeviceId& device_id);

// The shift's register account; none when the shift is not here (yet).
std::expected<std::optional<types::Id>, CoreError> shift_register_account(
    store::Connection& connection, const types::Id& shift_id);

// The same read as a single-row query: no shift with the id is the database's no-row error,
// and a NULL column is none. The customer-payment apply decides what no row means for it.
std::expected<std::optional<types::Id>, CoreError> shift_register_account_lookup(
    store::Connection& connection, const types::Id& shift_id);

// The company profile's first month of the financial year (1 for January), for numbering.
std::expected<std::uint8_t, CoreError> company_fy_start_month(store::Connection& connection);

// The user's display name; empty for a user that is not stored or has none.
std::expected<std::string, CoreError> pos_user_display_name(store::Connection& connection,
                                                            const types::Id& user_id);

// "shift:" and the shift id's text: the key under which operations wait for a shift.
std::string shift_entity_key(const types::Id& shift_id);

}  // namespace vilo::core::pos_shift
