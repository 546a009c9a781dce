// Attention items of open shifts.

#include "vilo-core/pos/shift_attention.h"

#include <memory>
#include <string>
#include <utility>

#include "vilo-core/attention/attention_registry.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/hlc.h"
#include "vilo-types/try.h"

namespace vilo::core::pos {

namespace {

constexpr std::int64_t kHourMs = 3'600'000;

struct OpenShift {
    std::string number;
    types::DeviceId device_id;
    types::Hlc opened;
    std::string cashier;
};

class ShiftAttentionSource final : public attention::AttentionSource {
  public:
    explicit ShiftAttentionSource(types::DeviceId this_device) : this_device_(this_device) {}
    std::string_view area() const override { return "pos"; }
    std::expected<attention::Items, engine::CoreError> collect(store::Connection& connection,
                                                               std::int64_t now) const override {
        return pos_shift_attention(connection, now, this_device_);
    }

  private:
    types::DeviceId this_device_;
};

}  // namespace

std::expected<attention::Items, engine::CoreError> pos_shift_attention(
    store::Connection& connection, std::int64_t now_ms, const types::DeviceId& this_device) {
    const auto open = VILO_TRY(store::read_rows<engine::CoreError>(
        connection,
        "SELECT s.number, s.device_id, s.opened_hlc, COALESCE(u.display_name, '')\n"
        "FROM pos_shifts s LEFT JOIN users u ON u.id = s.opened_by\n"
        "WHERE s.status = 'open' ORDER BY s.opened_hlc",
        [](const store::Statement& row) -> std::expected<OpenShift, engine::CoreError> {
            return OpenShift{VILO_TRY(row.column_value<std::string>(0)),
                             VILO_TRY(row.column_value<types::DeviceId>(1)),
                             VILO_TRY(row.column_value<types::Hlc>(2)),
                             VILO_TRY(row.column_value<std::string>(3))};
        }));
    attention::Items items;
    for (const OpenShift& shift : open) {
        const auto opened_ms = static_cast<std::int64_t>(shift.opened.wall_ms);
        const std::int64_t elapsed = opened_ms > now_ms ? 0 : now_ms - opened_ms;
        const bool long_open = elapsed > kLongShiftMs;
        if (!long_open && shift.device_id != this_device) {
            continue;
        }
        items.push_back(
            attention::AttentionItem{{{"number", shift.number},
                                      {"hours", std::to_string(elapsed / kHourMs)},
                                      {"cashier", shift.cashier}},
                                     "vilo://pos/shift",
                                     std::nullopt,
                                     "pos",
                                     long_open ? "pos-att-shift-long" : "pos-att-shift-open",
                                     static_cast<std::uint8_t>(long_open ? 1 : 2)});
    }
    return items;
}

void register_shift_attention(engine::ComponentRegistry& registry) {
    attention::register_attention_source(
        registry, attention::SourceRegistration{"pos",
                                                10,
                                                {"pos_shifts", "users"},
                                                [](const attention::SourceContext& context)
                                                    -> std::unique_ptr<attention::AttentionSource> {
                                                    return std::make_unique<ShiftAttentionSource>(
                                                        context.this_device);
                                                }});
}

}  // namespace vilo::core::pos
