// The small widgets: tone chips, status dots, code tags, workspace tiles and the prompt footer.
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/actions.h"
#include "vilo-ui/color.h"
#include "vilo-ui/dialogs.h"
#include "vilo-ui/theme.h"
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
