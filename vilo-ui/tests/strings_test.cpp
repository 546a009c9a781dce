// The UI's texts: lookups through `Strings` and a language change reaching built widgets.
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/strings.h"

namespace vilo::ui {
namespace {

class UiText : public ::testing::Test {
  protected:
    void TearDown() override { test::reset_ui(); }
};

TEST_F(UiText, LooksUpInTheCurrentLanguage) {
    EXPECT_EQ(ui_text("form-save"), "Save");
    EXPECT_EQ(ui_text("no-such-id"), "no-such-id");
    EXPECT_EQ(ui_text_args("cat-att-expiring", {{"days", 0}, {"number", "C-7"}, {"count", 1}}),
              "Catalogue C-7 ends today. It was sent to 1 customer.");
    EXPECT_TRUE(set_ui_language("en-XA"));
    EXPECT_EQ(ui_text("form-save"), QString::fromUtf8("[\u0160\u00E1v\u00E9]"));
    EXPECT_FALSE(set_ui_language("de"));
    EXPECT_EQ(ui_text("form-save"), QString::fromUtf8("[\u0160\u00E1v\u00E9]"));
    EXPECT_EQ(ui_text("no-such-id"), "no-such-id");
}

// A label that takes its text from the catalogue and takes it again when the language changes.
class SaveLabel : public QLabel {
  public:
    using QLabel::QLabel;
    int changes = 0;

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            setText(ui_text("form-save"));
        }
        QLabel::changeEvent(event);
    }
};

TEST_F(UiText, ALanguageChangeReachesBuiltWidgets) {
    QWidget window;
    auto* inner = new QWidget(&window);
    auto* label = new SaveLabel(ui_text("form-save"), inner);
    (new QVBoxLayout(&window))->addWidget(inner);
    window.show();
    EXPECT_EQ(label->text(), "Save");

    EXPECT_FALSE(set_ui_language("fr"));
    EXPECT_EQ(label->changes, 0);

    ASSERT_TRUE(set_ui_language("en-XA"));
    EXPECT_EQ(label->changes, 1);
    EXPECT_EQ(label->text(), QString::fromUtf8("[\u0160\u00E1v\u00E9]"));
    test::save_screenshot(window, "strings-language-change-en-XA");

    ASSERT_TRUE(set_ui_language("en"));
    EXPECT_EQ(label->text(), "Save");
}

}  // namespace
}  // namespace vilo::ui
