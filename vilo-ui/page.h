// The layout pieces at the top and in the body of the screens: the page header, the titled
// dashboard panel, the centred empty-state block, and a workspace's dashboard (header, a
// wrapping row of KPI cards, and the "Needs attention" and "Recent activity" panels side by
// side). Each is built once and updated from its owner's state; sizes are logical pixels and
// text sizes follow the font scale.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "vilo-ui/palette.h"
#include "vilo-ui/style.h"
#include "vilo-ui/widgets.h"

namespace vilo::ui {

class FlowLayout;

// A column 4 apart: the eyebrow (12 px muted), the title (22 px, weight 600) and, only when
// given, the subtitle (13 px muted).
class PageHeader : public QWidget {
  public:
    explicit PageHeader(QWidget* parent = nullptr);
    void set_texts(const QString& eyebrow, const QString& title,
                   const std::optional<QString>& subtitle);

    Text* eyebrow() const { return eyebrow_; }
    Text* title() const { return title_; }
    Text* subtitle() const { return subtitle_; }

  private:
    Text* eyebrow_;
    Text* title_;
    Text* subtitle_;
};

// A card for a dashboard panel: padding 16, radius 10, border, surface, its title (16 px,
// weight 600) first and the caller's widgets below it, 8 apart. Panels side by side share
// their row equally.
class DashboardPanel : public Box {
  public:
    explicit DashboardPanel(const QString& title, QWidget* parent = nullptr);
    Text* title() const { return title_; }
    // Adds a widget under the title and those added before.
    void add(QWidget* widget, int stretch = 0);

  private:
    Text* title_;
};

// The centred empty state: 48 px above and below, the title (16 px, weight 600) and the detail
// (13 px muted) 6 apart; the detail is there even when empty.
class SectionBlock : public QWidget {
  public:
    SectionBlock(const QString& title, const QString& detail, QWidget* parent = nullptr);
    Text* title() const { return title_; }
    Text* detail() const { return detail_; }

  private:
    Text* title_;
    Text* detail_;
};

struct AttentionRowState {
    QString id;
    QString message;
    QString hint;
    Tone tone = Tone::Neutral;
};

// One row of "Needs attention": the tone's dot, the message (14 px) taking the free width, the
// hint followed by " ›" (12 px muted); at least 36 px high (44 with the touch layout) times the
// font scale, never less; a bottom border in surface_sunken.
class AttentionRow : public Box {
  public:
    AttentionRow(const AttentionRowState& state, std::function<void()> on_click,
                 QWidget* parent = nullptr);
    void set_state(const AttentionRowState& state);
    // The least height in the appearance in force.
    static double min_height();

    StatusDot* dot() const { return dot_; }
    Text* message() const { return message_; }
    Text* hint() const { return hint_; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    StatusDot* dot_;
    Text* message_;
    Text* hint_;
    std::function<void()> on_click_;
};

struct RecentPanel {
    QString title;
    QPointer<QWidget> content;  // taken over by the dashboard
};

struct DashboardState {
    QString eyebrow;
    QString title;
    std::optional<QString> subtitle;
    std::vector<KpiCardState> kpis;
    std::vector<AttentionRowState> attention;
    std::vector<QString> recent;
    // Shown in place of the recent lines: a panel with this title around the content, at least
    // 240 px high, clipping what does not fit.
    std::optional<RecentPanel> recent_panel;
    std::function<void(int row)> on_attention;
};

class Dashboard : public QWidget {
  public:
    explicit Dashboard(QWidget* parent = nullptr);
    void set_state(DashboardState state);

    PageHeader* header() const { return header_; }
    QWidget* kpi_row() const { return kpi_row_; }
    DashboardPanel* attention_panel() const { return attention_panel_; }
    DashboardPanel* recent_panel() const { return recent_panel_; }
    const std::vector<AttentionRow*>& attention_rows() const { return attention_rows_; }
    const std::vector<KpiCard*>& kpi_cards() const { return kpi_cards_; }
    const std::vector<Text*>& recent_lines() const { return recent_lines_; }
    SectionBlock* all_clear() const { return all_clear_; }
    SectionBlock* nothing_recent() const { return nothing_recent_; }

  private:
    void set_recent(const DashboardState& state);

    PageHeader* header_;
    QWidget* kpi_row_;
    FlowLayout* kpi_flow_;
    std::vector<KpiCard*> kpi_cards_;
    DashboardPanel* attention_panel_;
    QWidget* attention_list_;
    std::vector<AttentionRow*> attention_rows_;
    SectionBlock* all_clear_;
    DashboardPanel* recent_panel_;
    QWidget* recent_list_;
    std::vector<Text*> recent_lines_;
    SectionBlock* nothing_recent_;
    QWidget* recent_box_;
    QPointer<QWidget> recent_content_;
    std::function<void(int)> on_attention_;
};

}  // namespace vilo::ui
