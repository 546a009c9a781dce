// One-row readers that report and accounting code share: a user's display name, a PC's code,
// a customer's opening ledger entry and three period sums of the profit and loss figures.
//
// Each runs one statement on the caller's connection (inside or outside a transaction) and
// maps its single row. A missing row is a database error like any other (`Sqlite`), never an
// empty value: the callers ask only for rows they know exist, and the sums always give a row.
// Periods are half-open: from <= t < to.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::adm_settings {

std::expected<std::string, engine::CoreError> read_user_display_name(store::Connection& connection,
                                                                     const types::Id& user_id);

std::expected<std::string, engine::CoreError> device_code(store::Connection& connection,
                                                          const types::DeviceId& device_id);

// A customer's opening balance entry without a document.
struct CustomerOpeningEntry {
    types::Id party_id;
    types::Money debit;
    types::Money credit;
    std::int64_t entry_date = 0;  // milliseconds since 1970

    friend bool operator==(const CustomerOpeningEntry&, const CustomerOpeningEntry&) = default;
};

std::expected<CustomerOpeningEntry, engine::CoreError> customer_opening_entry(
    store::Connection& connection, const types::Id& entry_id);

// Issued supplier bills dated in [from, to), net of tax, without lines taken from another
// document and without opening-balance bills.
std::expected<types::Money, engine::CoreError> purchases_net_between(store::Connection& connection,
                                                                     std::int64_t from,
                                                                     std::int64_t to);

// Petty cash paid out of the tills in [from_ms, to_ms), as a positive amount.
std::expected<types::Money, engine::CoreError> petty_expenses_between(store::Connection& connection,
                                                                      std::int64_t from_ms,
                                                                      std::int64_t to_ms);

// Cash found short when counted in [from_ms, to_ms), less cash found over.
std::expected<types::Money, engine::CoreError> over_short_between(store::Connection& connection,
                                                                  std::int64_t from_ms,
                                                                  std::int64_t to_ms);

}  // namespace vilo::core::adm_settings
