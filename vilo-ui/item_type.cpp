#include "vilo-ui/item_type.h"

#include <string>

#include "vilo-ui/strings.h"

namespace vilo::ui {

std::string_view item_type_name(ItemType type) {
    switch (type) {
        case ItemType::Stock:
            return "stock";
        case ItemType::NonStock:
            return "non_stock";
        case ItemType::Service:
            return "service";
        case ItemType::VariantParent:
            return "variant_parent";
    }
    return "stock";
}

ItemTypeOption item_type_option(ItemType type) {
    const auto name = item_type_name(type);
    std::string key = "inv-type-";
    for (const char c : name) {
        key += c == '_' ? '-' : c;
    }
    return {to_qstring(name), ui_text(key)};
}

std::vector<ItemTypeOption> item_form_type_options() {
    return {item_type_option(ItemType::Stock), item_type_option(ItemType::NonStock),
            item_type_option(ItemType::Service)};
}

}  // namespace vilo::ui
