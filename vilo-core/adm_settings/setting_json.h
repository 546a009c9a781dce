// Reading one replicated business setting as a typed value.
//
// Settings are kept as JSON text per key in `settings`. A key without a row reads as
// absent; a stored value that does not decode as the asked type is an `Encoding` error
// carrying the JSON reader's message, never a silent default.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"

namespace vilo::core::adm_settings {

// T is one of std::string, bool, std::uint16_t, std::uint32_t, std::uint64_t, std::int64_t.
// Choice and text keys read as text, flag keys as bool, the auto-lock minutes as
// std::uint16_t and every other integer key as std::int64_t.
template <class T>
std::expected<std::optional<T>, engine::CoreError> read_setting_json(store::Connection& connection,
                                                                     std::string_view key);

extern template std::expected<std::optional<std::string>, engine::CoreError>
read_setting_json<std::string>(store::Connection&, std::string_view);
extern template std::expected<std::optional<bool>, engine::CoreError> read_setting_json<bool>(
    store::Connection&, std::string_view);
extern template std::expected<std::optional<std::uint16_t>, engine::CoreError>
read_setting_json<std::uint16_t>(store::Connection&, std::string_view);
extern template std::expected<std::optional<std::uint32_t>, engine::CoreError>
read_setting_json<std::uint32_t>(store::Connection&, std::string_view);
extern template std::expected<std::optional<std::uint64_t>, engine::CoreError>
read_setting_json<std::uint64_t>(store::Connection&, std::string_view);
extern template std::expected<std::optional<std::int64_t>, engine::CoreError>
read_setting_json<std::int64_t>(store::Connection&, std::string_view);

// The integer under `key`, or `fallback` when the key has no row.
std::expected<std::int64_t, engine::CoreError> read_setting_i64_or(store::Connection& connection,
                                                                   std::string_view key,
                                                                   std::int64_t fallback);

}  // namespace vilo::core::adm_settings
