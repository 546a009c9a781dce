// The system area's attention items that come from the operation log: operations forked by
// another PC, operations parked until this program knows their kind, and this PC's own
// operations a rebuild could not replay. The other system items are registered by the areas
// whose tables they count.
#pragma once

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::attention {

// Places of the system area's sources, in list order.
namespace system_rank {
inline constexpr std::uint32_t kTemporaryPin = 10;
inline constexpr std::uint32_t kDevicesNotSeen = 20;
inline constexpr std::uint32_t kForks = 30;
inline constexpr std::uint32_t kParked = 31;
inline constexpr std::uint32_t kInactiveRole = 32;
inline constexpr std::uint32_t kPermissionMismatch = 33;
inline constexpr std::uint32_t kDuplicateUsername = 34;
inline constexpr std::uint32_t kDuplicateDeviceCode = 35;
inline constexpr std::uint32_t kMessagesFailed = 36;
inline constexpr std::uint32_t kReplayFailed = 37;
inline constexpr std::uint32_t kNoOwner = 40;
inline constexpr std::uint32_t kClock = 50;
}  // namespace system_rank

// The probes "att-sys-fork", "att-sys-parked" and "att-sys-replay-failed".
void register_oplog_attention(engine::ComponentRegistry& registry);

}  // namespace vilo::core::attention
