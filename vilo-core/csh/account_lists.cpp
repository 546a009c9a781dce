// Account lists, statements and amount texts.

#include "vilo-core/csh/account_lists.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/currency.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

std::string unicode_lower(std::string_view text) {
    icu::UnicodeString wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    wide.toLower(icu::Locale::getRoot());
    std::string out;
    wide.toUTF8String(out);
    return out;
}

std::expected<std::vector<money::MoneyAccount>, CoreError> csh_list_money_accounts(
    store::Connection& connection) {
    auto accounts = VILO_TRY(money::read_money_accounts(connection));
    std::vector<std::pair<std::string, money::MoneyAccount>> keyed;
    keyed.reserve(accounts.size());
    for (auto& account : accounts) {
        std::string lower = unicode_lower(account.name);
        keyed.emplace_back(std::move(lower), std::move(account));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second.kind, a.first, a.second.id) <
               std::tie(b.second.kind, b.first, b.second.id);
    });
    std::vector<money::MoneyAccount> out;
    out.reserve(keyed.size());
    for (auto& entry : keyed) {
        out.push_back(std::move(entry.second));
    }
    return out;
}

std::expected<AccountStatement, CoreError> csh_account_statement(store::Connection& connection,
                                                                 const types::Id& account_id,
                                                                 std::int64_t limit,
                                                                 std::int64_t offset) {
    AccountStatement statement;
    statement.total =
        VILO_TRY(connection.query_value<std::int64_t>(
                     "SELECT COUNT(*) FROM money_movements WHERE account_id = ?1", account_id))
            .value_or(0);
    statement.rows = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT m.id, m.at_ms, m.kind, m.amount, m.document_id, d.number, m.running\n"
        "FROM (SELECT id, at_ms, kind, amount, document_id, hlc,\n"
        "          SUM(amount) OVER (ORDER BY at_ms, hlc, id ROWS UNBOUNDED PRECEDING) AS running\n"
        "      FROM money_movements WHERE account_id = ?1) m\n"
        "LEFT JOIN documents d ON d.id = m.document_id\n"
        "ORDER BY m.at_ms DESC, m.hlc DESC, m.id DESC LIMIT ?2 OFFSET ?3",
        [](const store::Statement& row) -> std::expected<StatementRow, CoreError> {
            return StatementRow{VILO_TRY(row.column_value<types::Id>(0)),
                                VILO_TRY(row.column_value<std::optional<std::int64_t>>(1)),
                                VILO_TRY(row.column_value<std::string>(2)),
                                VILO_TRY(row.column_value<types::Money>(3)),
                                VILO_TRY(row.column_value<std::optional<types::Id>>(4)),
                                VILO_TRY(row.column_value<std::optional<std::string>>(5)),
                                VILO_TRY(row.column_value<types::Money>(6))};
        },
        account_id, limit, offset));
    return statement;
}

std::expected<std::string, CoreError> csh_amount_text(store::Connection& connection,
                                                      types::Money amount) {
    const auto company = VILO_TRY(adm_company::load_company_profile(connection));
    const types::Currency currency = VILO_TRY(types::parse_currency_code(company.currency));
    return money::amount_text(amount, currency);
}

}  // namespace vilo::core::csh
