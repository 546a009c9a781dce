// Payloads of the cash side of register sessions: the float counted when a shift opens, and
// the owner's review of a closed session.
//
// The float operation books the difference between the counted float and what the register
// account holds in the books, optionally taken out of the safe. Its first layout (payload
// version 1) had no source fields; such a payload reads with no source.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kFloatCountedKind = "csh.register.float_counted";
inline constexpr std::string_view kShiftReviewedKind = "csh.shift.reviewed";

// Payload version 2.
struct FloatCounted {
    types::Id shift_id;
    types::Id account_id;   // the PC's register account
    types::Id movement_id;  // the "float" movement on it
    types::Money amount;    // counted float minus the register's book balance; never 0
    std::optional<types::Id> source_account_id;   // the safe
    std::optional<types::Id> source_movement_id;  // the "float_source" movement on it
    VILO_RECORD(FloatCounted, shift_id, account_id, movement_id, amount, source_account_id,
                source_movement_id)
};

// Payload version 1: the first four fields.
struct FloatCountedV1 {
    types::Id shift_id;
    types::Id account_id;
    types::Id movement_id;
    types::Money amount;
    VILO_RECORD(FloatCountedV1, shift_id, account_id, movement_id, amount)
};

FloatCounted upgrade_float_counted(FloatCountedV1 old);

struct ShiftReview {
    types::Id shift_id;
    std::string note;  // trimmed, at most 500 characters, may be empty
    bool reviewed = false;
    VILO_RECORD(ShiftReview, shift_id, note, reviewed)
};

}  // namespace vilo::core::records
