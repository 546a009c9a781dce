// Payloads of two accounting events: a name the accountant's software knows an account or a
// party by, and the confirmation of the opening balances.
//
// `acc.external_map.set` says, for one accounting program the exports target, under which
// name (and optional group) it knows one ledger account or party of the business; the later
// clock wins the whole mapping. `acc.opening.confirmed` records the opening balances the
// books start from, as of one date. Amounts are Money.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kExternalMapSetKind = "acc.external_map.set";
inline constexpr std::string_view kOpeningConfirmedKind = "acc.opening.confirmed";

// The accounting programs a mapping is kept for; the `target` column holds "tally", "qbo"
// or "xero".
VILO_ENUM(ExternalMapTarget, Tally, Qbo, Xero)

namespace map_subject {

struct Account {
    types::Id id;
    VILO_VALUE_VARIANT(Account, id)
};

struct Party {
    types::Id id;
    VILO_VALUE_VARIANT(Party, id)
};

}  // namespace map_subject

// What is mapped: one ledger account or one party.
using MapSubject = std::variant<map_subject::Account, map_subject::Party>;

struct ExternalMapSet {
    ExternalMapTarget target = ExternalMapTarget::Tally;
    MapSubject subject;
    std::string external_name;
    std::optional<std::string> external_group;
    VILO_RECORD(ExternalMapSet, target, subject, external_name, external_group)
};

struct OpeningComponents {
    types::Money cash;
    types::Money bank;
    types::Money stock;
    types::Money receivables;
    types::Money payables;
    types::Money other_assets;
    types::Money other_liabilities;
    VILO_RECORD(OpeningComponents, cash, bank, stock, receivables, payables, other_assets,
                other_liabilities)
};

struct OpeningConfirmed {
    std::string as_of;  // the opening date
    OpeningComponents components;
    types::Money capital;
    std::string notes;
    VILO_RECORD(OpeningConfirmed, as_of, components, capital, notes)
};

}  // namespace vilo::core::records
