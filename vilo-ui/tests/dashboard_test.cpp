// Page headers, dashboards, panels and empty states: contents, the wrapping KPI row, attention
// rows and their clicks, sizes in every look.
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/page.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

struct DashboardWindow {
    QWidget window;
    Dashboard* dashboard = new Dashboard;
    std::vector<int> clicks;

    explicit DashboardWindow(QSize size = {1100, 640}) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(dashboard);
        window.resize(size);
        test::show_window(window);
    }

    DashboardState purchasing() {
        DashboardState s;
        s.eyebrow = "Purchasing";
        s.title = "Purchasing overview";
        s.subtitle = "March 2025";
        s.kpis = {{"kpi-purchases", "Purchases this month", "LKR 1,245,300.00", "12 bills"},
                  {"kpi-grn", "Goods received this month", "38", "From 9 suppliers"},
                  {"kpi-owed", "Owed to suppliers", "LKR 312,000.00", "4 bills overdue"},
                  {"kpi-reorder", "Items to reorder", "17", "At or below their minimum"}};
        s.attention = {
            {"att-0", "3 supplier bills are overdue.", "Bills", Tone::Danger},
            {"att-1", "17 items are at or below their reorder level.", "Reorder", Tone::Warning},
            {"att-2", "A purchase order waits for approval.", "Orders", Tone::Info}};
        s.recent = {"GRN-0042 received from Lanka Foods", "Bill B-118 posted"};
        s.on_attention = [this](int row) { clicks.push_back(row); };
        return s;
    }
};

TEST(PageHeader, ShowsTheSubtitleOnlyWhenGiven) {
    PageHeader header;
    header.set_texts("Inventory", "Items", std::nullopt);
    header.show();
    EXPECT_TRUE(header.eyebrow()->isVisible());
    EXPECT_TRUE(header.title()->isVisible());
    EXPECT_FALSE(header.subtitle()->isVisible());
    header.set_texts("Inventory", "Items", "1,204 items");
    EXPECT_TRUE(header.subtitle()->isVisible());
    EXPECT_EQ(header.subtitle()->text(), "1,204 items");
    EXPECT_NEAR(header.title()->font().pointSizeF() * 96 / 72, 22, 1e-9);
    EXPECT_EQ(header.title()->font().weight(), QFont::DemiBold);
}

TEST(Dashboard, EmptyListsShowTheirCentredEmptyStates) {
    DashboardWindow d;
    d.dashboard->set_state({.eyebrow = "Sales", .title = "Sales overview"});
    EXPECT_EQ(d.dashboard->objectName(), "dashboard");
    EXPECT_TRUE(d.dashboard->all_clear()->isVisible());
    EXPECT_EQ(d.dashboard->all_clear()->title()->text(),
              QString::fromUtf8("All clear \u2014 nothing needs your attention."));
    EXPECT_TRUE(d.dashboard->all_clear()->detail()->text().isEmpty());
    const auto margins = d.dashboard->all_clear()->layout()->contentsMargins();
    EXPECT_EQ(margins.top(), 48);
    EXPECT_EQ(margins.bottom(), 48);
    EXPECT_TRUE(d.dashboard->nothing_recent()->isVisible());
    EXPECT_EQ(d.dashboard->nothing_recent()->title()->text(), "Nothing here yet");
    EXPECT_EQ(d.dashboard->attention_panel()->title()->text(), "Needs attention");
    EXPECT_EQ(d.dashboard->recent_panel()->title()->text(), "Recent activity");
    EXPECT_TRUE(d.dashboard->kpi_cards().empty());
    test::save_screenshot(d.window, "dashboard-empty");
}

TEST(Dashboard, AClickOnAnAttentionRowGivesItsIndex) {
    DashboardWindow d;
    d.dashboard->set_state(d.purchasing());
    ASSERT_EQ(d.dashboard->attention_rows().size(), 3u);
    auto* third = d.window.findChild<AttentionRow*>("att-2");
    ASSERT_NE(third, nullptr);
    QTest::mouseClick(third, Qt::LeftButton);
    QTest::mouseClick(d.window.findChild<AttentionRow*>("att-0"), Qt::LeftButton);
    EXPECT_EQ(d.clicks, (std::vector<int>{2, 0}));
    EXPECT_EQ(third->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(third->hint()->text(), QString::fromUtf8("Orders \u203A"));
    // Without a callback a click does nothing.
    auto state = d.purchasing();
    state.on_attention = nullptr;
    d.dashboard->set_state(std::move(state));
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(d.clicks.size(), 2u);
    // Fewer rows: the surplus goes, the rest are updated in place.
    auto fewer = d.purchasing();
    fewer.attention.resize(1);
    d.dashboard->set_state(std::move(fewer));
    test::flush_deletes();
    EXPECT_EQ(d.dashboard->attention_rows().size(), 1u);
    EXPECT_EQ(d.window.findChild<AttentionRow*>("att-2"), nullptr);
}

TEST(Dashboard, AttentionRowsKeepTheirLeastHeight) {
    struct Case {
        bool touch;
        int scale;
        double least;
    };
    const std::vector<Case> cases = {
        {false, 100, 36}, {true, 120, 52.8}, {true, 100, 44}, {false, 130, 46.8}};
    for (const auto& c : cases) {
        apply_appearance(ThemeMode::Light, c.scale, c.touch);
        DashboardWindow d;
        d.dashboard->set_state(d.purchasing());
        test::settle();
        EXPECT_DOUBLE_EQ(AttentionRow::min_height(), c.least);
        for (auto* row : d.dashboard->attention_rows()) {
            EXPECT_GE(row->height(), c.least) << c.scale;
        }
    }
    test::reset_ui();
}

TEST(Dashboard, KpiCardsShareTheirLineAndWrapBelow220PixelsEach) {
    struct Case {
        int width;
        std::vector<int> lines;  // the line of each card
    };
    const std::vector<Case> cases = {
        {1100, {0, 0, 0, 0}},  // 4 x 220 + 3 x 12 fits
        {700, {0, 0, 1, 1}},   // 3 would need 684 + margins
        {500, {0, 0, 1, 1}},
        {400, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        DashboardWindow d({c.width, 700});
        // Short texts: every card's least width is the 220 of the design.
        auto state = d.purchasing();
        for (auto& kpi : state.kpis) {
            kpi.label = "Bills";
            kpi.value = "12";
            kpi.note = "";
        }
        d.dashboard->set_state(std::move(state));
        test::settle();
        const auto& cards = d.dashboard->kpi_cards();
        ASSERT_EQ(cards.size(), 4u);
        std::vector<int> tops;
        for (auto* card : cards) {
            EXPECT_GE(card->width(), 220);
            tops.push_back(card->y());
        }
        std::vector<int> lines;
        int line = 0;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            line += i > 0 && tops[i] > tops[i - 1] ? 1 : 0;
            lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines) << c.width;
        // Cards of one line share it equally and fill it.
        const int row_width = d.dashboard->kpi_row()->width();
        const auto first_line = std::count(lines.begin(), lines.end(), 0);
        EXPECT_LE(
            std::abs(cards[0]->width() - cards[static_cast<std::size_t>(first_line) - 1]->width()),
            1);
        EXPECT_EQ(cards[static_cast<std::size_t>(first_line) - 1]->geometry().right(),
                  row_width - 1);
    }
}

TEST(Dashboard, AGivenRecentPanelReplacesTheLines) {
    DashboardWindow d;
    auto state = d.purchasing();
    auto* chart = new QLabel("chart");
    chart->setObjectName("sales-chart");
    chart->setMinimumHeight(600);
    state.recent_panel = RecentPanel{"Sales this week", chart};
    d.dashboard->set_state(std::move(state));
    test::settle();
    EXPECT_EQ(d.dashboard->recent_panel()->title()->text(), "Sales this week");
    EXPECT_TRUE(d.dashboard->recent_lines().empty());
    EXPECT_FALSE(d.dashboard->nothing_recent()->isVisible());
    EXPECT_TRUE(chart->isVisible());
    auto* box = chart->parentWidget();
    EXPECT_GE(box->height(), 240);
    EXPECT_EQ(chart->width(), box->width());
    // What does not fit is cut off: the box does not grow to the content's 600 px.
    EXPECT_LT(box->height(), 600);
    EXPECT_EQ(chart->visibleRegion().boundingRect().height(), box->height());
    d.dashboard->set_state(d.purchasing());
    test::flush_deletes();
    EXPECT_EQ(d.window.findChild<QLabel*>("sales-chart"), nullptr);
    EXPECT_EQ(d.dashboard->recent_lines().size(), 2u);
    EXPECT_EQ(d.dashboard->recent_lines()[1]->text(), "Bill B-118 posted");
    EXPECT_EQ(d.dashboard->recent_panel()->title()->text(), "Recent activity");
}

class DashboardLook : public test::LookTest {};

TEST(Dashboard, ACardIsNeverNarrowerThanItsFigure) {
    DashboardWindow d({1100, 640});
    d.dashboard->set_state(d.purchasing());
    test::settle();
    auto* first = d.dashboard->kpi_cards()[0];
    EXPECT_GT(first->minimumSizeHint().width(), 220);
    EXPECT_GE(first->value()->width(), first->value()->sizeHint().width());
    // The others share what is left of the line.
    const auto& cards = d.dashboard->kpi_cards();
    EXPECT_EQ(cards[3]->geometry().right(), d.dashboard->kpi_row()->width() - 1);
    EXPECT_EQ(cards[1]->y(), cards[0]->y());
}

TEST_P(DashboardLook, DrawsPanelsCardsAndRowsInThePalettesColours) {
    DashboardWindow d;
    d.dashboard->set_state(d.purchasing());
    test::settle();
    test::save_screenshot(d.window, shot("dashboard"));
    const auto& palette = current_palette();
    auto* card = d.dashboard->kpi_cards()[0];
    EXPECT_EQ(card->objectName(), "kpi-purchases");
    EXPECT_EQ(test::pixel_at(*card, card->width() / 2, 0), test::rgb(palette.border));
    EXPECT_EQ(test::pixel_at(*card, card->width() / 2, 3), test::rgb(palette.surface));
    EXPECT_NEAR(card->value()->font().pointSizeF() * 96 / 72, 24.0 * scale() / 100, 1e-9);
    EXPECT_EQ(QFontInfo(card->value()->font()).family(), "IBM Plex Mono");
    auto* panel = d.dashboard->attention_panel();
    EXPECT_EQ(test::pixel_at(*panel, panel->width() / 2, 0), test::rgb(palette.border));
    auto* row = d.dashboard->attention_rows()[1];
    EXPECT_EQ(test::pixel_at(*row->dot(), 4, 4), test::rgb(palette.warning));
    EXPECT_EQ(test::pixel_at(*row, row->width() / 2, row->height() - 1),
              test::rgb(palette.surface_sunken));
    EXPECT_NEAR(row->message()->font().pointSizeF() * 96 / 72, 14.0 * scale() / 100, 1e-9);
    for (auto* text : {row->message(), row->hint(), card->label(), card->value(), card->note(),
                       d.dashboard->header()->title()}) {
        // Nothing is cut off: a wrapping text has the height its width needs, any other text
        // its whole size.
        if (text->wordWrap()) {
            EXPECT_GE(text->height(), text->heightForWidth(text->width()))
                << text->text().toStdString();
        } else {
            EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
            EXPECT_GE(text->height(), text->sizeHint().height()) << text->text().toStdString();
        }
    }
}

VILO_IN_EVERY_LOOK(DashboardLook);

TEST(Dashboard, TextsFollowTheLanguage) {
    DashboardWindow d;
    ASSERT_TRUE(set_ui_language("en-XA"));
    EXPECT_EQ(d.dashboard->attention_panel()->title()->text(), ui_text("dash-attention"));
    EXPECT_EQ(d.dashboard->all_clear()->title()->text(), ui_text("home-all-clear"));
    EXPECT_NE(d.dashboard->recent_panel()->title()->text(), "Recent activity");
    test::reset_ui();
    EXPECT_EQ(d.dashboard->recent_panel()->title()->text(), "Recent activity");
}

}  // namespace
}  // namespace vilo::ui
