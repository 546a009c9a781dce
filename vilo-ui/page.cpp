#include "vilo-ui/page.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "vilo-ui/flow_layout.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

QVBoxLayout* column(QWidget* widget, int spacing, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

const TextStyle muted_12{.px = 12, .colour = palette_color(&Palette::text_muted)};
const TextStyle muted_13{.px = 13, .colour = palette_color(&Palette::text_muted)};

// Keeps `widgets` at exactly `count` entries, making the missing ones with `make` and deleting
// the surplus; the ones kept are reused.
template <class W, class Make>
void resize_widgets(std::vector<W*>& widgets, std::size_t count, Make make) {
    while (widgets.size() > count) {
        widgets.back()->deleteLater();
        widgets.back()->hide();
        widgets.pop_back();
    }
    while (widgets.size() < count) {
        widgets.push_back(make(widgets.size()));
    }
}

// Holds one widget at its own size; what the widget draws beyond that is cut off.
class ClipBox final : public QWidget {
  public:
    explicit ClipBox(int min_height) {
        setMinimumHeight(min_height);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    }
    void set_content(QWidget* content) {
        content_ = content;
        if (content != nullptr) {
            content->setParent(this);
            content->setGeometry(rect());
            content->show();
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        if (content_) {
            content_->setGeometry(rect());
        }
    }

  private:
    QPointer<QWidget> content_;
};

}  // namespace

PageHeader::PageHeader(QWidget* parent) : QWidget(parent) {
    auto* layout = column(this, 4);
    eyebrow_ = new Text({}, muted_12, this);
    title_ = new Text({}, {.px = 22, .weight = 600, .colour = palette_color(&Palette::text)}, this);
    subtitle_ = new Text({}, muted_13, this);
    for (auto* text : {eyebrow_, title_, subtitle_}) {
        layout->addWidget(text);
    }
    subtitle_->hide();
}

void PageHeader::set_texts(const QString& eyebrow, const QString& title,
                           const std::optional<QString>& subtitle) {
    eyebrow_->setText(eyebrow);
    title_->setText(title);
    subtitle_->setText(subtitle.value_or(QString()));
    subtitle_->setVisible(subtitle.has_value());
}

DashboardPanel::DashboardPanel(const QString& title, QWidget* parent)
    : Box({.fill = palette_color(&Palette::surface),
           .border = palette_color(&Palette::border),
           .radius = 10},
          parent) {
    auto* layout = column(this, 8, {16, 16, 16, 16});
    title_ = new Text(title, {.px = 16, .weight = 600}, this);
    layout->addWidget(title_);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
}

void DashboardPanel::add(QWidget* widget, int stretch) {
    widget->setParent(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(widget, stretch);
}

SectionBlock::SectionBlock(const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent) {
    auto* layout = column(this, 6, {0, 48, 0, 48});
    title_ =
        new Text(title, {.px = 16, .weight = 600, .colour = palette_color(&Palette::text)}, this);
    detail_ = new Text(detail, muted_13, this);
    for (auto* text : {title_, detail_}) {
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
}

AttentionRow::AttentionRow(const AttentionRowState& state, std::function<void()> on_click,
                           QWidget* parent)
    : Box({.border = palette_color(&Palette::surface_sunken), .bottom_border_only = true}, parent),
      on_click_(std::move(on_click)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(10);
    dot_ = new StatusDot(state.tone, this);
    message_ = new Text({}, {.px = 14, .colour = palette_color(&Palette::text)}, this);
    message_->setWordWrap(true);
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    message_->setMinimumWidth(0);
    hint_ = new Text({}, muted_12, this);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    row->addWidget(message_, 1);
    row->addWidget(hint_, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(static_cast<int>(std::ceil(min_height())));
    set_state(state);
}

void AttentionRow::set_state(const AttentionRowState& state) {
    setObjectName(state.id);
    dot_->set_tone(state.tone);
    message_->setText(state.message);
    hint_->setText(state.hint + QString::fromUtf8(" \u203A"));
}

double AttentionRow::min_height() {
    const auto& theme = current_theme();
    const double base = theme.touch_layout ? 44 : 36;
    return std::max(base, base * theme.font_scale / 100.0);
}

void AttentionRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        on_click_) {
        on_click_();
    }
}

bool AttentionRow::event(QEvent* event) {
    if (event->type() == appearance_change_event()) {
        setMinimumHeight(static_cast<int>(std::ceil(min_height())));
    }
    return Box::event(event);
}

Dashboard::Dashboard(QWidget* parent) : QWidget(parent) {
    setObjectName("dashboard");
    auto* root = column(this, 18);
    header_ = new PageHeader(this);
    root->addWidget(header_);

    kpi_row_ = new QWidget(this);
    kpi_flow_ = new FlowLayout(kpi_row_, 12);
    root->addWidget(kpi_row_);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(12);
    root->addLayout(lower, 1);

    attention_panel_ = new DashboardPanel({}, this);
    attention_list_ = new QWidget;
    column(attention_list_, 0);
    attention_panel_->add(attention_list_);
    all_clear_ = new SectionBlock({}, {});
    attention_panel_->add(all_clear_);
    static_cast<QVBoxLayout*>(attention_panel_->layout())->addStretch();

    recent_panel_ = new DashboardPanel({}, this);
    recent_list_ = new QWidget;
    column(recent_list_, 0);
    recent_panel_->add(recent_list_);
    nothing_recent_ = new SectionBlock({}, {});
    recent_panel_->add(nothing_recent_);
    recent_box_ = new ClipBox(240);
    recent_panel_->add(recent_box_, 1);
    static_cast<QVBoxLayout*>(recent_panel_->layout())->addStretch();

    lower->addWidget(attention_panel_, 1);
    lower->addWidget(recent_panel_, 1);

    keep_refreshed(this, [this] {
        attention_panel_->title()->setText(ui_text("dash-attention"));
        all_clear_->title()->setText(ui_text("home-all-clear"));
        nothing_recent_->title()->setText(ui_text("dash-empty"));
        if (!recent_content_) {
            recent_panel_->title()->setText(ui_text("dash-recent"));
        }
    });
    set_state({});
}

void Dashboard::set_state(DashboardState state) {
    header_->set_texts(state.eyebrow, state.title, state.subtitle);

    resize_widgets(kpi_cards_, state.kpis.size(), [this](std::size_t) {
        auto* card = new KpiCard({}, kpi_row_);
        kpi_flow_->addWidget(card);
        card->show();
        return card;
    });
    for (std::size_t i = 0; i < state.kpis.size(); ++i) {
        kpi_cards_[i]->set_state(state.kpis[i]);
    }

    on_attention_ = std::move(state.on_attention);
    resize_widgets(attention_rows_, state.attention.size(), [this](std::size_t index) {
        auto* row = new AttentionRow({}, [this, index] {
            if (on_attention_) {
                on_attention_(static_cast<int>(index));
            }
        });
        attention_list_->layout()->addWidget(row);
        row->show();
        return row;
    });
    for (std::size_t i = 0; i < state.attention.size(); ++i) {
        attention_rows_[i]->set_state(state.attention[i]);
    }
    attention_list_->setVisible(!state.attention.empty());
    all_clear_->setVisible(state.attention.empty());

    set_recent(state);
}

void Dashboard::set_recent(const DashboardState& state) {
    const bool custom = state.recent_panel.has_value() && state.recent_panel->content;
    if (recent_content_ && (!custom || recent_content_ != state.recent_panel->content)) {
        recent_content_->deleteLater();
        recent_content_->hide();
        recent_content_ = nullptr;
    }
    if (custom) {
        recent_panel_->title()->setText(state.recent_panel->title);
        if (!recent_content_) {
            recent_content_ = state.recent_panel->content;
            static_cast<ClipBox*>(recent_box_)->set_content(recent_content_);
        }
    } else {
        recent_panel_->title()->setText(ui_text("dash-recent"));
    }
    const std::size_t lines = custom ? 0 : state.recent.size();
    resize_widgets(recent_lines_, lines, [this](std::size_t) {
        auto* line = new Text({}, {.px = 14}, recent_list_);
        line->setContentsMargins(0, 6, 0, 6);
        line->setWordWrap(true);
        recent_list_->layout()->addWidget(line);
        line->show();
        return line;
    });
    for (std::size_t i = 0; i < lines; ++i) {
        recent_lines_[i]->setText(state.recent[i]);
    }
    recent_box_->setVisible(custom);
    recent_list_->setVisible(lines > 0);
    nothing_recent_->setVisible(!custom && lines == 0);
}

}  // namespace vilo::ui
