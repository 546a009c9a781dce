// Chip rows and selects: ids, sizes, colours in every look, clicks reaching a live owner only,
// and the exact value matching of selects.
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/chips.h"
#include "vilo-ui/choice.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

// A view that owns a chip row and stores the clicked key, as screens do.
class FilterView : public QWidget {
  public:
    std::vector<QString> clicks;
};

struct ChipWindow {
    QWidget window;
    FilterView* view = new FilterView;
    ChipRow* row = nullptr;

    ChipWindow(const QString& prefix, const QString& selected, std::vector<ChipEntry> entries) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(16, 16, 16, 16);
        // The screen's own field holds the focus, as it would.
        column->addWidget(new QLineEdit(&window));
        row = chip_row<FilterView>(
            prefix, selected, std::move(entries), view,
            [](FilterView& owner, const QString& key) { owner.clicks.push_back(key); });
        column->addWidget(row);
        column->addStretch();
        window.resize(420, 80);
        test::show_window(window);
    }
    ~ChipWindow() { delete view; }
};

class ChipRows : public test::LookTest {};

TEST_P(ChipRows, DrawTheSelectedChipInTheAccentAndTheOthersInTheBorderColour) {
    ChipWindow chips("pur-sup-chip", "owed", {{"all", "All suppliers"}, {"owed", "Owed money"}});
    const auto& palette = current_palette();
    test::save_screenshot(chips.window, shot("chip-row"));

    auto* all = chips.window.findChild<Chip*>("pur-sup-chip-all");
    auto* owed = chips.window.findChild<Chip*>("pur-sup-chip-owed");
    ASSERT_NE(all, nullptr);
    ASSERT_NE(owed, nullptr);
    EXPECT_FALSE(all->selected());
    EXPECT_TRUE(owed->selected());
    // Left to right in entry order, 8 px apart, each with its whole text.
    EXPECT_EQ(owed->x() - (all->x() + all->width()), 8);
    EXPECT_GE(all->width(), all->sizeHint().width());
    // The text grows with the scale (computed in single precision); padding and border do not.
    const double px = static_cast<float>(scale()) * 13.0f / 100.0f;
    EXPECT_NEAR(owed->font().pointSizeF() * 96 / 72, px, 1e-9);
    EXPECT_EQ(owed->font().weight(), QFont::DemiBold);
    EXPECT_EQ(all->font().weight(), QFont::Normal);
    const QFontMetricsF metrics(owed->font());
    EXPECT_EQ(owed->height(), static_cast<int>(std::ceil(metrics.height())) + 12);

    // Border on the top edge's middle, fill just inside it; the plain chip shows the window
    // behind it.
    EXPECT_EQ(test::pixel_at(*owed, owed->width() / 2, 0), test::rgb(palette.accent));
    EXPECT_EQ(test::pixel_at(*owed, owed->width() / 2, 2), test::rgb(palette.accent_soft));
    EXPECT_EQ(test::pixel_at(*all, all->width() / 2, 0), test::rgb(palette.border));
    EXPECT_EQ(test::window_pixel_at(*all, all->width() / 2, 2), test::rgb(palette.background));
    // The ends are round: the corner pixel is the window, not the chip.
    EXPECT_EQ(test::window_pixel_at(*owed, 0, 0), test::rgb(palette.background));
}

VILO_IN_EVERY_LOOK(ChipRows);

TEST(ChipRow, NamesEachChipPrefixDashKey) {
    struct Case {
        QString prefix;
        QString key;
        QString name;
    };
    const std::vector<Case> cases = {
        {"pur-sup-chip", "owed", "pur-sup-chip-owed"},
        {"adm-audit-chip", "voids", "adm-audit-chip-voids"},
    };
    for (const auto& c : cases) {
        ChipRow row(c.prefix, {{c.key, "label"}}, {}, [](const QString&) {});
        ASSERT_NE(row.chip(c.key), nullptr);
        EXPECT_EQ(row.chip(c.key)->objectName(), c.name);
        EXPECT_EQ(row.chip(c.key)->text(), "label");
    }
    ChipRow empty("x", {}, {}, [](const QString&) {});
    EXPECT_TRUE(empty.findChildren<Chip*>().isEmpty());
}

TEST(ChipRow, TextSizeFollowsTheScaleInSinglePrecision) {
    const std::vector<std::pair<int, double>> cases = {{100, 13}, {115, 14.95}, {130, 16.9}};
    for (const auto& [percent, px] : cases) {
        apply_appearance(ThemeMode::Light, percent, false);
        ChipRow row("c", {{"a", "A"}}, "a", [](const QString&) {});
        EXPECT_NEAR(row.chip("a")->text_px(), px, 1e-5) << percent;
        EXPECT_NEAR(row.chip("a")->font().pointSizeF() * 96 / 72, row.chip("a")->text_px(), 1e-9);
    }
    test::reset_ui();
}

TEST(ChipRow, SelectsOnlyAKeyEqualByteForByte) {
    for (const QString selected : {"Voids", "voids ", " voids", "", "none"}) {
        ChipRow row("adm-audit-chip", {{"all", "All"}, {"voids", "Voids"}}, selected,
                    [](const QString&) {});
        EXPECT_FALSE(row.chip("all")->selected()) << selected.toStdString();
        EXPECT_FALSE(row.chip("voids")->selected()) << selected.toStdString();
    }
    ChipRow row("adm-audit-chip", {{"all", "All"}, {"voids", "Voids"}}, "voids",
                [](const QString&) {});
    EXPECT_TRUE(row.chip("voids")->selected());
    row.set_selected("all");
    EXPECT_TRUE(row.chip("all")->selected());
    EXPECT_FALSE(row.chip("voids")->selected());
    EXPECT_EQ(row.chip("voids")->font().weight(), QFont::Normal);
}

TEST(ChipRow, AClickReachesTheOwnerAlsoForTheSelectedChipAndNothingOnceTheOwnerIsGone) {
    ChipWindow chips("pur-sup-chip", "owed", {{"all", "All"}, {"owed", "Owed"}});
    auto* owed = chips.row->chip("owed");
    QTest::mouseClick(owed, Qt::LeftButton);
    QTest::mouseClick(owed, Qt::LeftButton);
    QTest::mouseClick(chips.row->chip("all"), Qt::LeftButton);
    EXPECT_EQ(chips.view->clicks, (std::vector<QString>{"owed", "owed", "all"}));
    // The row never changes its own selection.
    EXPECT_TRUE(owed->selected());

    delete chips.view;
    chips.view = nullptr;
    // Nothing is called and nothing breaks.
    QTest::mouseClick(chips.row->chip("all"), Qt::LeftButton);
    EXPECT_TRUE(owed->selected());
}

TEST(ChipRow, NewEntriesKeepTheSelectionByKey) {
    ChipRow row("moves-type", {{"in", "In"}, {"out", "Out"}}, "out", [](const QString&) {});
    row.set_entries({{"all", "All"}, {"out", "Out"}, {"adj", "Adjustments"}});
    EXPECT_EQ(row.chip("in"), nullptr);
    EXPECT_TRUE(row.chip("out")->selected());
    EXPECT_FALSE(row.chip("all")->selected());
}

TEST(ChoiceSelect, ChoosesTheFirstOptionWithExactlyTheInitialValue) {
    struct Case {
        std::vector<Opt> options;
        std::optional<QString> initial;
        int index;
    };
    const std::vector<Opt> units = {{"pcs", "Pieces"}, {"box", "Box"}, {"box", "Carton"}};
    const std::vector<Case> cases = {
        {units, "box", 1},   {units, "pcs", 0},
        {units, "Box", -1},  {units, " box", -1},
        {units, "box ", -1}, {units, {}, -1},
        {{}, "box", -1},     {{{"", "Not imported"}, {"name", "Name"}}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial.value_or("<none>").toStdString());
        std::unique_ptr<ChoiceSelect> select(choice_select(c.options, c.initial));
        EXPECT_EQ(select->currentIndex(), c.index);
        if (c.index < 0) {
            EXPECT_EQ(select->value(), std::nullopt);
        } else {
            EXPECT_EQ(select->value(), c.options[static_cast<std::size_t>(c.index)].value);
            EXPECT_EQ(select->currentText(), c.options[static_cast<std::size_t>(c.index)].label);
        }
    }
}

TEST(ChoiceSelect, SetsValuesAndReplacesOptions) {
    std::unique_ptr<ChoiceSelect> select(
        choice_select({{"a", "Apple"}, {"b", "Banana"}, {"b", "Blueberry"}}, std::nullopt));
    select->set_value("b");
    EXPECT_EQ(select->currentText(), "Banana");
    select->set_value("c");
    EXPECT_EQ(select->value(), std::nullopt);
    select->set_value("a");
    // New options keep a value they still hold, at its new place.
    select->set_choices({{"z", "Zucchini"}, {"a", "Avocado"}});
    EXPECT_EQ(select->value(), "a");
    EXPECT_EQ(select->currentText(), "Avocado");
    select->set_choices({{"z", "Zucchini"}});
    EXPECT_EQ(select->value(), std::nullopt);
}

TEST(ChoiceSelect, TypingSearchesTheLabelsAndTextThatNamesNoOptionGivesWay) {
    QWidget window;
    auto* select = choice_select({{"pcs", "Pieces"}, {"box", "Box of 12"}, {"kg", "Kilogram"}},
                                 "pcs", &window);
    auto* other = new QLineEdit(&window);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(select);
    column->addWidget(other);
    test::show_window(window);
    select->setFocus();
    select->lineEdit()->selectAll();
    QTest::keyClicks(select->lineEdit(), "of 1");
    auto* completer = select->completer();
    ASSERT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), "Box of 12");
    // Picking the match from the list chooses its option.
    ASSERT_TRUE(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(select->value(), "box");
    // Leaving with text that names no option puts the chosen label back.
    select->lineEdit()->selectAll();
    QTest::keyClicks(select->lineEdit(), "nothing like it");
    EXPECT_FALSE(completer->popup()->isVisible());
    // The offscreen platform leaves no window active once a popup has been shown.
    test::show_window(window);
    other->setFocus();
    EXPECT_EQ(select->value(), "box");
    EXPECT_EQ(select->currentText(), "Box of 12");
    // Typing an option's exact label chooses it.
    select->setFocus();
    select->lineEdit()->selectAll();
    QTest::keyClicks(select->lineEdit(), "Kilogram");
    completer->popup()->hide();
    test::show_window(window);
    other->setFocus();
    EXPECT_EQ(select->value(), "kg");
}

}  // namespace
}  // namespace vilo::ui
