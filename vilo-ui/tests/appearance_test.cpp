// Built widgets follow an appearance change without being built again: colours, text sizes
// and the sizes that depend on them.
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/chips.h"
#include "vilo-ui/page.h"
#include "vilo-ui/record_form.h"
#include "vilo-ui/table.h"
#include "vilo-ui/theme.h"
#include "vilo-ui/widgets.h"

namespace vilo::ui {
namespace {

TEST(Appearance, AChangeRestylesEveryBuiltWidget) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* chips = new ChipRow("cus-chip", {{"all", "All"}, {"owing", "Owing"}}, "owing",
                              [](const QString&) {});
    auto* chip = new ToneChip(Tone::Warning, "Draft");
    auto* form = new RecordForm;
    RecordFormState state;
    state.title = "Customer";
    state.tabs = {{"details", "Details"}};
    state.active_tab = "details";
    form->set_state(state);
    auto* dashboard = new Dashboard;
    dashboard->set_state({.title = "Overview",
                          .attention = {{"att-0", "A bill is overdue.", "Bills", Tone::Danger}}});
    auto* table = mount_table(new_table_rows("cus", {{"name", "Name", 200}}, "No customers"));
    table->set_rows({{types::Id(1), {{CellKind::Chip, 1, "Overdue"}}}}, 1);
    for (auto* widget : std::initializer_list<QWidget*>{chips, chip, form, dashboard, table}) {
        column->addWidget(widget);
    }
    window.resize(900, 900);
    test::show_window(window);
    test::settle();
    const auto row_height = table->view()->verticalHeader()->defaultSectionSize();

    apply_appearance(ThemeMode::Dark, 130, true);
    test::settle();
    test::save_screenshot(window, "appearance-change-dark-130");
    const auto& dark = dark_palette();
    auto* owing = chips->chip("owing");
    EXPECT_EQ(test::pixel_at(*owing, owing->width() / 2, 0), test::rgb(dark.accent));
    EXPECT_EQ(test::pixel_at(*owing, owing->width() / 2, 2), test::rgb(dark.accent_soft));
    EXPECT_NEAR(owing->font().pointSizeF() * 96 / 72, 16.9, 1e-5);
    EXPECT_EQ(owing->height(), owing->sizeHint().height());
    EXPECT_EQ(test::pixel_at(*chip, 5, chip->height() / 2),
              test::rgb(tone_of(dark, Tone::Warning).background));
    EXPECT_EQ(chip->height(), chip->sizeHint().height());
    auto* tab = form->tabs()[0];
    EXPECT_NEAR(tab->font().pointSizeF() * 96 / 72, 18.2, 1e-9);
    EXPECT_NEAR(form->header()->title()->font().pointSizeF() * 96 / 72, 22 * 1.3, 1e-9);
    EXPECT_EQ(form->header()->title()->palette().color(QPalette::WindowText).rgb(),
              test::rgb(dark.text).rgb());
    auto* row = dashboard->attention_rows()[0];
    EXPECT_GE(row->height(), 57.2);  // 44 with the touch layout, times 1.3
    EXPECT_EQ(test::pixel_at(*row->dot(), 4, 4), test::rgb(dark.danger));
    EXPECT_EQ(test::pixel_at(*table, table->width() / 2, 0), test::rgb(dark.border));
    EXPECT_GT(table->view()->verticalHeader()->defaultSectionSize(), row_height);
    const auto cell = table->view()->visualRect(table->model()->index(0, 0));
    EXPECT_EQ(
        table->view()->viewport()->grab().toImage().pixelColor(cell.left() + 16, cell.center().y()),
        test::rgb(tone_of(dark, Tone::Danger).background));

    test::reset_ui();
    test::settle();
    EXPECT_EQ(test::pixel_at(*owing, owing->width() / 2, 0), test::rgb(light_palette().accent));
    EXPECT_NEAR(tab->font().pointSizeF() * 96 / 72, 14, 1e-9);
    EXPECT_EQ(table->view()->verticalHeader()->defaultSectionSize(), row_height);
}

}  // namespace
}  // namespace vilo::ui
