// Drafts and tab state: this PC's unsaved forms and workspace tabs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_test_support.h"
#include "vilo-core/local/drafts.h"

namespace vilo::core::local {
namespace {

using core::testing::make_shop_pc;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;

const types::Id kPcWide{};  // the all-zero user of PC-wide drafts

TEST(LocalDrafts, SaveReplacesLoadAndListNewestFirst) {
    TestPc pc = make_shop_pc(1, 1000);
    auto& c = pc.connection;
    ASSERT_TRUE(save_draft(c, tid(1), "sales", "invoice", "invoice_form", R"({"a":1})", 100));
    ASSERT_TRUE(save_draft(c, tid(1), "pos", "bill", "pos_bill", R"({"b":2})", 300));
    ASSERT_TRUE(save_draft(c, tid(1), "sales", "invoice", "invoice_form2", R"({"a":3})", 50));
    ASSERT_TRUE(save_draft(c, kPcWide, "pos", "bill", "pos_bill", R"({"z":0})", 900));
    ASSERT_TRUE(save_draft(c, tid(2), "pos", "bill", "pos_bill", "{}", 200));

    // The second save of a key keeps one row with its values, even with an older time.
    EXPECT_EQ(list_drafts(c, tid(1)).value(),
              (std::vector<DraftSummary>{{"pos", "bill", "pos_bill", 300},
                                         {"sales", "invoice", "invoice_form2", 50}}));
    EXPECT_EQ(load_draft(c, tid(1), "sales", "invoice").value(), R"({"a":3})");
    EXPECT_EQ(load_draft(c, kPcWide, "pos", "bill").value(), R"({"z":0})");
    EXPECT_EQ(load_draft(c, tid(1), "sales", "quote").value(), std::nullopt);
    // PC-wide drafts belong to no user.
    EXPECT_TRUE(list_drafts(c, tid(3)).value().empty());
    EXPECT_EQ(list_drafts(c, kPcWide).value().size(), 1u);
}

TEST(LocalDrafts, TabStateReplacesTheUsersRowsAllOrNothing) {
    TestPc pc = make_shop_pc(1, 1000);
    auto& c = pc.connection;
    const auto tabs = [&](const types::Id& user) {
        return rows_of(c,
                       "SELECT workspace, ordinal, menu_item, state_json, is_active FROM "
                       "tab_state WHERE user_id = x'" +
                           types::hex_encode(user.bytes()) + "' ORDER BY ordinal");
    };
    const std::vector<WorkspaceTabState> first = {{"pos", 0, "billing", "{}", true},
                                                  {"sales", 1, "invoices", R"({"f":1})", false}};
    ASSERT_TRUE(save_tab_state(c, tid(1), first));
    ASSERT_TRUE(save_tab_state(c, tid(2), {{"inv", 0, "items", "{}", true}}));
    EXPECT_EQ(tabs(tid(1)),
              (std::vector<std::string>{"pos|0|billing|{}|1", "sales|1|invoices|{\"f\":1}|0"}));

    // Two entries for one workspace: refused, and the user keeps the rows saved before.
    const std::vector<WorkspaceTabState> clash = {{"acc", 0, "journal", "{}", true},
                                                  {"acc", 1, "ledger", "{}", false}};
    auto refused = save_tab_state(c, tid(1), clash);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().is<engine::CoreError::Sqlite>());
    EXPECT_EQ(tabs(tid(1)),
              (std::vector<std::string>{"pos|0|billing|{}|1", "sales|1|invoices|{\"f\":1}|0"}));

    // An empty list leaves the user without rows; the other user's stay.
    ASSERT_TRUE(save_tab_state(c, tid(1), {}));
    EXPECT_TRUE(tabs(tid(1)).empty());
    EXPECT_EQ(tabs(tid(2)), (std::vector<std::string>{"inv|0|items|{}|1"}));
}

}  // namespace
}  // namespace vilo::core::local
