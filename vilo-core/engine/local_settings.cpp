// This PC's own settings.

#include "vilo-core/engine/local_settings.h"

#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::engine {

template <class T>
std::expected<std::optional<T>, CoreError> read_local_setting(store::Connection& connection,
                                                              std::string_view key) {
    const auto text = VILO_TRY(connection.query_value<std::string>(
        "SELECT value_json FROM local_settings WHERE key = ?1", key));
    if (!text) {
        return std::optional<T>();
    }
    return std::optional<T>(VILO_TRY(types::encoding::from_json_text<T>(*text)));
}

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

#define VILO_LOCAL_SETTING_TYPE(T)                                                                \
    template std::expected<std::optional<T>, CoreError> read_local_setting<T>(store::Connection&, \
                                                                              std::string_view);  \
    template std::expected<void, CoreError> write_local_setting<T>(store::Connection&,            \
                                                                   std::string_view, const T&);

VILO_LOCAL_SETTING_TYPE(std::uint64_t)
VILO_LOCAL_SETTING_TYPE(std::uint16_t)
VILO_LOCAL_SETTING_TYPE(bool)
VILO_LOCAL_SETTING_TYPE(std::string)

#undef VILO_LOCAL_SETTING_TYPE

}  // namespace vilo::core::engine
