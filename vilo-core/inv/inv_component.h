// The inventory component's registration: its migrations, kinds and projections, in the
// order that is part of the database format.
#pragma once

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::inv {

// Steps "inv" 1 to 8; `inv.unit.created` and the units projection; the category and brand
// kinds and their projection; the item kinds and the items projection; the batch kinds and
// their projection; the unit and barcode kinds and their projection; the label reset; the bulk
// price change kind and its projection; `inv.import.completed` and its projection; the stock
// take reset.
void register_inv_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::inv
