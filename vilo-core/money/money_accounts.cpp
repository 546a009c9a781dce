// Money accounts: kinds, readers and the register account.

#include "vilo-core/money/money_accounts.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "vilo-core/money/money_movements.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::money {

namespace {

constexpr std::array<std::string_view, 7> kKindTexts = {
    "cash_register", "safe", "petty_cash", "bank", "card", "digital", "cheques"};

// The balance and the last movement time come from correlated sums over the account's
// movements, served by the movement indexes.
constexpr std::string_view kAccountQuery =
    "SELECT a.id, a.kind, a.name, a.currency, a.device_id, d.code, a.bank_name,\n"
    "    a.bank_branch, a.bank_account_no, a.provider_kind, a.active, a.seeded,\n"
    "    COALESCE((SELECT SUM(m.amount) FROM money_movements m WHERE m.account_id = a.id), 0),\n"
    "    (SELECT MAX(m.at_ms) FROM money_movements m WHERE m.account_id = a.id)\n"
    "FROM money_accounts a LEFT JOIN devices d ON d.device_id = a.device_id";

std::expected<MoneyAccount, CoreError> read_account(const store::Statement& row) {
    MoneyAccount account;
    account.id = VILO_TRY(row.column_value<types::Id>(0));
    account.kind = account_kind_from_text(VILO_TRY(row.column_value<std::string_view>(1)));
    account.name = VILO_TRY(row.column_value<std::string>(2));
    account.currency = VILO_TRY(row.column_value<std::string>(3));
    const auto device = VILO_TRY(row.column_value<std::optional<std::vector<std::uint8_t>>>(4));
    if (device && device->size() == types::DeviceId::kBytes) {
        account.device_id = VILO_TRY(types::device_id_from_blob(*device));
    }
    account.device_code = VILO_TRY(row.column_value<std::optional<std::string>>(5));
    account.bank_name = VILO_TRY(row.column_value<std::string>(6));
    account.bank_branch = VILO_TRY(row.column_value<std::string>(7));
    account.bank_account_no = VILO_TRY(row.column_value<std::string>(8));
    account.provider_kind = VILO_TRY(row.column_value<std::optional<std::string>>(9));
    account.active = VILO_TRY(row.column_value<bool>(10));
    account.seeded = VILO_TRY(row.column_value<bool>(11));
    account.balance = VILO_TRY(row.column_value<types::Money>(12));
    account.last_movement_ms = VILO_TRY(row.column_value<std::optional<std::int64_t>>(13));
    return account;
}

}  // namespace

std::string_view account_kind_text(AccountKind kind) {
    return kKindTexts[static_cast<std::size_t>(kind)];
}

AccountKind account_kind_from_text(std::string_view text) {
    for (std::size_t i = 0; i < kKindTexts.size(); ++i) {
        if (kKindTexts[i] == text) {
            return static_cast<AccountKind>(i);
        }
    }
    return AccountKind::Safe;
}

bool csh_is_cash_kind(AccountKind kind) {
    return kind == AccountKind::CashRegister || kind == AccountKind::Safe ||
           kind == AccountKind::PettyCash;
}

std::expected<std::vector<MoneyAccount>, CoreError> read_money_accounts(
    store::Connection& connection) {
    return store::read_rows<CoreError>(connection, kAccountQuery, read_account);
}

std::expected<std::optional<MoneyAccount>, CoreError> csh_load_money_account(
    store::Connection& connection, const types::Id& id) {
    static const std::string query = std::string(kAccountQuery) + " WHERE a.id = ?1";
    return store::first_row<CoreError>(connection, query, read_account, id);
}

std::expected<bool, CoreError> csh_money_account_exists(store::Connection& connection,
                                                        const types::Id& id) {
    const auto found = VILO_TRY(
        connection.query_value<std::int64_t>("SELECT 1 FROM money_accounts WHERE id = ?1", id));
    return found.has_value();
}

std::expected<std::optional<types::Id>, CoreError> csh_register_account_of_device(
    store::Connection& connection, const types::DeviceId& device_id) {
    return VILO_TRY(connection.query_value<types::Id>(
        "SELECT id FROM money_accounts WHERE device_id = ?1 AND kind = 'cash_register'\n"
        "    ORDER BY id LIMIT 1",
        device_id));
}

std::expected<void, CoreError> csh_insert_register_account(store::Connection& connection,
                                                           const types::Id& id,
                                                           std::string_view name,
                                                           std::string_view currency,
                                                           const types::DeviceId& device_id) {
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO money_accounts(id, kind, name, currency, device_id)\n"
        "    VALUES (?1, 'cash_register', ?2, ?3, ?4)",
        id, name, currency, device_id));
    return {};
}

std::string amount_text(types::Money amount, const types::Currency& currency) {
    const std::uint64_t whole = magnitude(amount);
    std::uint64_t scale = 1;
    for (std::uint8_t i = 0; i < currency.minor_units(); ++i) {
        scale *= 10;
    }
    std::string out = amount.raw() < 0 ? "-" : "";
    out += std::to_string(whole / scale);
    if (currency.minor_units() > 0) {
        std::string fraction = std::to_string(whole % scale);
        out += '.';
        out.append(currency.minor_units() - fraction.size(), '0');
        out += fraction;
    }
    return out;
}

}  // namespace vilo::core::money
