// The item form's type choice: each offered item type under its translated label, with the
// name the item record stores as the option's value. The names come from the inventory core,
// so the form and the stored items can never disagree on them.
#pragma once

#include <vector>

#include <QString>

#include "vilo-core/inv/item_record.h"

namespace vilo::app::common {

struct ItemTypeOption {
    QString value;  // the name stored in items.item_type
    QString label;

    friend bool operator==(const ItemTypeOption&, const ItemTypeOption&) = default;
};

// The label is the message "inv-type-" + the stored name with "_" as "-".
ItemTypeOption item_type_option(core::inv::ItemType type);

// What the item form offers: stock, non-stock and service, in that order. A variant parent is
// made by the variant editor, never chosen here.
std::vector<ItemTypeOption> item_form_type_options();

}  // namespace vilo::app::common
