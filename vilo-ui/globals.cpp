#include "vilo-ui/globals.h"

#include <string>
#include <unordered_map>

#include "vilo-types/fatal.h"

namespace vilo::ui::detail {
namespace {

std::unordered_map<std::type_index, std::shared_ptr<void>>& registry() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> globals;
    return globals;
}

}  // namespace

void* find_global(std::type_index type) {
    const auto found = registry().find(type);
    return found == registry().end() ? nullptr : found->second.get();
}

void store_global(std::type_index type, std::shared_ptr<void> value) {
    registry()[type] = std::move(value);
}

void missing_global(std::string_view name) {
    types::fatal("UI global read before it was installed: " + std::string(name));
}

}  // namespace vilo::ui::detail
