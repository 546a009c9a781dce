// A small form drawn with the component theme, light and dark: the colours, sizes and texts on
// screen are the theme's, and a screenshot of each is kept.
#include <QComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/component_theme.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

QColor rgb(std::uint32_t value) {
    return QColor::fromRgb(static_cast<QRgb>(value));
}

struct Panel {
    QWidget window;
    QLabel* title = nullptr;
    QLineEdit* name = nullptr;
    QComboBox* theme = nullptr;
    QPushButton* save = nullptr;
    QPushButton* cancel = nullptr;
    QLabel* chip = nullptr;

    Panel() {
        window.resize(560, 300);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        title = new QLabel(ui_text("appearance-title"), &window);
        auto title_font = font_at_px(global_font_family(), scaled_text_px(22));
        title_font.setWeight(QFont::DemiBold);
        title->setFont(title_font);
        column->addWidget(title);
        name = new QLineEdit(&window);
        name->setPlaceholderText(ui_text_args("list-search", {{"what", "items"}}));
        column->addWidget(name);
        theme = new QComboBox(&window);
        for (const auto* mode : {"light", "dark", "system"}) {
            theme->addItem(ui_text(std::string("theme-") + mode), mode);
        }
        column->addWidget(theme);
        const auto tone = tone_colors(Tone::Danger);
        chip = new QLabel(ui_text("form-inactive"), &window);
        chip->setStyleSheet(
            QString("background: %1; color: %2; border-radius: 8px; padding: 2px 8px;")
                .arg(rgb(tone.background).name(), rgb(tone.text).name()));
        chip->setFont(font_at_px(global_font_family(), scaled_text_px(12)));
        column->addWidget(chip, 0, Qt::AlignLeft);
        auto* buttons = new QHBoxLayout;
        cancel = new QPushButton(ui_text("form-cancel"), &window);
        save = new QPushButton(ui_text("form-save"), &window);
        save->setProperty("primary", true);
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        column->addStretch();
        column->addLayout(buttons);
        window.show();
    }

    static QString global_font_family() { return QStringLiteral("IBM Plex Sans"); }
};

class ThemedPanel : public ::testing::TestWithParam<bool> {
  protected:
    void TearDown() override { test::reset_ui(); }
};

TEST_P(ThemedPanel, DrawsInThePalettesColoursAndSizes) {
    const bool dark = GetParam();
    apply_appearance(dark ? ThemeMode::Dark : ThemeMode::Light, 115, false);
    const auto& palette = current_palette();
    Panel panel;
    test::save_screenshot(panel.window, dark ? "panel-dark" : "panel-light");

    EXPECT_EQ(test::pixel_at(panel.window, 4, 4), rgb(palette.background));
    // The primary button is filled with the accent beside its text, the plain one with the
    // surface; both have their texts.
    EXPECT_EQ(panel.save->text(), "Save");
    EXPECT_EQ(panel.cancel->text(), "Cancel");
    EXPECT_EQ(test::pixel_at(*panel.save, 6, panel.save->height() / 2), rgb(palette.accent));
    EXPECT_EQ(test::pixel_at(*panel.cancel, 6, panel.cancel->height() / 2), rgb(palette.surface));
    // Inputs are framed in the strong border, the focused one in the link colour.
    ASSERT_TRUE(panel.name->hasFocus());
    EXPECT_EQ(test::pixel_at(*panel.name, 0, panel.name->height() / 2), rgb(palette.link));
    EXPECT_EQ(test::pixel_at(*panel.name, 6, panel.name->height() / 2), rgb(palette.surface));
    EXPECT_EQ(test::pixel_at(*panel.theme, 0, panel.theme->height() / 2),
              rgb(palette.border_strong));
    const auto tone = tone_colors(Tone::Danger);
    EXPECT_EQ(test::pixel_at(*panel.chip, 3, panel.chip->height() / 2), rgb(tone.background));
    // Text sizes follow the scale, fractions included: 22 px and 12 px at 115 %.
    EXPECT_NEAR(panel.title->font().pointSizeF() * 96 / 72, 25.3, 1e-9);
    EXPECT_NEAR(panel.chip->font().pointSizeF() * 96 / 72, 13.8, 1e-9);
    EXPECT_EQ(QFontInfo(panel.name->font()).family(), "IBM Plex Sans");
    EXPECT_EQ(panel.title->text(), "Appearance & language");
    EXPECT_EQ(panel.theme->currentText(), "Light");
    EXPECT_EQ(panel.name->placeholderText(), QString::fromUtf8("Search items\u2026"));
    // Nothing is cut off: every widget is given at least the size it asks for.
    for (auto* widget : std::initializer_list<QWidget*>{panel.title, panel.name, panel.theme,
                                                        panel.save, panel.cancel, panel.chip}) {
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << widget->metaObject()->className();
        EXPECT_GE(widget->height(), widget->minimumSizeHint().height());
    }
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ThemedPanel, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace vilo::ui
