// The plain value types of the business settings, instantiated with the JSON codec.

#include "vilo-core/adm_settings/setting_json.h"

#include "vilo-types/encoding/codec.h"

namespace vilo::core::adm_settings {

VILO_SETTING_JSON_INSTANCES()

}  // namespace vilo::core::adm_settings
