#include "vilo-ui/record_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "vilo-ui/color.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

constexpr int tab_pad_v = 8;
constexpr int tab_pad_h = 14;
constexpr int tab_line = 2;

QPushButton* button(const QString& name, QWidget* parent) {
    auto* made = new QPushButton(parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

// Puts `next` into `slot` in place of `held`, which goes.
void place_in(QWidget* slot, QPointer<QWidget>& held, QWidget* next) {
    if (held && held != next) {
        held->hide();
        held->deleteLater();
    }
    held = next;
    if (next != nullptr) {
        next->setParent(slot);
        slot->layout()->addWidget(next);
        next->show();
    }
}

// A banner in a tone: padding 10 / 14 (or 8 / 14), radius 8, the tone's colours.
Box* banner(const QString& name, Tone tone, QWidget* parent) {
    auto* box = new Box({.fill = tone_background_color(tone), .radius = 8}, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

FormTabButton::FormTabButton(const QString& key, const QString& label, QWidget* parent)
    : ToggleButton("form-tab-" + key, label, QMargins(tab_pad_h, tab_pad_v, tab_pad_h, tab_pad_v),
                   parent) {
    restyle();
}

QFont FormTabButton::font_for(bool selected) const {
    return text_font({.px = 14, .weight = selected ? 600 : 0});
}

void FormTabButton::paintEvent(QPaintEvent*) {
    const auto& palette = current_palette();
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(this->palette().color(QPalette::WindowText));
    painter.drawText(text_rect(), Qt::AlignCenter, text());
    if (selected()) {
        painter.fillRect(QRect(0, height() - tab_line, width(), tab_line),
                         ui_color(palette.accent));
    }
    if (hasFocus()) {
        painter.fillRect(QRect(0, height() - 1, width(), 1), ui_color(palette.link));
    }
}

RecordForm::RecordForm(QWidget* parent) : QWidget(parent) {
    setObjectName("record-form");
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(16);

    auto* header_row = new QHBoxLayout;
    header_row->setSpacing(8);
    header_ = new PageHeader(this);
    header_row->addWidget(header_, 1, Qt::AlignBottom);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    inactive_ = new ToneChip(Tone::Neutral, {}, this);
    cancel_ = button("form-cancel", this);
    save_ = button("form-save", this);
    save_->setProperty("primary", true);
    actions->addWidget(inactive_, 0, Qt::AlignVCenter);
    actions->addWidget(cancel_, 0, Qt::AlignVCenter);
    actions->addWidget(save_, 0, Qt::AlignVCenter);
    header_row->addLayout(actions);
    header_row->setAlignment(actions, Qt::AlignBottom);
    root->addLayout(header_row);

    notice_slot_ = new QWidget(this);
    auto* notice_layout = new QVBoxLayout(notice_slot_);
    notice_layout->setContentsMargins(0, 0, 0, 0);
    notice_slot_->hide();
    root->addWidget(notice_slot_);

    conflict_ = banner("form-conflict", Tone::Warning, this);
    auto* conflict_row = new QHBoxLayout(conflict_);
    conflict_row->setContentsMargins(14, 10, 14, 10);
    conflict_row->setSpacing(12);
    conflict_message_ = new Text({}, {.colour = tone_text_color(Tone::Warning)}, conflict_);
    conflict_message_->setWordWrap(true);
    conflict_row->addWidget(conflict_message_, 1);
    auto* conflict_buttons = new QHBoxLayout;
    conflict_buttons->setSpacing(8);
    reload_ = button("form-conflict-reload", conflict_);
    overwrite_ = button("form-conflict-overwrite", conflict_);
    conflict_buttons->addWidget(reload_);
    conflict_buttons->addWidget(overwrite_);
    conflict_row->addLayout(conflict_buttons);
    root->addWidget(conflict_);

    error_ = banner("form-error", Tone::Danger, this);
    auto* error_row = new QHBoxLayout(error_);
    error_row->setContentsMargins(14, 8, 14, 8);
    error_message_ = new Text({}, {.colour = tone_text_color(Tone::Danger)}, error_);
    error_message_->setWordWrap(true);
    error_row->addWidget(error_message_);
    root->addWidget(error_);

    tab_strip_ =
        new Box({.border = palette_color(&Palette::border), .bottom_border_only = true}, this);
    auto* strip = new QHBoxLayout(tab_strip_);
    // The strip's 1 px line lies under the tabs, which draw their own 2 px line over it.
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(4);
    strip->addStretch();
    tab_strip_->setMinimumHeight(1);
    root->addWidget(tab_strip_);

    body_ = new QWidget(this);
    body_->setObjectName("form-body");
    auto* body_layout = new QVBoxLayout(body_);
    body_layout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(body_, 1);

    forward(cancel_, &RecordFormState::on_cancel);
    forward(save_, &RecordFormState::on_save);
    forward(reload_, &RecordFormState::on_reload);
    forward(overwrite_, &RecordFormState::on_overwrite);
    keep_refreshed(this, [this] { retranslate(); });
    set_state({});
}

void RecordForm::set_state(RecordFormState state) {
    state_ = std::move(state);
    header_->set_texts(state_.eyebrow, state_.title, state_.subtitle);
    inactive_->setVisible(state_.inactive);
    save_->setEnabled(!state_.save_disabled);

    conflict_->setVisible(state_.conflict.has_value());
    conflict_message_->setText(state_.conflict ? state_.conflict->message : QString());
    overwrite_->setVisible(state_.conflict && state_.conflict->can_overwrite);
    error_->setVisible(state_.error.has_value());
    error_message_->setText(state_.error.value_or(QString()));

    std::vector<QString> keys;
    for (const auto& tab : state_.tabs) {
        keys.push_back(tab.key);
    }
    if (keys != tab_keys_) {
        auto* strip = static_cast<QHBoxLayout*>(tab_strip_->layout());
        for (auto* tab : tabs_) {
            strip->removeWidget(tab);
            tab->hide();
            tab->deleteLater();
        }
        tabs_.clear();
        for (const auto& key : keys) {
            auto* tab = new FormTabButton(key, {}, tab_strip_);
            connect(tab, &QAbstractButton::clicked, this, [this, key] {
                if (state_.on_tab) {
                    state_.on_tab(key);
                }
            });
            strip->insertWidget(strip->count() - 1, tab);
            tab->show();
            tabs_.push_back(tab);
        }
        tab_keys_ = std::move(keys);
    }
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setText(state_.tabs[i].label);
        tabs_[i]->updateGeometry();
        tabs_[i]->set_selected(state_.tabs[i].key == state_.active_tab);
    }
}

void RecordForm::set_notice(QWidget* notice) {
    place_in(notice_slot_, notice_, notice);
    notice_slot_->setVisible(notice != nullptr);
}

void RecordForm::set_body(QWidget* body) {
    place_in(body_, body_content_, body);
}

void RecordForm::forward(QPushButton* button, std::function<void()> RecordFormState::*callback) {
    connect(button, &QPushButton::clicked, this, [this, callback] {
        if (state_.*callback) {
            (state_.*callback)();
        }
    });
}

void RecordForm::retranslate() {
    inactive_->set_label(ui_text("form-inactive"));
    cancel_->setText(ui_text("form-cancel"));
    save_->setText(ui_text("form-save"));
    reload_->setText(ui_text("form-reload"));
    overwrite_->setText(ui_text("form-overwrite"));
}

}  // namespace vilo::ui
