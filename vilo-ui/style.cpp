#include "vilo-ui/style.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include "vilo-ui/color.h"
#include "vilo-ui/component_theme.h"
#include "vilo-ui/fonts.h"
#include "vilo-ui/strings.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

// Watches one widget for the events that ask it to refresh; a child of it, so it goes with it.
class Refresher final : public QObject {
  public:
    Refresher(QWidget* widget, std::function<void()> update)
        : QObject(widget), update_(std::move(update)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && is_refresh_event(event)) {
            update_();
        }
        return false;
    }

  private:
    std::function<void()> update_;
};

}  // namespace

ColorRef palette_color(std::uint32_t Palette::*member) {
    return [member](const Palette& palette) { return palette.*member; };
}

ColorRef tone_text_color(Tone tone) {
    return [tone](const Palette& palette) { return tone_of(palette, tone).text; };
}

ColorRef tone_background_color(Tone tone) {
    return [tone](const Palette& palette) { return tone_of(palette, tone).background; };
}

void keep_refreshed(QWidget* widget, std::function<void()> update) {
    update();
    new Refresher(widget, std::move(update));
}

bool is_refresh_event(const QEvent* event) {
    return event->type() == QEvent::LanguageChange || event->type() == appearance_change_event();
}

void paint_box(QPainter& painter, const QRectF& rect, const BoxStyle& style,
               const Palette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = style.pill ? rect.height() / 2.0 : style.radius;
    if (style.fill) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, ui_color(style.fill(palette)));
    }
    if (style.border && style.border_width > 0) {
        const double width = style.border_width;
        const auto colour = ui_color(style.border(palette));
        if (style.bottom_border_only) {
            painter.fillRect(QRectF(rect.left(), rect.bottom() - width, rect.width(), width),
                             colour);
        } else {
            // The pen is centred on its path: half a width inside the rect keeps it whole.
            const double inset = width / 2.0;
            const auto inner = rect.adjusted(inset, inset, -inset, -inset);
            const double inner_radius = std::max(0.0, radius - inset);
            painter.setPen(QPen(colour, width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(inner, inner_radius, inner_radius);
        }
    }
    painter.restore();
}

Box::Box(BoxStyle style, QWidget* parent) : QWidget(parent), style_(std::move(style)) {}

void Box::set_style(BoxStyle style) {
    style_ = std::move(style);
    update();
}

void Box::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_box(painter, QRectF(rect()), style_, current_palette());
}

bool Box::event(QEvent* event) {
    if (event->type() == appearance_change_event()) {
        update();
    }
    return QWidget::event(event);
}

double text_px(const TextStyle& style) {
    return style.scaled ? scaled_text_px(style.px) : style.px;
}

QFont text_font(const TextStyle& style) {
    auto font = font_at_px(to_qstring(style.mono ? mono_family : sans_family), text_px(style));
    if (style.weight != 0) {
        font.setWeight(static_cast<QFont::Weight>(style.weight));
    }
    return font;
}

Text::Text(const QString& text, TextStyle style, QWidget* parent)
    : QLabel(text, parent), style_(std::move(style)) {
    restyle();
}

Text* Text::message(std::string_view id, TextStyle style, QWidget* parent) {
    auto* text = new Text(ui_text(id), std::move(style), parent);
    text->message_id_ = std::string(id);
    return text;
}

void Text::set_style(TextStyle style) {
    style_ = std::move(style);
    restyle();
}

bool Text::event(QEvent* event) {
    if (is_refresh_event(event)) {
        if (!message_id_.empty()) {
            setText(ui_text(message_id_));
        }
        restyle();
    }
    return QLabel::event(event);
}

void Text::restyle() {
    setFont(text_font(style_));
    if (style_.colour) {
        // Only the text colour is the label's own; every other role stays inherited.
        QPalette own;
        own.setColor(QPalette::WindowText, ui_color(style_.colour(current_palette())));
        setPalette(own);
    } else {
        // Back to the parent's colours.
        setPalette(QPalette());
    }
}

}  // namespace vilo::ui
