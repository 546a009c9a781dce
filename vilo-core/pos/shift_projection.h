// The shift projection: the four shift-side operations of the till (opened, cash moved,
// closed, drawer opened), registered with the projection that applies them.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/projection.h"

namespace vilo::core::pos {

class ShiftProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Empties the four shift tables; money accounts, movements and number series are left to
    // their own components.
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The four kinds, then the projection.
void register_shift_kinds(engine::ComponentRegistry& registry);

}  // namespace vilo::core::pos
