// The blend of one rectangle.

#include "vilo-services/catalogue/share_card.h"

#include <algorithm>

namespace vilo::services::catalogue {

void blend_text_rect(const ShareCardText& text, std::int32_t x, std::int32_t y, std::uint32_t w,
                     std::uint32_t h, std::uint32_t colour) {
    // 64-bit bounds: an origin and offset near the 32-bit limits cannot wrap around.
    constexpr std::int64_t kSize = kShareCardSize;
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{text.x0} + x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{text.x0} + x + w, kSize);
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{text.y0} + y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{text.y0} + y + h, kSize);
    const std::uint32_t a = colour >> 24;
    const std::uint32_t rgb[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
    for (std::int64_t row = top; row < bottom; ++row) {
        for (std::int64_t col = left; col < right; ++col) {
            std::uint8_t* pixel = text.canvas.data() + 3 * (col + row * kSize);
            for (int c = 0; c < 3; ++c) {
                pixel[c] =
                    static_cast<std::uint8_t>((pixel[c] * (255 - a) + rgb[c] * a + 127) / 255);
            }
        }
    }
}

}  // namespace vilo::services::catalogue
