// List tables: the sort cycle from header clicks, the check-box column, ticked rows kept by id,
// page loading asked once per offset, the cell kinds and the empty state, in every look.
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/table.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

types::Id id_of(int n) {
    return types::Id(static_cast<types::Uint128>(n) + 1000);
}

std::vector<TableRow> numbered_rows(int from, int count) {
    std::vector<TableRow> rows;
    for (int n = from; n < from + count; ++n) {
        rows.push_back({id_of(n), {{CellKind::Text, 0, QString("row %1").arg(n)}}});
    }
    return rows;
}

using SortCall = std::pair<QString, SortDirection>;

struct TableWindow {
    QWidget window;
    RowsTable* table = nullptr;
    std::vector<SortCall> sorts;
    std::vector<std::size_t> load_requests;
    std::vector<IdSet> selection_changes;

    // Callbacks that record into this fixture are added unless `plain`.
    TableWindow(Rows rows, bool with_callbacks = true, QSize size = {640, 400}) {
        if (with_callbacks) {
            rows.on_sort = [this](const QString& key, SortDirection direction) {
                sorts.emplace_back(key, direction);
            };
            rows.on_load_more = [this](std::size_t loaded) { load_requests.push_back(loaded); };
            rows.on_selection_change = [this](const IdSet& ids) {
                selection_changes.push_back(ids);
            };
        }
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(12, 12, 12, 12);
        table = mount_table(std::move(rows));
        column->addWidget(table);
        window.resize(size);
        test::show_window(window);
    }

    QTableView* view() const { return table->view(); }

    void click_header(int column) {
        auto* header = view()->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    void click_cell(int row, int column) {
        const auto rect = view()->visualRect(table->model()->index(row, column));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    std::vector<SortMarker> markers() const {
        std::vector<SortMarker> all;
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            all.push_back(table->model()->marker(c));
        }
        return all;
    }
};

std::vector<ColumnDef> abc_columns() {
    return {{"a", "Alpha", 120, SortDirection::Unsorted, false, true},
            {"b", "Beta", 120, SortDirection::Unsorted, false, true},
            {"c", "Gamma", 120, SortDirection::Unsorted, false, false}};
}

TEST(Table, HeaderClicksStepTheSortMarkerAndAskTheScreen) {
    using enum SortDirection;
    using M = SortMarker;
    TableWindow t(new_table_rows("docs", abc_columns(), "No documents"));
    t.table->set_rows(numbered_rows(0, 3), 3);
    EXPECT_EQ(t.view()->objectName(), "docs");
    EXPECT_TRUE(t.table->model()->sortable());

    struct Step {
        int column;
        std::optional<SortCall> call;  // the one call the click makes, if any
        std::vector<M> markers;
    };
    const std::vector<Step> steps = {
        {0, SortCall{"a", Descending}, {M::Descending, M::Default, M::None}},
        {0, SortCall{"a", Ascending}, {M::Ascending, M::Default, M::None}},
        {0, SortCall{"a", Unsorted}, {M::Default, M::Default, M::None}},
        {0, SortCall{"a", Descending}, {M::Descending, M::Default, M::None}},
        // B resets A without a call for A.
        {1, SortCall{"b", Descending}, {M::Default, M::Descending, M::None}},
        // A column that cannot be sorted changes nothing.
        {2, std::nullopt, {M::Default, M::Descending, M::None}},
    };
    for (const auto& step : steps) {
        const auto before = t.sorts.size();
        t.click_header(step.column);
        ASSERT_EQ(t.sorts.size(), before + (step.call ? 1 : 0));
        if (step.call) {
            EXPECT_EQ(t.sorts.back(), *step.call);
        }
        EXPECT_EQ(t.markers(), step.markers);
    }
    // The rows keep their order: reordering is the screen's.
    EXPECT_EQ(t.table->model()->index(0, 0).data().toString(), "row 0");
}

TEST(Table, TheCheckBoxColumnComesFirstAndNeverSorts) {
    auto rows = new_table_rows("adjs", abc_columns(), "No adjustments");
    rows.selectable = true;
    TableWindow t(std::move(rows));
    t.table->set_rows(numbered_rows(0, 2), 2);
    auto* model = t.table->model();
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->column_key(0), "sel");
    EXPECT_EQ(model->column_key(1), "a");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "");
    EXPECT_EQ(t.view()->columnWidth(0), 40);
    EXPECT_EQ(t.view()->columnWidth(1), 120);
    EXPECT_EQ(model->marker(0), SortMarker::None);

    t.click_header(0);
    EXPECT_TRUE(t.sorts.empty());
    t.click_header(1);
    EXPECT_EQ(t.sorts, (std::vector<SortCall>{{"a", SortDirection::Descending}}));
    // The first data cell is the model's first column.
    EXPECT_EQ(model->index(1, 1).data().toString(), "row 1");
}

TEST(Table, AnInitialDirectionShowsAndContinuesTheCycle) {
    auto columns = abc_columns();
    columns[2].initial_sort = SortDirection::Descending;  // not marked sortable: made so
    TableWindow t(new_table_rows("items", columns, "No items"));
    EXPECT_EQ(t.table->model()->marker(2), SortMarker::Descending);
    for (int i = 0; i < 3; ++i) {
        t.click_header(2);
    }
    EXPECT_EQ(t.sorts, (std::vector<SortCall>{{"c", SortDirection::Ascending},
                                              {"c", SortDirection::Unsorted},
                                              {"c", SortDirection::Descending}}));
}

TEST(Table, WithoutACallbackTheMarkersStepAndTheRowsStay) {
    TableWindow t(new_table_rows("moves", abc_columns(), "None"), false);
    t.table->set_rows(numbered_rows(0, 3), 3);
    t.click_header(1);
    EXPECT_EQ(t.table->model()->marker(1), SortMarker::Descending);
    EXPECT_EQ(t.table->model()->index(0, 0).data().toString(), "row 0");
    // Without callback or sortable column the header does not react at all.
    auto plain = abc_columns();
    for (auto& column : plain) {
        column.sortable = false;
    }
    TableWindow still(new_table_rows("still", plain, "None"), false);
    EXPECT_FALSE(still.table->model()->sortable());
    EXPECT_FALSE(still.view()->horizontalHeader()->sectionsClickable());
}

TEST(Table, TickingARowTwiceCallsTwiceAndLeavesTheSelectionAsItWas) {
    auto rows = new_table_rows("pays", abc_columns(), "None");
    rows.selectable = true;
    TableWindow t(std::move(rows));
    t.table->set_rows(numbered_rows(0, 3), 3);
    t.click_cell(1, 0);
    EXPECT_EQ(t.table->selected(), IdSet{id_of(1)});
    EXPECT_EQ(t.table->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    t.click_cell(1, 0);
    EXPECT_TRUE(t.table->selected().empty());
    ASSERT_EQ(t.selection_changes.size(), 2u);
    EXPECT_EQ(t.selection_changes[0], IdSet{id_of(1)});
    EXPECT_TRUE(t.selection_changes[1].empty());

    // Ticks are kept by id: a reload keeps those still there and drops the rest silently.
    t.click_cell(0, 0);
    t.click_cell(2, 0);
    const auto calls = t.selection_changes.size();
    t.table->set_rows(numbered_rows(1, 4), 4);  // rows 1..4: row 0 is gone
    EXPECT_EQ(t.table->selected(), IdSet{id_of(2)});
    EXPECT_EQ(t.table->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(t.selection_changes.size(), calls);
    t.table->clear_selection();
    EXPECT_TRUE(t.table->selected().empty());
    EXPECT_EQ(t.selection_changes.size(), calls);
}

TEST(Table, TheSelectedRowStaysSelectedByIdAcrossReloads) {
    TableWindow t(new_table_rows("rc", abc_columns(), "None"));
    t.table->set_rows(numbered_rows(0, 5), 5);
    t.click_cell(3, 1);
    EXPECT_EQ(t.table->current_id(), id_of(3));
    // The same record now sits at row 1.
    t.table->set_rows(numbered_rows(2, 5), 5);
    EXPECT_EQ(t.table->current_id(), id_of(3));
    EXPECT_EQ(t.view()->selectionModel()->selectedRows().front().row(), 1);
    t.table->set_rows(numbered_rows(10, 2), 2);
    EXPECT_EQ(t.table->current_id(), std::nullopt);
}

// Sizes the view so that exactly `rows` rows show, then draws it.
void show_rows(TableWindow& t, int rows) {
    auto* view = t.view();
    const int row_height = view->verticalHeader()->defaultSectionSize();
    view->setFixedHeight(view->horizontalHeader()->height() + rows * row_height);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->viewport()->height(), rows * row_height);
}

void draw(TableWindow& t) {
    t.view()->viewport()->repaint();
    QCoreApplication::processEvents();
}

TEST(Table, AsksOncePerOffsetForTheNextPageWhenARowNearTheEndIsDrawn) {
    TableWindow t(new_table_rows("cus", abc_columns(), "None"));
    t.table->set_rows(numbered_rows(0, 50), 120);
    show_rows(t, 10);
    auto* model = t.table->model();
    // Rows 20 to 29 drawn: 29 is below 50 - 20.
    t.view()->scrollTo(model->index(29, 0), QAbstractItemView::PositionAtBottom);
    draw(t);
    EXPECT_EQ(t.view()->rowAt(0), 20);
    EXPECT_EQ(t.view()->rowAt(t.view()->viewport()->height() - 1), 29);
    EXPECT_TRUE(t.load_requests.empty());
    t.view()->scrollTo(model->index(30, 0), QAbstractItemView::PositionAtBottom);
    draw(t);
    EXPECT_EQ(t.load_requests, std::vector<std::size_t>{50});
    draw(t);
    t.view()->scrollToBottom();
    draw(t);
    EXPECT_EQ(t.load_requests, std::vector<std::size_t>{50});

    // A page for another offset is ignored; the page at 50 is taken, once.
    EXPECT_FALSE(t.table->append_rows(40, numbered_rows(40, 50), 120));
    EXPECT_TRUE(t.table->append_rows(50, numbered_rows(50, 50), 120));
    EXPECT_FALSE(t.table->append_rows(50, numbered_rows(50, 50), 120));
    EXPECT_EQ(t.table->model()->loaded(), 100u);
    EXPECT_EQ(t.table->model()->row_of(id_of(99)), 99);
    t.view()->scrollToBottom();
    draw(t);
    EXPECT_EQ(t.load_requests, (std::vector<std::size_t>{50, 100}));
    EXPECT_TRUE(t.table->append_rows(100, numbered_rows(100, 20), 120));
    t.view()->scrollToBottom();
    draw(t);
    EXPECT_EQ(t.load_requests, (std::vector<std::size_t>{50, 100}));
}

TEST(Table, NothingIsAskedWhenEveryRowIsLoaded) {
    struct Case {
        int loaded;
        std::uint64_t total;
        std::size_t asks;
    };
    // With fewer than 20 loaded any drawn row asks.
    const std::vector<Case> cases = {{50, 50, 0}, {10, 11, 1}, {10, 10, 0}};
    for (const auto& c : cases) {
        TableWindow t(new_table_rows("sup", abc_columns(), "None"));
        t.table->set_rows(numbered_rows(0, c.loaded), c.total);
        draw(t);
        EXPECT_EQ(t.load_requests.size(), c.asks) << c.loaded << " of " << c.total;
    }
}

// The drawn pixel farthest from the background inside `rect` of the view: the colour of the
// text drawn there.
QColor ink(QTableView* view, const QRect& rect, const QColor& background) {
    const auto image = view->viewport()->grab().toImage();
    QColor best = background;
    int best_distance = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const auto c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - background.red()) +
                          std::abs(c.green() - background.green()) +
                          std::abs(c.blue() - background.blue());
            if (d > best_distance) {
                best_distance = d;
                best = c;
            }
        }
    }
    return best;
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

class TableLook : public test::LookTest {};

TEST_P(TableLook, DrawsEachCellByItsKind) {
    std::vector<ColumnDef> columns = {
        {"number", "Number", 150, SortDirection::Descending, false, true},
        {"status", "Status", 130},
        {"note", "Note", 200},
        {"qty", "Qty", 100, SortDirection::Unsorted, true, false},
    };
    auto rows = new_table_rows("adjs", columns, "No adjustments");
    rows.selectable = true;
    TableWindow t(std::move(rows), true, {720, 320});
    std::vector<TableRow> data;
    const std::vector<std::pair<std::uint8_t, QString>> chips = {
        {0, "Posted"}, {1, "Void"}, {2, "Draft"}, {3, "Sent"}, {7, "Odd"}};
    for (std::size_t i = 0; i < chips.size(); ++i) {
        data.push_back({id_of(static_cast<int>(i)),
                        {{CellKind::Strong, 1, QString("ADJ-%1").arg(100 + i)},
                         {CellKind::Chip, chips[i].first, chips[i].second},
                         {CellKind::Muted, 0, "Counted again"},
                         {CellKind::Mono, 0, QString::number(12 * (i + 1))}}});
    }
    t.table->set_rows(std::move(data), 5);
    t.click_cell(1, 0);
    t.click_cell(2, 2);
    test::save_screenshot(t.window, shot("table"));
    const auto& palette = current_palette();
    auto* model = t.table->model();

    // The chip of tone 7 is drawn Neutral; its pill starts at the cell's padding.
    const auto chip_rect = t.view()->visualRect(model->index(4, 2));
    const auto chip_pixel = t.view()->viewport()->grab().toImage().pixelColor(
        chip_rect.left() + 12 + 4, chip_rect.center().y());
    EXPECT_EQ(chip_pixel, test::rgb(tone_of(palette, Tone::Neutral).background));
    const auto warn_rect = t.view()->visualRect(model->index(2, 2));
    EXPECT_EQ(t.view()->viewport()->grab().toImage().pixelColor(warn_rect.left() + 16,
                                                                warn_rect.center().y()),
              test::rgb(tone_of(palette, Tone::Warning).background));
    // Muted text in text_muted, plain in text; the strong cell is monospace at weight 600.
    const auto surface = test::rgb(palette.surface);
    const auto muted = ink(t.view(), t.view()->visualRect(model->index(0, 3)), surface);
    EXPECT_LT(distance(muted, test::rgb(palette.text_muted)),
              distance(muted, test::rgb(palette.text)));
    const auto mono = ink(t.view(), t.view()->visualRect(model->index(0, 4)), surface);
    EXPECT_LT(distance(mono, test::rgb(palette.text)),
              distance(mono, test::rgb(palette.text_muted)));
    // The quantity column is right-aligned, header and cells.
    EXPECT_EQ(model->index(0, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(model->headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    // The selected row is drawn in accent-soft; the ticked row shows its tick.
    EXPECT_EQ(t.table->selected(), IdSet{id_of(1)});
    const auto selected_rect = t.view()->visualRect(model->index(2, 3));
    EXPECT_EQ(t.view()->viewport()->grab().toImage().pixelColor(selected_rect.right() - 2,
                                                                selected_rect.top() + 3),
              test::rgb(palette.accent_soft));
}

TEST_P(TableLook, AnEmptyListShowsOnlyItsTextCentredInTextMuted) {
    TableWindow t(new_table_rows("adjs", abc_columns(), ui_text("inv-adj-empty")), true,
                  {600, 300});
    auto* empty = t.window.findChild<QLabel*>("adjs-empty");
    ASSERT_NE(empty, nullptr);
    test::save_screenshot(t.window, shot("table-empty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(t.view()->isVisible());
    EXPECT_EQ(test::window_pixel_at(*empty, 3, 3), test::rgb(current_palette().surface));
    EXPECT_EQ(empty->text(), ui_text("inv-adj-empty"));
    EXPECT_EQ(empty->alignment(), Qt::AlignCenter);
    EXPECT_EQ(empty->palette().color(QPalette::WindowText).rgb(),
              test::rgb(current_palette().text_muted).rgb());
    // It fills the table inside its 1 px border.
    const QRect inside = t.table->rect().adjusted(1, 1, -1, -1);
    EXPECT_EQ(QRect(empty->mapTo(t.table, QPoint(0, 0)), empty->size()), inside);
    t.table->set_rows(numbered_rows(0, 1), 1);
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(t.view()->isVisible());
}

VILO_IN_EVERY_LOOK(TableLook);

TEST(Table, NewColumnsReplaceTheOldAndTheirMarkers) {
    TableWindow t(new_table_rows("report", abc_columns(), "None"));
    t.click_header(0);
    t.table->set_columns({{"x", "X", 90, SortDirection::Ascending}});
    EXPECT_EQ(t.table->model()->columnCount(), 1);
    EXPECT_EQ(t.table->model()->marker(0), SortMarker::Ascending);
    EXPECT_EQ(t.view()->columnWidth(0), 90);
    EXPECT_EQ(t.table->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "X");
}

}  // namespace
}  // namespace vilo::ui
