// The point-of-sale registration, in the order of the database format.

#include "vilo-core/pos/pos_component.h"

#include "vilo-core/pos/pos_schema.h"
#include "vilo-core/pos/shift_attention.h"
#include "vilo-core/pos/shift_projection.h"

namespace vilo::core::pos {

void register_pos_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(pos_migrations());
    // The quick buttons' kinds come first, when they come.
    register_shift_kinds(registry);
    register_shift_attention(registry);
}

}  // namespace vilo::core::pos
