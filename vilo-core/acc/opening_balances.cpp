// Reading the opening balances and their attention item.

#include "vilo-core/acc/opening_balances.h"

#include "vilo-core/attention/attention_registry.h"

#include "vilo-types/try.h"

namespace vilo::core::acc {

const std::string_view kOpeningBalancesSchema = R"sql(
CREATE TABLE opening_balances (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    as_of TEXT NOT NULL,
    cash INTEGER NOT NULL,
    bank INTEGER NOT NULL,
    stock INTEGER NOT NULL,
    receivables INTEGER NOT NULL,
    payables INTEGER NOT NULL,
    other_assets INTEGER NOT NULL,
    other_liabilities INTEGER NOT NULL,
    capital INTEGER NOT NULL,
    notes TEXT NOT NULL DEFAULT '',
    confirmed_by BLOB,
    confirmed_hlc BLOB
);
)sql";

std::expected<std::optional<OpeningBalances>, engine::CoreError> read_opening_balances(
    store::Connection& connection) {
    auto statement = VILO_TRY(
        connection.prepare("SELECT as_of, cash, bank, stock, receivables, payables, other_assets, "
                           "other_liabilities, capital, notes FROM opening_balances WHERE id = 1"));
    VILO_TRY(statement.bind_all());
    if (!VILO_TRY(statement.step())) {
        return std::optional<OpeningBalances>();
    }
    OpeningBalances out;
    out.as_of = VILO_TRY(statement.column_value<std::string>(0));
    out.cash = VILO_TRY(statement.column_value<types::Money>(1));
    out.bank = VILO_TRY(statement.column_value<types::Money>(2));
    out.stock = VILO_TRY(statement.column_value<types::Money>(3));
    out.receivables = VILO_TRY(statement.column_value<types::Money>(4));
    out.payables = VILO_TRY(statement.column_value<types::Money>(5));
    out.other_assets = VILO_TRY(statement.column_value<types::Money>(6));
    out.other_liabilities = VILO_TRY(statement.column_value<types::Money>(7));
    out.capital = VILO_TRY(statement.column_value<types::Money>(8));
    out.notes = VILO_TRY(statement.column_value<std::string>(9));
    return std::optional<OpeningBalances>(std::move(out));
}

std::expected<attention::Items, engine::CoreError> OpeningBalanceSource::collect(
    store::Connection& connection, std::int64_t) const {
    const auto balances = VILO_TRY(read_opening_balances(connection));
    attention::AttentionItem item;
    item.route = "vilo://acc/opening";
    item.area = std::string(attention::kAreaAccounting);
    if (!balances) {
        item.key = "acc-att-opening-missing";
        item.level = 1;
    } else {
        item.key = "acc-att-opening-done";
        item.args = {{"date", balances->as_of}};
        item.level = 2;
    }
    return attention::Items{std::move(item)};
}

void register_opening_balance_attention(engine::ComponentRegistry& registry) {
    attention::register_attention_source(
        registry,
        attention::SourceRegistration{
            attention::kAreaAccounting,
            10,
            {"opening_balances"},
            [](const attention::SourceContext&) -> std::unique_ptr<attention::AttentionSource> {
                return std::make_unique<OpeningBalanceSource>();
            }});
}

}  // namespace vilo::core::acc
