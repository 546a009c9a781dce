// Payloads of the money account operations: an account created, an account edited, and an
// opening balance set.
//
// An account's kind and currency are fixed when it is created; an edit carries every field
// that may change (the name, the bank details, the provider and the active flag), so the
// edit with the latest clock is the row. An opening carries the change to the balance, not
// the opening itself, with the id of the movement that books it: setting an opening of 300
// on an account that opened at 500 writes a movement of -200.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kAccountCreatedKind = "csh.account.created";
inline constexpr std::string_view kAccountUpdatedKind = "csh.account.updated";
inline constexpr std::string_view kOpeningSetKind = "csh.account.opening_set";

struct AccountCreated {
    types::Id account_id;
    std::string kind;  // "safe", "petty_cash", "bank", "card" or "digital"
    std::string name;
    std::string currency;
    std::string bank_name;
    std::string bank_branch;
    std::string bank_account_no;
    std::optional<std::string> provider_kind;
    VILO_RECORD(AccountCreated, account_id, kind, name, currency, bank_name, bank_branch,
                bank_account_no, provider_kind)
};

struct AccountUpdated {
    types::Id account_id;
    std::string name;
    std::string bank_name;
    std::string bank_branch;
    std::string bank_account_no;
    std::optional<std::string> provider_kind;
    bool active = true;
    VILO_RECORD(AccountUpdated, account_id, name, bank_name, bank_branch, bank_account_no,
                provider_kind, active)
};

struct OpeningSet {
    types::Id account_id;
    types::Id movement_id;
    types::Money amount;        // the change to the balance
    std::uint64_t date_ms = 0;  // the opening's business time
    VILO_RECORD(OpeningSet, account_id, movement_id, amount, date_ms)
};

}  // namespace vilo::core::records
