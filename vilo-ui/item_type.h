// The item form's type choice: each offered item type under its translated label, with the
// stored name as the option's value.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QString>

namespace vilo::ui {

enum class ItemType : std::uint8_t { Stock, NonStock, Service, VariantParent };

struct ItemTypeOption {
    QString value;  // the name stored in items.item_type
    QString label;

    friend bool operator==(const ItemTypeOption&, const ItemTypeOption&) = default;
};

// "stock", "non_stock", "service", "variant_parent".
std::string_view item_type_name(ItemType type);

// The label is the message "inv-type-" + the stored name with "_" as "-".
ItemTypeOption item_type_option(ItemType type);

// What the item form offers: stock, non-stock and service, in that order. A variant parent is
// made by the variant editor, never chosen here.
std::vector<ItemTypeOption> item_form_type_options();

}  // namespace vilo::ui
