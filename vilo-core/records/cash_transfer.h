// The payload of a transfer between two money accounts.
//
// A transfer is a numbered document: the payload carries its number, the period and sequence
// of that number in the posting PC's series "money_transfer", both accounts, the amount and
// the business time. Its reversal is `TransferReversed` (id_text.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kTransferPostedKind = "csh.transfer.posted";

struct TransferPosted {
    types::Id doc_id;
    std::string number;
    std::string period_key;
    std::uint64_t seq = 0;
    types::Id from_account;
    types::Id to_account;
    types::Money amount;
    std::uint64_t date_ms = 0;
    std::string slip_ref;
    std::string note;
    // The shift open on the posting PC when a till took part.
    std::optional<types::Id> shift_id;
    VILO_RECORD(TransferPosted, doc_id, number, period_key, seq, from_account, to_account, amount,
                date_ms, slip_ref, note, shift_id)
};

}  // namespace vilo::core::records
