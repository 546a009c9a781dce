// Journal lines in the making, and the line that credits a customer's receivable.
//
// The journal derivation turns each posted document into lines on the accounts of the
// posting map, named by their posting roles. A credit note and a customer payment both end
// with the line that takes the document's gross total off the customer's receivable, so that
// the entry balances.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vilo-core/journal/journal_entry.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::acc {

using journal::PostingRole;

struct PostingLine {
    std::optional<types::Id> party;
    PostingRole account = PostingRole::Suspense;
    std::string memo;
    types::Money debit;
    types::Money credit;

    friend bool operator==(const PostingLine&, const PostingLine&) = default;
};

// What the receivable line reads of a document's head.
struct PostingHead {
    std::optional<types::Id> party;
    std::optional<std::string> number;
    types::Money total;  // gross, tax included, as stored in `documents.total`
};

// The head's party, the receivable role, the number as memo (empty without one), no debit
// and the total as credit, whatever its sign or size.
PostingLine receivable_credit_line(const PostingHead& head);

}  // namespace vilo::core::acc
