// The item form's type choice: the three types a user may pick, valued by the names the item
// record stores and labelled in the catalogue's words.
#include <QComboBox>

#include <gtest/gtest.h>

#include "vilo-app/common/item_type_options.h"
#include "vilo-ui/tests/ui_test_support.h"

namespace vilo::app::common {
namespace {

TEST(ItemTypes, TheFormOffersStockNonStockAndServiceUnderTheirLabels) {
    const std::vector<ItemTypeOption> expected = {
        {"stock", "Stock item"}, {"non_stock", "Non-stock item"}, {"service", "Service"}};
    EXPECT_EQ(item_form_type_options(), expected);
    EXPECT_EQ(item_type_option(core::inv::ItemType::VariantParent),
              (ItemTypeOption{"variant_parent", "Variant parent"}));
    // Every offered value reads back as the type it was made from.
    for (const auto type : {core::inv::ItemType::Stock, core::inv::ItemType::NonStock,
                            core::inv::ItemType::Service}) {
        EXPECT_EQ(core::inv::item_type_from_text(item_type_option(type).value.toStdString()), type);
    }
    QComboBox select;
    for (const auto& option : item_form_type_options()) {
        select.addItem(option.label, option.value);
    }
    ASSERT_EQ(select.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(select.itemText(i), expected[static_cast<std::size_t>(i)].label);
        EXPECT_EQ(select.itemData(i).toString(), expected[static_cast<std::size_t>(i)].value);
    }
}

}  // namespace
}  // namespace vilo::app::common
