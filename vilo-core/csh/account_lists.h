// The readers of the money accounts that screens and the cash figures build on: every account
// with its balance, one account's statement a page at a time, and an amount written in the
// company currency for attention items.
//
// None of them checks a permission: the screens' jobs check "csh.view" first, and the core
// callers (day end, overview, attention items) run under their own checks.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

using engine::CoreError;

// Every account, active or not, by kind (in the kinds' order), then by the name lower-cased
// (full Unicode case mapping) compared bytewise, then by id.
std::expected<std::vector<money::MoneyAccount>, CoreError> csh_list_money_accounts(
    store::Connection& connection);

struct StatementRow {
    types::Id id;
    std::optional<std::int64_t> at_ms;
    std::string kind;
    types::Money amount;
    std::optional<types::Id> document_id;
    // The document's number; none without a document or when it is not in `documents`.
    std::optional<std::string> number;
    // The account's balance after this movement.
    types::Money running;

    friend bool operator==(const StatementRow&, const StatementRow&) = default;
};

struct AccountStatement {
    std::vector<StatementRow> rows;
    // Every movement of the account, whatever the page.
    std::int64_t total = 0;

    friend bool operator==(const AccountStatement&, const AccountStatement&) = default;
};

// One page of the account's movements, newest first (by time, clock, id; a movement without a
// time last). The running balance is taken over all of the account's movements in the
// opposite order before the page is cut, so every page shows true balances.
std::expected<AccountStatement, CoreError> csh_account_statement(store::Connection& connection,
                                                                 const types::Id& account_id,
                                                                 std::int64_t limit,
                                                                 std::int64_t offset);

// The amount written at the company currency's digits (money::amount_text). A missing company
// row is the database's no-row error; an unreadable currency code a value error.
std::expected<std::string, CoreError> csh_amount_text(store::Connection& connection,
                                                      types::Money amount);

// Full Unicode lower-casing of UTF-8 text.
std::string unicode_lower(std::string_view text);

}  // namespace vilo::core::csh
