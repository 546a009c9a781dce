// The warning about PCs of the business that have not been heard from for a week or more.
//
// A PC that stays away keeps its changes to itself and misses everyone else's; the item names
// it, says for how many whole days, and leads to its page. Only active PCs other than this one
// count, and only once one of their operations has arrived here.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "vilo-core/attention/attention_item.h"
#include "vilo-core/engine/component_registry.h"
#include "vilo-types/device_id.h"

namespace vilo::core::rep {

inline constexpr std::int64_t kDeviceUnseenMs = 604'800'000;

// Registers the source below among the system items.
void register_rep_attention(engine::ComponentRegistry& registry);

class DevicesNotSeenSource final : public attention::AttentionSource {
  public:
    explicit DevicesNotSeenSource(const types::DeviceId& this_device) : this_device_(this_device) {}

    std::string_view area() const override { return attention::kAreaAdmin; }
    std::expected<attention::Items, engine::CoreError> collect(store::Connection& connection,
                                                               std::int64_t now) const override;

  private:
    types::DeviceId this_device_;
};

}  // namespace vilo::core::rep
