// The plain value types of this PC's settings, instantiated with the JSON codec.

#include "vilo-core/engine/local_settings.h"

#include "vilo-types/encoding/codec.h"

namespace vilo::core::engine {

VILO_LOCAL_SETTING_INSTANCES()

}  // namespace vilo::core::engine
