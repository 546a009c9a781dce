// Colours on their way to Qt. Every colour of the design is a 24-bit RGB constant that reaches
// the widgets through hue, saturation and lightness with alpha 1; the conversion gives back
// exactly the RGB it was made from, so a drawn pixel can be compared with the constant.
#pragma once

#include <cstdint>

#include <QColor>

#include "vilo-ui/palette.h"

namespace vilo::ui {

struct Hsl {
    double hue;         // 0 to 1
    double saturation;  // 0 to 1
    double lightness;   // 0 to 1
    double alpha = 1.0;

    friend bool operator==(const Hsl&, const Hsl&) = default;
};

// The standard conversion: lightness is the mean of the largest and smallest channel,
// saturation 0 at lightness 0 or 1, hue tested against red first, then green.
Hsl rgb_to_hsl(std::uint32_t rgb);

// The colour as Qt draws it, built from its HSL form.
QColor ui_color(std::uint32_t rgb);

// Each channel `percent_over` % of `over` mixed into the rest of `base`, rounded to the nearest
// integer with halves away from zero.
std::uint32_t mix_rgb(std::uint32_t base, std::uint32_t over, int percent_over);

// A tone travels as one byte; every value from 4 up is Neutral.
Tone tone_from_byte(std::uint8_t value);

// The strong colour of a tone's status dot: Neutral takes Success's green.
std::uint32_t dot_color(const Palette& palette, Tone tone);

}  // namespace vilo::ui
