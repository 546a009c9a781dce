// PermValue: the value a role holds for one permission.
//
// A flag permission is allowed or not; a limit permission carries an optional
// signed 64-bit limit (absent: the role holds no limit, which the checks treat
// as not allowed). The value travels inside role-grant operations, so its
// compact form is fixed: the variant index (0 Flag, 1 Limit), then one byte 0 or
// 1 for a flag, or a presence byte and the zigzag varint of the limit. In JSON it
// is {"Flag": true} or {"Limit": 500000} / {"Limit": null}. It is a payload record, so it
// lives with the records; the permission checks read it from here.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

struct PermFlag {
    bool allowed = false;
    VILO_VALUE_VARIANT(PermFlag, allowed)
    VILO_JSON_NAME("Flag")
};

struct PermLimit {
    std::optional<std::int64_t> limit;
    VILO_VALUE_VARIANT(PermLimit, limit)
    VILO_JSON_NAME("Limit")
};

using PermValue = std::variant<PermFlag, PermLimit>;

}  // namespace vilo::core::records
