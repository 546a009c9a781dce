// The look of Qt's own widgets, made from a palette and a font scale: the Fusion style, a
// QPalette from the palette's roles, the application font and one generated style sheet.
#pragma once

#include <cstdint>
#include <string_view>

#include <QFont>
#include <QString>

#include "vilo-ui/palette.h"

namespace vilo::ui {

struct ComponentTheme {
    static constexpr std::string_view global_name = "ComponentTheme";
    Palette palette;
    double base_text_px = 14;  // 14 px times the font scale
    int corner_radius = 8;
    QString font_family;
    QString mono_family;
    QString style_sheet;
};

// Writes the component theme for `palette` at `font_scale` percent into the application
// (style, palette, font, style sheet), keeps it as the `ComponentTheme` global and restyles
// every window.
void apply_component_theme(const Palette& palette, std::uint16_t font_scale);

// The style sheet of the component theme: rounded inputs with strong borders, buttons with the
// property `primary` in the accent colour with white text.
QString component_style_sheet(const Palette& palette, std::uint16_t font_scale);

// A font of `family` at a fractional pixel size. QFont::setPixelSize takes whole pixels, so
// the size is set in points from the pixels at the screen's logical DPI.
QFont font_at_px(const QString& family, double px);

}  // namespace vilo::ui
