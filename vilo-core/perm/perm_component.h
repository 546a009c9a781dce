// Registration of the permissions component: its migration steps "perm" 1 to 4.
#pragma once

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::perm {

void register_perm_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::perm
