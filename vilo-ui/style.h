// The drawing pieces every toolkit widget is made of: boxes with a fill, a border and round
// corners, and texts with a design size, weight, family and palette colour.
//
// Colours are named by where they come from in the palette, never copied out of it: a box or a
// text takes them from the palette in force each time it draws or restyles, so an appearance
// change shows at once. Texts looked up by message id are looked up again after a language
// change. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QFont>
#include <QLabel>
#include <QWidget>

#include "vilo-ui/palette.h"

class QPainter;

namespace vilo::ui {

// A colour of the palette in force; an empty one means "none" for a fill or border and
// "inherited" for a text.
using ColorRef = std::function<std::uint32_t(const Palette&)>;

ColorRef palette_color(std::uint32_t Palette::*member);
ColorRef tone_text_color(Tone tone);
ColorRef tone_background_color(Tone tone);

// Runs `update` now and again after every language change and every appearance change that
// reaches `widget`, for as long as the widget lives.
void keep_refreshed(QWidget* widget, std::function<void()> update);

// Whether the event asks a built widget to take its texts or its look again.
bool is_refresh_event(const QEvent* event);

struct BoxStyle {
    ColorRef fill;
    ColorRef border;
    int border_width = 1;
    bool bottom_border_only = false;
    double radius = 0;
    // Fully round ends: the radius is half the height whatever the size.
    bool pill = false;
};

// Paints the box into `rect` with the palette's colours; the border lies inside the rect.
void paint_box(QPainter& painter, const QRectF& rect, const BoxStyle& style,
               const Palette& palette);

// A container drawn as a box; its children are laid out by the layout it is given.
class Box : public QWidget {
  public:
    explicit Box(BoxStyle style, QWidget* parent = nullptr);
    void set_style(BoxStyle style);
    const BoxStyle& style() const { return style_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    BoxStyle style_;
};

struct TextStyle {
    double px = 14;      // the design size
    bool scaled = true;  // times the font scale
    int weight = 0;      // CSS weight; 0 is the family's regular
    bool mono = false;   // IBM Plex Mono instead of IBM Plex Sans
    ColorRef colour;     // empty: the parent's text colour
};

// The size a text style is drawn at now, in logical pixels.
double text_px(const TextStyle& style);

QFont text_font(const TextStyle& style);

// A label in a text style. A label made by `message` takes its text from the catalogue and
// again after each language change; any other label keeps the text its owner sets.
class Text : public QLabel {
  public:
    Text(const QString& text, TextStyle style, QWidget* parent = nullptr);
    static Text* message(std::string_view id, TextStyle style, QWidget* parent = nullptr);

    void set_style(TextStyle style);
    const TextStyle& style() const { return style_; }

  protected:
    bool event(QEvent* event) override;

  private:
    void restyle();

    TextStyle style_;
    std::string message_id_;
};

}  // namespace vilo::ui
