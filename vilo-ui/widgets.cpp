#include "vilo-ui/widgets.h"

#include <algorithm>
#include <cmath>

#include <QDialog>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "vilo-ui/color.h"
#include "vilo-ui/dialogs.h"
#include "vilo-ui/icons.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

QSize padded_text_size(const QFont& font, const QString& text, int pad_v, int pad_h) {
    const QFontMetricsF metrics(font);
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 2 * pad_h,
                 static_cast<int>(std::ceil(metrics.height())) + 2 * pad_v);
}

// Widgets that draw themselves from the palette redraw, and resize with their text, after an
// appearance change.
bool restyled(QWidget* widget, QEvent* event) {
    if (event->type() != appearance_change_event()) {
        return false;
    }
    widget->updateGeometry();
    widget->update();
    return true;
}

}  // namespace

QFont tone_chip_font() {
    return text_font({.px = 12, .weight = 500});
}

QSize tone_chip_size(const QString& label) {
    return padded_text_size(tone_chip_font(), label, 4, 10);
}

void paint_tone_chip(QPainter& painter, const QRect& rect, Tone tone, const QString& label) {
    const auto& palette = current_palette();
    paint_box(painter, QRectF(rect), {.fill = tone_background_color(tone), .pill = true}, palette);
    painter.save();
    painter.setFont(tone_chip_font());
    painter.setPen(ui_color(tone_of(palette, tone).text));
    const QFontMetrics metrics(painter.font());
    const auto area = rect.adjusted(10, 0, -10, 0);
    painter.drawText(area, Qt::AlignCenter,
                     metrics.elidedText(label, Qt::ElideRight, area.width()));
    painter.restore();
}

ToneChip::ToneChip(Tone tone, const QString& label, QWidget* parent)
    : QWidget(parent), tone_(tone), label_(label) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ToneChip::ToneChip(std::uint8_t tone, const QString& label, QWidget* parent)
    : ToneChip(tone_from_byte(tone), label, parent) {}

void ToneChip::set_tone(Tone tone) {
    tone_ = tone;
    update();
}

void ToneChip::set_label(const QString& label) {
    label_ = label;
    updateGeometry();
    update();
}

void ToneChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_tone_chip(painter, rect(), tone_, label_);
}

bool ToneChip::event(QEvent* event) {
    restyled(this, event);
    return QWidget::event(event);
}

StatusDot::StatusDot(Tone tone, QWidget* parent) : QWidget(parent), tone_(tone) {
    setFixedSize(8, 8);
}

void StatusDot::set_tone(Tone tone) {
    tone_ = tone;
    update();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_box(
        painter, QRectF(rect()),
        {.fill = [tone = tone_](const Palette& p) { return dot_color(p, tone); }, .pill = true},
        current_palette());
}

bool StatusDot::event(QEvent* event) {
    restyled(this, event);
    return QWidget::event(event);
}

MonoText::MonoText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MonoText::set_text(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

QSize MonoText::sizeHint() const {
    // Padding and the 1 px border on each side.
    return padded_text_size(text_font({.px = 12, .mono = true}), text_, 2, 7);
}

void MonoText::paintEvent(QPaintEvent*) {
    const auto& palette = current_palette();
    QPainter painter(this);
    paint_box(painter, QRectF(rect()),
              {.border = palette_color(&Palette::border_strong), .radius = 4}, palette);
    painter.setFont(text_font({.px = 12, .mono = true}));
    painter.setPen(ui_color(palette.text_muted));
    painter.drawText(rect().adjusted(7, 2, -7, -2), Qt::AlignCenter, text_);
}

bool MonoText::event(QEvent* event) {
    restyled(this, event);
    return QWidget::event(event);
}

KpiCard::KpiCard(const KpiCardState& state, QWidget* parent)
    : Box({.fill = palette_color(&Palette::surface),
           .border = palette_color(&Palette::border),
           .radius = 10},
          parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    const auto muted = palette_color(&Palette::text_muted);
    label_ = new Text({}, {.px = 13, .colour = muted}, this);
    value_ = new Text(
        {}, {.px = 24, .weight = 600, .mono = true, .colour = palette_color(&Palette::text)}, this);
    note_ = new Text({}, {.px = 12, .colour = muted}, this);
    for (auto* text : {label_, value_, note_}) {
        column->addWidget(text);
    }
    column->addStretch();
    set_state(state);
}

QSize KpiCard::minimumSizeHint() const {
    // At least 220 wide, and wide enough for the figure: a card never cuts its texts off.
    auto least = Box::minimumSizeHint();
    least.setWidth(std::max(least.width(), 220));
    return least;
}

void KpiCard::set_state(const KpiCardState& state) {
    setObjectName(state.id);
    label_->setText(state.label);
    value_->setText(state.value);
    note_->setText(state.note);
}

WorkspaceTile::WorkspaceTile(const WorkspaceDef& workspace, int size, QWidget* parent)
    : QWidget(parent), workspace_(&workspace), size_(size) {
    setFixedSize(size, size);
}

std::uint32_t WorkspaceTile::background() const {
    return current_theme().dark ? mix_rgb(dark_palette().surface, workspace_->accent, 18)
                                : workspace_->tint;
}

void WorkspaceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_box(painter, QRectF(rect()),
              {.fill = [colour = background()](const Palette&) { return colour; }, .radius = 10},
              current_palette());
    const int side = size_ / 2;
    const auto picture = workspace_icon(*workspace_, side, devicePixelRatioF());
    painter.drawPixmap(QRect((size_ - side) / 2, (size_ - side) / 2, side, side), picture);
}

bool WorkspaceTile::event(QEvent* event) {
    restyled(this, event);
    return QWidget::event(event);
}

DialogFooter::DialogFooter(const QString& cancel_id, const QString& confirm_id,
                           const QString& cancel_label, const QString& confirm_label,
                           std::function<void()> on_confirm, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    cancel_ = new QPushButton(cancel_label, this);
    cancel_->setObjectName(cancel_id);
    confirm_ = new QPushButton(confirm_label, this);
    confirm_->setObjectName(confirm_id);
    confirm_->setProperty("primary", true);
    for (auto* button : {cancel_, confirm_}) {
        button->setFixedHeight(40);
        // Enter in the dialog is the screen's binding, never a default button of Qt's.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (auto* stack = DialogStack::of(this)) {
            stack->close_topmost();
        } else if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->reject();
        }
    });
    connect(confirm_, &QPushButton::clicked, this,
            [on_confirm = std::move(on_confirm)] { on_confirm(); });
}

}  // namespace vilo::ui
