// Reading one replicated business setting as a typed value.
//
// Settings are kept as JSON text per key in `settings`. A key without a row reads as
// absent (never looked up among this PC's own settings); a stored value that does not decode
// as the asked type is an `Encoding` error carrying the JSON reader's message, never a silent
// default. A record type is read through its record module's JSON calls.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/json_setting.h"
#include "vilo-store/connection.h"

namespace vilo::core::adm_settings {

// Choice and text keys read as text, flag keys as bool, the auto-lock minutes as
// std::uint16_t and every other integer key as std::int64_t.
template <class T>
std::expected<std::optional<T>, engine::CoreError> read_setting_json(store::Connection& connection,
                                                                     std::string_view key) {
    return engine::detail::read_json_setting<T>(
        connection, "SELECT value_json FROM settings WHERE key = ?1", key);
}

// The plain value types are instantiated once, with the JSON codec, in setting_json.cpp
// (`EXTERN` is `extern` here, empty there).
#define VILO_SETTING_JSON_INSTANCE(EXTERN, T)                                                \
    EXTERN template std::expected<std::optional<T>, engine::CoreError> read_setting_json<T>( \
        store::Connection&, std::string_view);
#define VILO_SETTING_JSON_INSTANCES(EXTERN)           \
    VILO_SETTING_JSON_INSTANCE(EXTERN, std::string)   \
    VILO_SETTING_JSON_INSTANCE(EXTERN, bool)          \
    VILO_SETTING_JSON_INSTANCE(EXTERN, std::int64_t)  \
    VILO_SETTING_JSON_INSTANCE(EXTERN, std::uint16_t) \
    VILO_SETTING_JSON_INSTANCE(EXTERN, std::uint32_t) \
    VILO_SETTING_JSON_INSTANCE(EXTERN, std::uint64_t)
VILO_SETTING_JSON_INSTANCES(extern)

// The integer under `key`, or `fallback` when the key has no row.
std::expected<std::int64_t, engine::CoreError> read_setting_i64_or(store::Connection& connection,
                                                                   std::string_view key,
                                                                   std::int64_t fallback);

}  // namespace vilo::core::adm_settings
