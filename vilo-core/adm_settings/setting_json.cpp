// The plain value types of the business settings, instantiated with the JSON codec.

#include "vilo-core/adm_settings/setting_json.h"

#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_settings {

VILO_SETTING_JSON_INSTANCES()

std::expected<std::int64_t, engine::CoreError> read_setting_i64_or(store::Connection& connection,
                                                                   std::string_view key,
                                                                   std::int64_t fallback) {
    return VILO_TRY(read_setting_json<std::int64_t>(connection, key)).value_or(fallback);
}

}  // namespace vilo::core::adm_settings
