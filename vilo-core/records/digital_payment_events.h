// Payloads of what is learned about a QR or mobile-money payment after it was taken: the
// provider confirmed it, it is disputed, or the dispute was resolved.
//
// None of them changes the payment directly: each is kept as an event, and the payment's
// status is settled again from all of its events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kDigitalMatchedKind = "csh.digital.matched";
inline constexpr std::string_view kDigitalDisputedKind = "csh.digital.disputed";
inline constexpr std::string_view kDigitalResolvedKind = "csh.digital.resolved";

// How a dispute ended; a write-off names the expense that records the loss.
enum class DigitalOutcome : std::uint32_t { Matched, Refunded, WrittenOff };
VILO_ENUM_NAMES(DigitalOutcome, "matched", "refunded", "written_off")

struct DigitalMatched {
    types::Id payment_id;
    std::optional<std::string> provider_txn_ref;
    std::string note;
    VILO_RECORD(DigitalMatched, payment_id, provider_txn_ref, note)
};

struct DigitalDisputed {
    types::Id payment_id;
    std::string reason;
    VILO_RECORD(DigitalDisputed, payment_id, reason)
};

struct DigitalResolved {
    types::Id payment_id;
    DigitalOutcome outcome = DigitalOutcome::Matched;
    std::optional<types::Id> writeoff_expense;
    VILO_RECORD(DigitalResolved, payment_id, outcome, writeoff_expense)
};

}  // namespace vilo::core::records
