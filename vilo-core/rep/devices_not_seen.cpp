// The devices-not-seen attention source.

#include "vilo-core/rep/devices_not_seen.h"

#include "vilo-core/attention/attention_registry.h"
#include "vilo-core/attention/system_attention.h"

#include "vilo-core/sys/devices.h"
#include "vilo-types/try.h"

namespace vilo::core::rep {

std::expected<attention::Items, engine::CoreError> DevicesNotSeenSource::collect(
    store::Connection& connection, std::int64_t now) const {
    const auto devices = VILO_TRY(sys::list_devices(connection));
    attention::Items items;
    for (const auto& device : devices) {
        if (device.status != "active" || device.device_id == this_device_ || !device.last_op_hlc) {
            continue;
        }
        const auto last = static_cast<std::int64_t>(device.last_op_hlc->wall_ms);
        if (last > now || now - last < kDeviceUnseenMs) {
            continue;
        }
        const std::int64_t days = (now - last) / 86'400'000;
        items.push_back(
            attention::AttentionItem{{{"device", device.name}, {"n", std::to_string(days)}},
                                     "vilo://adm/devices/" + device.device_id.text(),
                                     std::nullopt,
                                     std::string(attention::kAreaAdmin),
                                     "adm-att-device-unseen",
                                     1});
    }
    return items;
}

void register_rep_attention(engine::ComponentRegistry& registry) {
    attention::register_attention_source(
        registry, attention::SourceRegistration{attention::kAreaAdmin,
                                                attention::system_rank::kDevicesNotSeen,
                                                {"devices"},
                                                [](const attention::SourceContext& context)
                                                    -> std::unique_ptr<attention::AttentionSource> {
                                                    return std::make_unique<DevicesNotSeenSource>(
                                                        context.this_device);
                                                }});
}

}  // namespace vilo::core::rep
