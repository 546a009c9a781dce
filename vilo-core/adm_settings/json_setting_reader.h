// The one reader behind the business settings and this PC's own settings: both tables keep
// one JSON text per key, and a key without a row reads as absent. For the two setting
// readers only; it pulls in the JSON codec.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_settings::detail {

enum class SettingTable { Business, Local };

// A stored text that does not decode as T is an `Encoding` error, never a silent default.
template <class T>
std::expected<std::optional<T>, engine::CoreError> read_json_setting(store::Connection& connection,
                                                                     SettingTable table,
                                                                     std::string_view key) {
    // The table picks one of two fixed statements; no SQL is built from input.
    const std::string_view sql = table == SettingTable::Business
                                     ? "SELECT value_json FROM settings WHERE key = ?1"
                                     : "SELECT value_json FROM local_settings WHERE key = ?1";
    const auto text = VILO_TRY(connection.query_value<std::string>(sql, key));
    if (!text) {
        return std::optional<T>();
    }
    return std::optional<T>(VILO_TRY(types::encoding::from_json_text<T>(*text)));
}

}  // namespace vilo::core::adm_settings::detail
