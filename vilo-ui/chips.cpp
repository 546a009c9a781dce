#include "vilo-ui/chips.h"

#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include "vilo-ui/color.h"
#include "vilo-ui/style.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

constexpr int border = 1;
constexpr int gap = 8;

}  // namespace

ToggleButton::ToggleButton(const QString& object_name, const QString& label, QMargins padding,
                           QWidget* parent)
    : QAbstractButton(parent), padding_(padding) {
    setObjectName(object_name);
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleButton::set_selected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        restyle();
    }
}

QSize ToggleButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))),
                 static_cast<int>(std::ceil(metrics.height())))
        .grownBy(padding_);
}

void ToggleButton::restyle() {
    setFont(font_for(selected_));
    updateGeometry();
    update();
}

bool ToggleButton::event(QEvent* event) {
    if (event->type() == appearance_change_event()) {
        restyle();
    }
    return QAbstractButton::event(event);
}

Chip::Chip(const QString& object_name, const QString& label, QWidget* parent)
    : ToggleButton(object_name, label, QMargins(12 + border, 5 + border, 12 + border, 5 + border),
                   parent) {
    restyle();
}

double Chip::text_px() const {
    // The design computes this size in single precision.
    return static_cast<float>(current_theme().font_scale) * 13.0f / 100.0f;
}

QFont Chip::font_for(bool selected) const {
    return text_font({.px = text_px(), .scaled = false, .weight = selected ? 600 : 0});
}

void Chip::paintEvent(QPaintEvent*) {
    const auto& palette = current_palette();
    QPainter painter(this);
    BoxStyle box{.border = palette_color(selected() ? &Palette::accent : &Palette::border),
                 .pill = true};
    if (selected()) {
        box.fill = palette_color(&Palette::accent_soft);
    }
    if (hasFocus()) {
        box.border = palette_color(&Palette::link);
    }
    paint_box(painter, QRectF(rect()), box, palette);
    painter.setFont(font());
    painter.setPen(this->palette().color(QPalette::WindowText));
    painter.drawText(text_rect(), Qt::AlignCenter, text());
}

ChipRow::ChipRow(QString prefix, std::vector<ChipEntry> entries, const QString& selected,
                 std::function<void(const QString&)> on_chip, QWidget* parent)
    : QWidget(parent),
      prefix_(std::move(prefix)),
      selected_(selected),
      on_chip_(std::move(on_chip)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    row->addStretch();
    set_entries(std::move(entries));
}

void ChipRow::set_entries(std::vector<ChipEntry> entries) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The owner may set new entries from inside a chip's click.
    for (auto* chip : chips_) {
        row->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    keys_.clear();
    for (auto& entry : entries) {
        auto* chip = new Chip(prefix_ + "-" + entry.key, entry.label, this);
        chip->set_selected(entry.key == selected_);
        connect(chip, &QAbstractButton::clicked, this, [this, key = entry.key] { on_chip_(key); });
        // Before the closing stretch.
        row->insertWidget(row->count() - 1, chip);
        chip->show();
        chips_.push_back(chip);
        keys_.push_back(entry.key);
    }
}

void ChipRow::set_selected(const QString& key) {
    selected_ = key;
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        chips_[i]->set_selected(keys_[i] == key);
    }
}

Chip* ChipRow::chip(const QString& key) const {
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        if (keys_[i] == key) {
            return chips_[i];
        }
    }
    return nullptr;
}

}  // namespace vilo::ui
