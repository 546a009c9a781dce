#include "vilo-ui/actions.h"

#include <string>
#include <vector>

#include "vilo-types/fatal.h"

namespace vilo::ui {
namespace {

std::vector<const ActionType*>& registry() {
    static std::vector<const ActionType*> actions;
    return actions;
}

}  // namespace

void register_action(const ActionType& type) {
    if (is_registered(type) || find_action(type.name) != nullptr) {
        types::fatal("action registered twice: " + std::string(type.name));
    }
    registry().push_back(&type);
}

const ActionType* find_action(std::string_view name) {
    for (const auto* type : registry()) {
        if (type->name == name) {
            return type;
        }
    }
    return nullptr;
}

bool is_registered(const ActionType& type) {
    for (const auto* known : registry()) {
        if (known == &type) {
            return true;
        }
    }
    return false;
}

std::span<const ActionType* const> registered_actions() {
    return registry();
}

}  // namespace vilo::ui
