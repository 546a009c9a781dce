// The payload of `adm.numbering.format_set`: the number format of one document series.
//
// Absent `device_id` means the format of every PC of the business. The JSON names of the
// reset rule are capitalised ("Monthly"); the `numbering_formats.reset_rule` column holds
// the lower-case words, which reset_rule_column gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

inline constexpr std::string_view kNumberFormatSetKind = "adm.numbering.format_set";

VILO_ENUM(ResetRule, Never, Yearly, Monthly)

// "never", "yearly" or "monthly".
std::string_view reset_rule_column(ResetRule rule);

struct NumberFormatSet {
    std::string series_key;
    std::optional<types::DeviceId> device_id;
    std::string prefix;
    std::string format;
    ResetRule reset_rule = ResetRule::Never;
    VILO_RECORD(NumberFormatSet, series_key, device_id, prefix, format, reset_rule)
};

}  // namespace vilo::core::records
