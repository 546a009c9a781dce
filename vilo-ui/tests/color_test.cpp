// The colour rule: RGB through HSL to Qt and back unchanged, the tone byte, the dot colours and
// the channel mix of the dark tiles.
#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/color.h"
#include "vilo-ui/palette.h"
#include "vilo-ui/workspaces.h"

namespace vilo::ui {
namespace {

TEST(Color, ConvertsRgbToHsl) {
    struct Case {
        std::uint32_t rgb;
        Hsl hsl;
    };
    const std::vector<Case> cases = {
        {0xffffff, {0, 0, 1}},
        {0x000000, {0, 0, 0}},
        {0x808080, {0, 0, 128 / 255.0}},
        {0xff0000, {0, 1, 0.5}},
        {0x00ff00, {1 / 3.0, 1, 0.5}},
        {0x0000ff, {2 / 3.0, 1, 0.5}},
        // Red is the largest with blue above green: the hue wraps to just under 1.
        {0xff0080, {(6 - 128 / 255.0) / 6, 1, 0.5}},
        // Below half lightness the saturation divides by 2l.
        {0x0e6b5c,
         {((0x5c - 0x0e) / 255.0 / ((0x6b - 0x0e) / 255.0) + 2) / 6,
          (0x6b - 0x0e) / 255.0 / ((0x6b + 0x0e) / 255.0), (0x6b + 0x0e) / 510.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rgb);
        const auto hsl = rgb_to_hsl(c.rgb);
        EXPECT_NEAR(hsl.hue, c.hsl.hue, 1e-12);
        EXPECT_NEAR(hsl.saturation, c.hsl.saturation, 1e-12);
        EXPECT_NEAR(hsl.lightness, c.hsl.lightness, 1e-12);
        EXPECT_EQ(hsl.alpha, 1.0);
    }
}

TEST(Color, EveryDesignColourComesBackAsTheSameRgb) {
    std::vector<std::uint32_t> colours;
    for (const auto* palette : {&light_palette(), &dark_palette()}) {
        for (std::size_t slot = 0; slot < palette_slots; ++slot) {
            colours.push_back(palette_slot(*palette, slot));
        }
    }
    for (const auto& workspace : workspaces()) {
        colours.push_back(workspace.accent);
        colours.push_back(workspace.tint);
    }
    // And a spread over the whole cube.
    for (std::uint32_t rgb = 0; rgb <= 0xffffff; rgb += 0x010307) {
        colours.push_back(rgb);
    }
    for (const auto rgb : colours) {
        const auto colour = ui_color(rgb);
        ASSERT_EQ(colour.rgb() & 0xffffff, rgb) << std::hex << rgb;
        ASSERT_EQ(colour.alpha(), 255);
    }
}

TEST(Color, TonesDotsAndMixes) {
    EXPECT_EQ(tone_from_byte(7), Tone::Neutral);
    EXPECT_EQ(tone_from_byte(4), Tone::Neutral);
    EXPECT_EQ(tone_from_byte(1), Tone::Danger);
    struct Dot {
        Tone tone;
        std::uint32_t light;
        std::uint32_t dark;
    };
    const std::vector<Dot> dots = {
        {Tone::Success, 0x2f7a47, 0x6cc08a}, {Tone::Danger, 0xb3261e, 0xe5675c},
        {Tone::Warning, 0xc26a00, 0xf0a040}, {Tone::Info, 0x2b5fa6, 0x7fa8e0},
        {Tone::Neutral, 0x2f7a47, 0x6cc08a},
    };
    for (const auto& dot : dots) {
        EXPECT_EQ(dot_color(light_palette(), dot.tone), dot.light);
        EXPECT_EQ(dot_color(dark_palette(), dot.tone), dot.dark);
    }
    // 18 % of the accent into the dark surface 1B2321, each channel rounded.
    EXPECT_EQ(mix_rgb(0x1b2321, 0x0e6b5c, 18), 0x19302cu);
    // A channel at exactly half rounds away from zero: 0.5 * 1 + 0.5 * 0 = 0.5 -> 1.
    EXPECT_EQ(mix_rgb(0x000000, 0x010101, 50), 0x010101u);
    EXPECT_EQ(mix_rgb(0x123456, 0xabcdef, 0), 0x123456u);
    EXPECT_EQ(mix_rgb(0x123456, 0xabcdef, 100), 0xabcdefu);
}

}  // namespace
}  // namespace vilo::ui
