// The message channels that segments, campaigns and report schedules name.
//
// Written in JSON with lower-case names ("email", "sms", "whatsapp"); a name in any other
// case is refused.
#pragma once

#include <cstdint>

#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

enum class ChannelKind : std::uint32_t { Email, Sms, Whatsapp };
VILO_ENUM_NAMES(ChannelKind, "email", "sms", "whatsapp")

}  // namespace vilo::core::records
