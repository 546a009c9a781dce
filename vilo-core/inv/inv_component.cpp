// The inventory component's registration.
#include "vilo-core/inv/inv_component.h"

#include <memory>

#include "vilo-core/inv/category_events.h"
#include "vilo-core/inv/inv_schema.h"
#include "vilo-core/inv/item_events.h"
#include "vilo-core/inv/price_change_events.h"
#include "vilo-core/inv/stock_side.h"
#include "vilo-core/inv/units.h"

namespace vilo::core::inv {

void register_inv_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(inv_migrations());
    registry.register_op_kind(kUnitCreatedOp);
    registry.add_projection(std::make_shared<UnitProjection>());
    register_category_kinds(registry);
    register_item_kinds(registry);
    registry.register_op_kind(kBatchCreatedOp);
    registry.register_op_kind(kBatchMovedOp);
    registry.add_projection(std::make_shared<BatchesProjection>());
    register_item_unit_kinds(registry);
    registry.add_projection(std::make_shared<LabelsProjection>());
    register_price_change_kinds(registry);
    registry.register_op_kind(kImportCompletedOp);
    registry.add_projection(std::make_shared<ImportProjection>());
    registry.add_projection(std::make_shared<StockTakesProjection>());
}

}  // namespace vilo::core::inv
