// The point of sale's attention items for open shifts.
//
// A shift of this PC open up to 14 hours raises "pos-att-shift-open" (level 2); a shift of any
// PC open longer raises "pos-att-shift-long" (level 1), with the hours it has been open (0 for
// a shift opened in the future by a PC whose clock runs ahead).
#pragma once

#include <cstdint>
#include <expected>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"

namespace vilo::core::pos {

inline constexpr std::int64_t kLongShiftMs = 50'400'000;

std::expected<attention::Items, engine::CoreError> pos_shift_attention(
    store::Connection& connection, std::int64_t now_ms, const types::DeviceId& this_device);

// The source of the items above, in the point of sale's area.
void register_shift_attention(engine::ComponentRegistry& registry);

}  // namespace vilo::core::pos
