#include "vilo-app/common/item_type_options.h"

#include <string>

#include "vilo-ui/strings.h"

namespace vilo::app::common {

ItemTypeOption item_type_option(core::inv::ItemType type) {
    const auto name = core::inv::item_type_text(type);
    std::string key = "inv-type-";
    for (const char c : name) {
        key += c == '_' ? '-' : c;
    }
    return {ui::to_qstring(name), ui::ui_text(key)};
}

std::vector<ItemTypeOption> item_form_type_options() {
    using core::inv::ItemType;
    return {item_type_option(ItemType::Stock), item_type_option(ItemType::NonStock),
            item_type_option(ItemType::Service)};
}

}  // namespace vilo::app::common
