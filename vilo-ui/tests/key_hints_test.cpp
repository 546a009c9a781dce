// The status bar's key hints and the hardware list's row buttons.
#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/key_hints.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

TEST(KeyHints, ShowTheWorkspaceKeysOnlyForTheWorkspacesGiven) {
    struct Case {
        std::vector<QString> workspaces;
        QString line;
    };
    const std::vector<Case> cases = {
        {{"pos", "sales", "purchasing"},
         QString::fromUtf8(
             "F1 Help \u00B7 F2 Sale \u00B7 F3 Search \u00B7 F4 Quote \u00B7 F7 Receive")},
        {{"sales"}, QString::fromUtf8("F1 Help \u00B7 F3 Search \u00B7 F4 Quote")},
        {{}, QString::fromUtf8("F1 Help \u00B7 F3 Search")},
        {{"inventory"}, QString::fromUtf8("F1 Help \u00B7 F3 Search")},
        {{"POS", " sales"}, QString::fromUtf8("F1 Help \u00B7 F3 Search")},
        {{"purchasing", "pos"},
         QString::fromUtf8("F1 Help \u00B7 F2 Sale \u00B7 F3 Search \u00B7 F7 Receive")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(status_key_hints(c.workspaces), c.line);
    }
}

TEST(KeyHints, RowButtonsAreNamedByTheRecordAndRetranslated) {
    const auto first = types::Id(0x0123456789abcdefULL);
    const auto second = types::Id(0x0123456789abcdf0ULL);
    QWidget list;
    auto* a = hardware_row_button(first, "adm-hw-test", "adm-hw-test", &list);
    auto* b = hardware_row_button(second, "adm-hw-test", "adm-hw-test", &list);
    auto* drawer = hardware_row_button(first, "adm-hw-drawer", "adm-hw-drawer-test", &list);
    EXPECT_EQ(a->objectName(), "adm-hw-test-" + to_qstring(first.text()));
    EXPECT_NE(a->objectName(), b->objectName());
    EXPECT_EQ(a->text(), "Print test page");
    EXPECT_EQ(drawer->objectName(), "adm-hw-drawer-" + to_qstring(first.text()));
    EXPECT_EQ(drawer->text(), "Test open");
    ASSERT_TRUE(set_ui_language("en-XA"));
    EXPECT_EQ(drawer->text(), ui_text("adm-hw-drawer-test"));
    EXPECT_NE(drawer->text(), "Test open");
    test::reset_ui();
    EXPECT_EQ(drawer->text(), "Test open");
}

}  // namespace
}  // namespace vilo::ui
