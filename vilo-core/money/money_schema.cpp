// The money component's migration steps and its reset-only projection.

#include "vilo-core/money/money_schema.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "vilo-core/money/money_accounts.h"
#include "vilo-core/stock/derive_id.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::money {

namespace {

constexpr std::string_view kMoneyV1 = R"sql(
CREATE TABLE money_accounts (
    id BLOB PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('cash_register', 'safe', 'bank', 'card', 'digital')),
    name TEXT NOT NULL,
    currency TEXT NOT NULL,
    device_id BLOB,
    active INTEGER NOT NULL DEFAULT 1,
    seeded INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX money_accounts_device ON money_accounts(device_id, kind);
CREATE TABLE money_movements (
    id BLOB PRIMARY KEY,
    account_id BLOB NOT NULL,
    amount INTEGER NOT NULL,
    kind TEXT NOT NULL,
    document_id BLOB,
    hlc BLOB NOT NULL,
    user_id BLOB,
    device_id BLOB NOT NULL
);
CREATE INDEX money_movements_account ON money_movements(account_id, hlc);
CREATE INDEX money_movements_doc ON money_movements(document_id);
)sql";

// The accounts gain petty cash, the bank details, the provider of a card or wallet account
// and the clock of the last create or edit; movements gain the business time that cuts days.
constexpr std::string_view kMoneyV4 = R"sql(
CREATE TABLE money_accounts_v4 (
    id BLOB PRIMARY KEY,
    kind TEXT NOT NULL
        CHECK (kind IN ('cash_register', 'safe', 'petty_cash', 'bank', 'card', 'digital')),
    name TEXT NOT NULL,
    currency TEXT NOT NULL,
    device_id BLOB,
    active INTEGER NOT NULL DEFAULT 1,
    seeded INTEGER NOT NULL DEFAULT 0,
    bank_name TEXT NOT NULL DEFAULT '',
    bank_branch TEXT NOT NULL DEFAULT '',
    bank_account_no TEXT NOT NULL DEFAULT '',
    provider_kind TEXT,
    updated_hlc BLOB
);
INSERT INTO money_accounts_v4(id, kind, name, currency, device_id, active, seeded)
    SELECT id, kind, name, currency, device_id, active, seeded FROM money_accounts ORDER BY rowid;
DROP TABLE money_accounts;
ALTER TABLE money_accounts_v4 RENAME TO money_accounts;
CREATE INDEX money_accounts_device ON money_accounts(device_id, kind);
ALTER TABLE money_movements ADD COLUMN at_ms INTEGER;
CREATE INDEX money_movements_at ON money_movements(account_id, at_ms);
)sql";

// The kind "cheques" joins the list, for the one built-in account that holds received cheques.
constexpr std::string_view kMoneyV6 = R"sql(
CREATE TABLE money_accounts_v6 (
    id BLOB PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('cash_register', 'safe', 'petty_cash', 'bank', 'card',
                                       'digital', 'cheques')),
    name TEXT NOT NULL,
    currency TEXT NOT NULL,
    device_id BLOB,
    active INTEGER NOT NULL DEFAULT 1,
    seeded INTEGER NOT NULL DEFAULT 0,
    bank_name TEXT NOT NULL DEFAULT '',
    bank_branch TEXT NOT NULL DEFAULT '',
    bank_account_no TEXT NOT NULL DEFAULT '',
    provider_kind TEXT,
    updated_hlc BLOB
);
INSERT INTO money_accounts_v6(id, kind, name, currency, device_id, active, seeded, bank_name,
        bank_branch, bank_account_no, provider_kind, updated_hlc)
    SELECT id, kind, name, currency, device_id, active, seeded, bank_name, bank_branch,
        bank_account_no, provider_kind, updated_hlc
    FROM money_accounts ORDER BY rowid;
DROP TABLE money_accounts;
ALTER TABLE money_accounts_v6 RENAME TO money_accounts;
CREATE INDEX money_accounts_device ON money_accounts(device_id, kind);
INSERT OR IGNORE INTO money_accounts(id, kind, name, currency, seeded)
    VALUES (X'00000000000000000000000000001774', 'cheques', 'Cheques in hand',
            COALESCE((SELECT currency FROM company WHERE id = 1), 'LKR'), 1);
)sql";

// Read-only: an account's balance sums its amounts from the index alone, instead of visiting
// a table row per movement.
constexpr std::string_view kMoneyV8 = R"sql(
CREATE INDEX IF NOT EXISTS money_movements_balance ON money_movements(account_id, amount);
)sql";

struct SeededAccount {
    const types::Id* id;
    std::string_view kind;
    std::string_view name;
};

// The built-in accounts as their seeding steps make them.
const std::array<SeededAccount, 4>& seeded_accounts() {
    static const std::array<SeededAccount, 4> accounts = {{
        {&kCardPayments, "card", "Card payments"},
        {&kDigitalPayments, "digital", "Digital payments"},
        {&kBankToMatch, "bank", "Bank & cheques (to match)"},
        {&kChequesInHand, "cheques", "Cheques in hand"},
    }};
    return accounts;
}

std::expected<std::string, store::SqliteError> seeding_currency(store::Connection& connection) {
    const auto currency =
        VILO_TRY(connection.query_value<std::string>("SELECT currency FROM company WHERE id = 1"));
    return currency.value_or("LKR");
}

std::expected<void, store::SqliteError> seed(store::Connection& connection,
                                             const SeededAccount& account) {
    const std::string currency = VILO_TRY(seeding_currency(connection));
    return connection.execute(
        "INSERT OR IGNORE INTO money_accounts(id, kind, name, currency, seeded)\n"
        "    VALUES (?1, ?2, ?3, ?4, 1)",
        *account.id, account.kind, account.name, currency);
}

std::expected<void, store::SqliteError> seed_card_and_digital(store::Transaction& tx) {
    VILO_TRY(seed(tx.connection(), seeded_accounts()[0]));
    return seed(tx.connection(), seeded_accounts()[1]);
}

std::expected<void, store::SqliteError> seed_bank_to_match(store::Transaction& tx) {
    return seed(tx.connection(), seeded_accounts()[2]);
}

// The clock's milliseconds: its first 8 bytes big-endian, 0 for a shorter clock.
std::int64_t clock_millis(std::span<const std::uint8_t> hlc) {
    if (hlc.size() < 8) {
        return 0;
    }
    std::uint64_t ms = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        ms = (ms << 8) | hlc[i];
    }
    return static_cast<std::int64_t>(ms);
}

std::expected<void, store::SqliteError> fill_business_times(store::Transaction& tx) {
    store::Connection& connection = tx.connection();
    struct Untimed {
        std::vector<std::uint8_t> id;
        std::int64_t at_ms = 0;
    };
    const auto rows = VILO_TRY(store::read_rows(
        connection, "SELECT id, hlc FROM money_movements WHERE at_ms IS NULL",
        [](const store::Statement& row) -> std::expected<Untimed, store::ColumnError> {
            return Untimed{
                VILO_TRY(row.column_value<std::vector<std::uint8_t>>(0)),
                clock_millis(VILO_TRY(row.column_value<std::span<const std::uint8_t>>(1)))};
        }));
    for (const Untimed& row : rows) {
        VILO_TRY(connection.execute("UPDATE money_movements SET at_ms = ?2 WHERE id = ?1", row.id,
                                    row.at_ms));
    }
    return {};
}

// Customer cheques that went to the bank-to-match account before "Cheques in hand" existed,
// with their cancellations. A movement already on another account is left alone.
std::expected<void, store::SqliteError> move_received_cheques(store::Transaction& tx) {
    store::Connection& connection = tx.connection();
    const auto lines = VILO_TRY(store::read_rows(
        connection,
        "SELECT p.id FROM document_payments p JOIN documents d ON d.id = p.document_id\n"
        "    WHERE d.doc_type = 'customer_payment' AND p.method = 'cheque'",
        [](const store::Statement& row) { return row.column_value<types::Id>(0); }));
    for (const types::Id& line : lines) {
        for (const types::Id& movement : {line, stock::derive_id(line, "cancel")}) {
            VILO_TRY(connection.execute(
                "UPDATE money_movements SET account_id = ?2 WHERE id = ?1 AND account_id = ?3",
                movement, kChequesInHand, kBankToMatch));
        }
    }
    return {};
}

}  // namespace

std::vector<store::Migration> money_migrations() {
    const std::string component(kMoneyComponent);
    return {
        {component, 1, std::string(kMoneyV1)},
        {component, 2, store::MigrationFunction(seed_card_and_digital)},
        {component, 3, store::MigrationFunction(seed_bank_to_match)},
        {component, 4, std::string(kMoneyV4)},
        {component, 5, store::MigrationFunction(fill_business_times)},
        {component, 6, std::string(kMoneyV6)},
        {component, 7, store::MigrationFunction(move_received_cheques)},
        {component, 8, std::string(kMoneyV8)},
    };
}

std::expected<engine::ProjectionOutcome, engine::CoreError> MoneyProjection::apply(
    engine::WriteContext&, const oplog::Envelope&) const {
    return engine::ProjectionOutcome::applied();
}

std::expected<void, engine::CoreError> MoneyProjection::reset(engine::WriteContext& ctx) const {
    store::Connection& connection = ctx.connection();
    VILO_TRY(connection.exec(
        "DELETE FROM money_movements; DELETE FROM money_accounts WHERE seeded = 0;"));
    // An edit of a built-in account that a later rebuild leaves out must not survive it.
    for (const SeededAccount& account : seeded_accounts()) {
        VILO_TRY(connection.execute(
            "UPDATE money_accounts SET kind = ?2, name = ?3, active = 1, bank_name = '',\n"
            "    bank_branch = '', bank_account_no = '', provider_kind = NULL, updated_hlc = NULL\n"
            "    WHERE id = ?1",
            *account.id, account.kind, account.name));
    }
    return {};
}

void register_money_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(money_migrations());
    registry.add_projection(std::make_shared<MoneyProjection>());
}

}  // namespace vilo::core::money
