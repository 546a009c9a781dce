#include "vilo-ui/color.h"

#include <algorithm>
#include <cmath>

namespace vilo::ui {

Hsl rgb_to_hsl(std::uint32_t rgb) {
    const double r = ((rgb >> 16) & 0xff) / 255.0;
    const double g = ((rgb >> 8) & 0xff) / 255.0;
    const double b = (rgb & 0xff) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2.0;
    double s = 0.0;
    if (l != 0.0 && l != 1.0) {
        s = l < 0.5 ? (max - min) / (2.0 * l) : (max - min) / (2.0 - 2.0 * l);
    }
    double h = 0.0;
    if (max != min) {
        const double span = max - min;
        if (max == r) {
            h = std::fmod((g - b) / span, 6.0);
            if (h < 0.0) {
                h += 6.0;
            }
            h /= 6.0;
        } else if (max == g) {
            h = ((b - r) / span + 2.0) / 6.0;
        } else {
            h = ((r - g) / span + 4.0) / 6.0;
        }
    }
    return {h, s, l, 1.0};
}

QColor ui_color(std::uint32_t rgb) {
    const auto hsl = rgb_to_hsl(rgb);
    return QColor::fromHslF(static_cast<float>(hsl.hue), static_cast<float>(hsl.saturation),
                            static_cast<float>(hsl.lightness), static_cast<float>(hsl.alpha));
}

std::uint32_t mix_rgb(std::uint32_t base, std::uint32_t over, int percent_over) {
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
        const int a = static_cast<int>((over >> shift) & 0xff);
        const int s = static_cast<int>((base >> shift) & 0xff);
        // Non-negative, so adding half before the division rounds halves away from zero.
        const int channel = (percent_over * a + (100 - percent_over) * s + 50) / 100;
        out |= static_cast<std::uint32_t>(channel) << shift;
    }
    return out;
}

Tone tone_from_byte(std::uint8_t value) {
    return value >= 4 ? Tone::Neutral : static_cast<Tone>(value);
}

std::uint32_t dot_color(const Palette& palette, Tone tone) {
    switch (tone) {
        case Tone::Danger:
            return palette.danger;
        case Tone::Warning:
            return palette.warning;
        case Tone::Info:
            return palette.info;
        case Tone::Success:
        case Tone::Neutral:
            break;
    }
    return palette.success;
}

}  // namespace vilo::ui
