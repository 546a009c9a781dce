// Typed reads of the settings table.

#include "vilo-core/adm_settings/setting_json.h"

#include "vilo-core/adm_settings/json_setting_reader.h"

namespace vilo::core::adm_settings {

template <class T>
std::expected<std::optional<T>, engine::CoreError> read_setting_json(store::Connection& connection,
                                                                     std::string_view key) {
    return detail::read_json_setting<T>(connection, key);
}

template std::expected<std::optional<std::string>, engine::CoreError>
read_setting_json<std::string>(store::Connection&, std::string_view);
template std::expected<std::optional<bool>, engine::CoreError> read_setting_json<bool>(
    store::Connection&, std::string_view);
template std::expected<std::optional<std::uint16_t>, engine::CoreError>
read_setting_json<std::uint16_t>(store::Connection&, std::string_view);
template std::expected<std::optional<std::uint32_t>, engine::CoreError>
read_setting_json<std::uint32_t>(store::Connection&, std::string_view);
template std::expected<std::optional<std::uint64_t>, engine::CoreError>
read_setting_json<std::uint64_t>(store::Connection&, std::string_view);
template std::expected<std::optional<std::int64_t>, engine::CoreError>
read_setting_json<std::int64_t>(store::Connection&, std::string_view);

std::expected<std::int64_t, engine::CoreError> read_setting_i64_or(store::Connection& connection,
                                                                   std::string_view key,
                                                                   std::int64_t fallback) {
    return VILO_TRY(read_setting_json<std::int64_t>(connection, key)).value_or(fallback);
}

}  // namespace vilo::core::adm_settings
