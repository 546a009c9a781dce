// The bulk price change operation and its projection.
//
// Applying a change records its history (`price_changes`, `price_change_lines`) once: a change
// already recorded changes nothing again. Prices move under their own clocks, so a change that
// arrives after a newer edit of the same price keeps its history and leaves the newer price:
// an item's own price through `items_lww`, a unit's price through its `price_hlc`. Label i of
// the payload is queued for line i. Nothing is written until every line's item, and every unit
// line's unit row, is on this PC: until then the operation waits for the missing "item:" or
// "item_unit:" key.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"

namespace vilo::core::inv {

// Permission "inv.price_change.apply", schema 1, audited.
extern const engine::OpKind kPriceChangeAppliedOp;

class PriceChangeProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Empties the history; prices and labels are rebuilt with their own tables.
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The kind, then its projection.
void register_price_change_kinds(engine::ComponentRegistry& registry);

}  // namespace vilo::core::inv
