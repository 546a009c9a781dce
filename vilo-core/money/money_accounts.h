// The money accounts: every place the business holds money, and what a reader gets of one.
//
// `money_accounts` has one row per account: a cash register per PC (made by the point of sale
// when the PC opens its first shift), safes, petty cash, bank accounts, the card and digital
// settlement accounts and the built-in "Cheques in hand". No balance is stored anywhere: an
// account's balance is the sum of its movements (money_movements.h). The four built-in
// accounts have fixed ids (the Id of the number n is the 16-byte big-endian form of n) and are
// seeded by the component's migrations in the company currency, or "LKR" before the company
// row exists.
//
// The readers take the connection they run on (the writer's inside an engine write, or the
// reader's) and open no transaction.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-store/statement.h"
#include "vilo-types/currency.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::money {

using engine::CoreError;

// In this order; the order sorts account lists.
enum class AccountKind : std::uint8_t {
    CashRegister,
    Safe,
    PettyCash,
    Bank,
    Card,
    Digital,
    Cheques,
};

// "cash_register", "safe", "petty_cash", "bank", "card", "digital" or "cheques".
std::string_view account_kind_text(AccountKind kind);

// The kind a stored text names; any other text reads as a safe.
AccountKind account_kind_from_text(std::string_view text);

// Registers, safes and petty cash: the accounts that hold notes and coins.
bool csh_is_cash_kind(AccountKind kind);

inline const types::Id kCardPayments{6001};
inline const types::Id kDigitalPayments{6002};
inline const types::Id kBankToMatch{6003};
inline const types::Id kChequesInHand{6004};

struct MoneyAccount {
    types::Id id;
    AccountKind kind = AccountKind::Safe;
    std::string name;
    std::string currency;
    // A stored device id that is not 32 bytes reads as none.
    std::optional<types::DeviceId> device_id;
    std::optional<std::string> device_code;
    std::string bank_name;
    std::string bank_branch;
    std::string bank_account_no;
    std::optional<std::string> provider_kind;
    bool active = true;
    bool seeded = false;
    // The sum of its movements, 0 without any.
    types::Money balance;
    // The largest `at_ms` of its movements; none without any.
    std::optional<std::int64_t> last_movement_ms;

    friend bool operator==(const MoneyAccount&, const MoneyAccount&) = default;
};

// Every account in the order the store gives (no order imposed).
std::expected<std::vector<MoneyAccount>, CoreError> read_money_accounts(
    store::Connection& connection);

// None when no account has the id; each command turns that into its own error.
std::expected<std::optional<MoneyAccount>, CoreError> csh_load_money_account(
    store::Connection& connection, const types::Id& id);

std::expected<bool, CoreError> csh_money_account_exists(store::Connection& connection,
                                                        const types::Id& id);

// The PC's register account (the smallest id when it has two), active or not.
std::expected<std::optional<types::Id>, CoreError> csh_register_account_of_device(
    store::Connection& connection, const types::DeviceId& device_id);

// Inserts a cash register of the PC unless an account with the id exists (which keeps its
// name). Only the shift apply calls it, choosing id, name and currency.
std::expected<void, CoreError> csh_insert_register_account(store::Connection& connection,
                                                           const types::Id& id,
                                                           std::string_view name,
                                                           std::string_view currency,
                                                           const types::DeviceId& device_id);

// The amount at the currency's digits: a leading "-" when negative, the whole units and, for
// a currency with digits, "." and the fraction padded to all of them; no grouping. 123450 in
// LKR is "1234.50", -50 is "-0.50"; 1234 in a zero-digit currency is "1234".
std::string amount_text(types::Money amount, const types::Currency& currency);

}  // namespace vilo::core::money
