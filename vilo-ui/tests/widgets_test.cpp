// The small widgets: tone chips, status dots, code tags, workspace tiles and the prompt footer.
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/actions.h"
#include "vilo-ui/choice.h"
#include "vilo-ui/color.h"
#include "vilo-ui/dialogs.h"
#include "vilo-ui/key_hints.h"
#include "vilo-ui/theme.h"
#include "vilo-ui/toasts.h"
#include "vilo-ui/widgets.h"

namespace vilo::ui {
namespace {

struct Dismiss {
    static constexpr std::string_view name = "test::Dismiss";
};

class WidgetsLook : public test::LookTest {};

TEST_P(WidgetsLook, ChipsDotsTagsAndTilesTakeThePalettesColours) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    auto* chips = new QHBoxLayout;
    std::vector<ToneChip*> tone_chips;
    std::vector<StatusDot*> dots;
    const std::vector<std::pair<std::uint8_t, QString>> tones = {
        {0, "Paid"}, {1, "Overdue"}, {2, "Draft"}, {3, "Sent"}, {4, "Closed"}, {7, "Odd"}};
    for (const auto& [tone, label] : tones) {
        tone_chips.push_back(new ToneChip(tone, label));
        dots.push_back(new StatusDot(tone_from_byte(tone)));
        chips->addWidget(dots.back());
        chips->addWidget(tone_chips.back());
    }
    chips->addStretch();
    column->addLayout(chips);
    auto* tag = new MonoText("F2");
    auto* empty_tag = new MonoText("");
    auto* tiles = new QHBoxLayout;
    tiles->addWidget(tag);
    tiles->addWidget(empty_tag);
    std::vector<WorkspaceTile*> workspace_tiles;
    for (const auto& workspace : workspaces()) {
        workspace_tiles.push_back(new WorkspaceTile(workspace, 48));
        tiles->addWidget(workspace_tiles.back());
    }
    tiles->addStretch();
    column->addLayout(tiles);
    window.resize(720, 140);
    test::show_window(window);
    test::save_screenshot(window, shot("small-widgets"));
    const auto& palette = current_palette();

    for (std::size_t i = 0; i < tones.size(); ++i) {
        const auto tone = tone_from_byte(tones[i].first);
        auto* chip = tone_chips[i];
        EXPECT_EQ(chip->tone(), tone);
        EXPECT_EQ(test::pixel_at(*chip, 5, chip->height() / 2),
                  test::rgb(tone_of(palette, tone).background));
        EXPECT_EQ(test::pixel_at(*dots[i], 4, 4), test::rgb(dot_color(palette, tone)));
        EXPECT_EQ(chip->height(), chip->sizeHint().height());
    }
    // Neutral's dot is Success's green; Warning's is amber.
    EXPECT_EQ(test::pixel_at(*dots[4], 4, 4), test::rgb(palette.success));
    EXPECT_EQ(test::pixel_at(*dots[2], 4, 4), test::rgb(dark() ? 0xf0a040 : 0xc26a00));
    EXPECT_EQ(dots[0]->size(), QSize(8, 8));
    EXPECT_NEAR(tone_chip_font().pointSizeF() * 96 / 72, 12.0 * scale() / 100, 1e-9);
    EXPECT_EQ(tone_chip_font().weight(), QFont::Medium);

    EXPECT_EQ(test::pixel_at(*tag, tag->width() / 2, 0), test::rgb(palette.border_strong));
    EXPECT_GE(empty_tag->width(), 14);
    EXPECT_EQ(test::pixel_at(*empty_tag, empty_tag->width() / 2, 0),
              test::rgb(palette.border_strong));

    for (std::size_t i = 0; i < workspace_tiles.size(); ++i) {
        const auto& workspace = workspaces()[i];
        const auto expected = dark() ? mix_rgb(0x1b2321, workspace.accent, 18) : workspace.tint;
        EXPECT_EQ(workspace_tiles[i]->background(), expected);
        EXPECT_EQ(test::pixel_at(*workspace_tiles[i], 4, 24), test::rgb(expected));
    }
    // The point-of-sale tile: 19302C in dark appearance, its tint in light.
    EXPECT_EQ(workspace_tiles[0]->background(), dark() ? 0x19302cu : 0xddefeau);
}

TEST_P(WidgetsLook, SelectsFootersRowButtonsAndToastsTakeThePalettesColours) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    auto* focus = new QLineEdit;
    auto* select = choice_select({{"pcs", "Pieces"}, {"box", "Box of 12"}}, "box");
    auto* button = hardware_row_button(types::Id(77), "adm-hw-test", "adm-hw-test");
    auto* footer =
        new DialogFooter("pin-prompt-cancel", "pin-prompt-approve", "Cancel", "Approve", [] {});
    for (auto* widget : std::initializer_list<QWidget*>{focus, select, button, footer}) {
        column->addWidget(widget, 0, Qt::AlignTop);
    }
    column->addStretch();
    auto* toasts = new ToastLayer(&window);
    window.resize(520, 300);
    test::show_window(window);
    focus->setFocus();
    const int id = toasts->show_toast("Saved.");
    test::settle();
    test::save_screenshot(window, shot("select-footer-toast"));
    const auto& palette = current_palette();
    EXPECT_EQ(select->currentText(), "Box of 12");
    EXPECT_EQ(test::pixel_at(*select, 0, select->height() / 2), test::rgb(palette.border_strong));
    // The arrow lies inside the border, in text_muted.
    const auto image = select->grab().toImage();
    QColor arrow = test::rgb(palette.surface);
    for (int x = select->width() - 22; x < select->width() - 2; ++x) {
        for (int y = 2; y < select->height() - 2; ++y) {
            const auto c = image.pixelColor(x, y);
            if (std::abs(c.lightness() - test::rgb(palette.surface).lightness()) >
                std::abs(arrow.lightness() - test::rgb(palette.surface).lightness())) {
                arrow = c;
            }
        }
    }
    EXPECT_LE(std::abs(arrow.lightness() - test::rgb(palette.text_muted).lightness()), 24)
        << arrow.name().toStdString();
    EXPECT_EQ(test::pixel_at(*footer->confirm(), 6, 20), test::rgb(palette.accent));
    EXPECT_EQ(test::pixel_at(*footer->cancel(), 6, 20), test::rgb(palette.surface));
    EXPECT_EQ(button->text(), "Print test page");
    EXPECT_GE(button->width(), button->sizeHint().width());
    auto* toast = toasts->toast(id);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(test::window_pixel_at(*toast, 4, toast->height() / 2), test::rgb(palette.chrome));
    EXPECT_EQ(toast->palette().color(QPalette::WindowText).rgb(),
              test::rgb(palette.chrome_text).rgb());
    EXPECT_GE(toast->height(), toast->heightForWidth(toast->width()));
}

VILO_IN_EVERY_LOOK(WidgetsLook);

TEST(DialogFooter, CancelClosesTheTopmostDialogWithoutConfirming) {
    QWidget window;
    window.resize(500, 300);
    test::show_window(window);
    auto* stack = new DialogStack(&window, action_type<Dismiss>());
    int confirmed = 0;
    auto* dialog = new QDialog;
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(new QLineEdit);
    auto* footer = new DialogFooter("pin-prompt-cancel", "pin-prompt-approve", "Cancel", "Approve",
                                    [&confirmed] { ++confirmed; });
    column->addWidget(footer);
    stack->open(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    test::save_screenshot(*dialog, "dialog-footer");
    EXPECT_EQ(footer->cancel()->objectName(), "pin-prompt-cancel");
    EXPECT_EQ(footer->confirm()->objectName(), "pin-prompt-approve");
    EXPECT_EQ(footer->cancel()->height(), 40);
    EXPECT_EQ(footer->confirm()->height(), 40);
    EXPECT_TRUE(footer->confirm()->property("primary").toBool());
    // Packed to the right: the confirm button ends at the footer's end.
    EXPECT_EQ(footer->confirm()->geometry().right(), footer->width() - 1);
    EXPECT_EQ(footer->confirm()->x() - footer->cancel()->geometry().right() - 1, 8);
    QTest::mouseClick(footer->confirm(), Qt::LeftButton);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(stack->depth(), 1);
    QTest::mouseClick(footer->cancel(), Qt::LeftButton);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(stack->depth(), 0);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace vilo::ui
