// The settings catalogue: the closed list of business setting keys that may be set, with the
// kind and the bounds of each value.
//
// A business setting is one JSON value per dotted key. Commands refuse a key that is not in
// the catalogue and a value the entry does not accept, so every PC holds only values its
// screens can show. The catalogue carries no defaults: a key without a row is read by each
// reader with the default that reader states. The order of the entries is the order in which
// the key is looked up and listed; it never changes.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/engine/core_error.h"

namespace vilo::core::adm_settings {

enum class SettingKind : std::uint8_t { Integer, Choice, Flag, Text };

struct SettingEntry {
    std::string_view key;
    SettingKind kind = SettingKind::Flag;
    // Integer: the inclusive bounds. Text: `max` is the largest number of characters (code
    // points, not bytes).
    std::int64_t min = 0;
    std::int64_t max = 0;
    // Choice: the accepted texts, compared byte for byte.
    std::span<const std::string_view> choices;
};

// The 76 entries, in their fixed order.
std::span<const SettingEntry> setting_catalogue();

// The entry of `key` (compared byte for byte), or null.
const SettingEntry* find_setting(std::string_view key);

// Nothing when the catalogue accepts `value` for `key`. A key it lacks fails with
// `Validation` "unknown setting <key>"; a value of the wrong JSON kind (null included), out of
// bounds, not one of the choices or too long fails with "invalid value for <key>". An integer
// must be a JSON integer (5.0 and 1e2 are not) that fits a signed 64-bit integer.
std::expected<void, engine::CoreError> validate_setting(std::string_view key,
                                                        const nlohmann::ordered_json& value);

}  // namespace vilo::core::adm_settings
