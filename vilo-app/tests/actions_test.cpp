// The 40 actions: names, order, identity, building from any input, and the registry.
#include <set>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "vilo-app/common/actions.h"

namespace vilo::app::common {
namespace {

TEST(Actions, FortyNamesInRegistrationOrderEachOnce) {
    const std::vector<std::string_view> types = {
        "CloseTab",         "Save",        "Dismiss",      "GoReturns",    "Post",
        "NextTab",          "PrevTab",     "GoHome",       "Lock",         "NewRecord",
        "QtyDown",          "RemoveLine",  "BillDiscount", "PayEnter",     "CustomerSearch",
        "SplitPayment",     "ReprintLast", "QtyUp",        "TogglePrint",  "PostDoc",
        "ExportExcel",      "DrillBack",   "ShowHelp",     "OpenSelected", "AddSearchLine",
        "FocusDiscount",    "SendDoc",     "LogActivity",  "NewFollowup",  "NewEnquiry",
        "PublishCatalogue", "ImportOrder", "ReceiveStock", "CashPayment",  "Discount",
        "OpenPalette",      "NewSale",     "FocusSearch",  "NewQuotation", "HoldBill",
    };
    const auto records = action_records();
    ASSERT_EQ(records.size(), 40u);
    std::set<const ui::ActionType*> identities;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, "vilo::" + std::string(types[i]));
        EXPECT_EQ(records[i].type->name, records[i].name);
        identities.insert(records[i].type);
    }
    EXPECT_EQ(identities.size(), 40u);

    register_actions();
    register_actions();  // once only: a second call changes nothing
    const auto known = ui::registered_actions();
    ASSERT_GE(known.size(), 40u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(known[i], records[i].type);
        EXPECT_EQ(ui::find_action(records[i].name), records[i].type);
    }
}

TEST(Actions, AreBuiltFromTheirNameWhateverTheInput) {
    const std::vector<nlohmann::json> inputs = {nullptr,
                                                nlohmann::json::object({{"qty", 3}, {"note", "x"}}),
                                                42, "text", nlohmann::json::array({1, 2})};
    for (const auto& record : action_records()) {
        for (const auto& input : inputs) {
            const auto built = build_action(record.name, input);
            ASSERT_TRUE(built.has_value()) << record.name;
            EXPECT_EQ(&built->type(), record.type);
            EXPECT_EQ(built->name(), record.name);
        }
    }
    EXPECT_EQ(build_action("vilo::Nothing", nullptr), std::nullopt);
    EXPECT_EQ(build_action("Save", nullptr), std::nullopt);
    EXPECT_EQ(*build_action("vilo::Save", 7), ui::action<Save>());
}

TEST(Actions, AreEqualOnlyToThemselves) {
    EXPECT_EQ(ui::action<Save>(), ui::action<Save>());
    EXPECT_FALSE(ui::action<CloseTab>() == ui::action<Dismiss>());
    const auto records = action_records();
    for (const auto& a : records) {
        for (const auto& b : records) {
            EXPECT_EQ(a.build(nullptr) == b.build(nullptr), &a == &b) << a.name << " " << b.name;
        }
    }
}

}  // namespace
}  // namespace vilo::app::common
