// This PC's own settings: the `local_settings` table, one JSON value per key.
//
// Local settings are never replicated (the clock guard's heartbeat, the greatest clock
// received from another PC, the backdated flag, this PC's admission ...). A value is stored
// as its compact JSON text and read back as the caller's type; a stored text that does not
// read as that type is an error, never silently replaced by a default. A record type is read
// and written through its record module's JSON calls.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/json_setting.h"
#include "vilo-store/connection.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::core::engine {

// The value under `key` read as T; absent when the key has no row. A value that does not read
// as T fails with `Encoding` carrying the JSON reader's message.
template <class T>
std::expected<std::optional<T>, CoreError> read_local_setting(store::Connection& connection,
                                                              std::string_view key) {
    return detail::read_json_setting<T>(
        connection, "SELECT value_json FROM local_settings WHERE key = ?1", key);
}

// Stores the compact JSON text of `value` under `key`, replacing an earlier value.
template <class T>
std::expected<void, CoreError> write_local_setting(store::Connection& connection,
                                                   std::string_view key, const T& value) {
    const std::string text = VILO_TRY(types::encoding::to_json_text(value));
    VILO_TRY(
        connection.execute("INSERT INTO local_settings(key, value_json) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value_json = excluded.value_json",
                           key, text));
    return {};
}

// The plain value types are instantiated once, with the JSON codec, in local_settings.cpp
// (`EXTERN` is `extern` here, empty there).
#define VILO_LOCAL_SETTING_INSTANCE(EXTERN, T)                                        \
    EXTERN template std::expected<std::optional<T>, CoreError> read_local_setting<T>( \
        store::Connection&, std::string_view);                                        \
    EXTERN template std::expected<void, CoreError> write_local_setting<T>(            \
        store::Connection&, std::string_view, const T&);
#define VILO_LOCAL_SETTING_INSTANCES(EXTERN)           \
    VILO_LOCAL_SETTING_INSTANCE(EXTERN, std::uint64_t) \
    VILO_LOCAL_SETTING_INSTANCE(EXTERN, std::uint16_t) \
    VILO_LOCAL_SETTING_INSTANCE(EXTERN, bool)          \
    VILO_LOCAL_SETTING_INSTANCE(EXTERN, std::string)
VILO_LOCAL_SETTING_INSTANCES(extern)

}  // namespace vilo::core::engine
