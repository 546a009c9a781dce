// This PC's own settings: the `local_settings` table, one JSON value per key.
//
// Local settings are never replicated (the clock guard's heartbeat, the greatest clock
// received from another PC, the backdated flag ...). A value is stored as its JSON text and
// read back as the caller's type; a stored text that does not read as that type is an
// error, never silently replaced by a default.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"

namespace vilo::core::engine {

// The value under `key` read as T (std::uint64_t, bool, std::uint16_t or std::string);
// absent when the key has no row. A value that does not read as T fails with `Encoding`
// carrying the JSON reader's message.
template <class T>
std::expected<std::optional<T>, CoreError> read_local_setting(store::Connection& connection,
                                                              std::string_view key);

// Stores the JSON text of `value` under `key`, replacing an earlier value.
template <class T>
std::expected<void, CoreError> write_local_setting(store::Connection& connection,
                                                   std::string_view key, const T& value);

}  // namespace vilo::core::engine
