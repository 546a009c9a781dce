// Drawing shaped text onto a share card: blending one covered rectangle into the canvas.
//
// The card is 1080 × 1080 pixels, three bytes per pixel (red, green, blue), rows top to
// bottom. The text renderer reports what a glyph covers as rectangles whose colour's alpha is
// the coverage; each is blended in whole-number arithmetic and clipped on every side, so
// nothing is ever written outside the canvas.
#pragma once

#include <cstdint>
#include <span>

namespace vilo::services::catalogue {

inline constexpr std::int32_t kShareCardSize = 1080;

struct ShareCardText {
    std::span<std::uint8_t> canvas;  // kShareCardSize² × 3 bytes
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
};

// `colour` is 0xAARRGGBB; x, y are offsets from the text origin.
void blend_text_rect(const ShareCardText& text, std::int32_t x, std::int32_t y, std::uint32_t w,
                     std::uint32_t h, std::uint32_t colour);

}  // namespace vilo::services::catalogue
