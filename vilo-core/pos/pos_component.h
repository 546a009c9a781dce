// The point-of-sale component of the component list: its migration steps, then each group of
// its operation kinds with the projection that applies them. The shift group is here; the
// quick buttons, sales, held bills, returns and reprints take their places as they come.
#pragma once

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::pos {

void register_pos_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::pos
