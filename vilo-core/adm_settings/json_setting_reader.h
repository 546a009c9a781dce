// The reader behind the business settings: one JSON text per key, and a key without a row
// reads as absent. It pulls in the JSON codec.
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

// A stored text that does not decode as T is an `Encoding` error, never a silent default.
template <class T>
std::expected<std::optional<T>, engine::CoreError> read_json_setting(store::Connection& connection,
                                                                     std::string_view key) {
    const auto text = VILO_TRY(
        connection.query_value<std::string>("SELECT value_json FROM settings WHERE key = ?1", key));
    if (!text) {
        return std::optional<T>();
    }
    return std::optional<T>(VILO_TRY(types::encoding::from_json_text<T>(*text)));
}

}  // namespace vilo::core::adm_settings::detail
