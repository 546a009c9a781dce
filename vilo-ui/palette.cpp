#include "vilo-ui/palette.h"

#include "vilo-types/fatal.h"

namespace vilo::ui {
namespace {

constexpr Palette light{
    .tones = {{{0x1e5a32, 0, 0xddf0e2},
               {0x8c1f15, 1, 0xf8deda},
               {0x7a3d00, 2, 0xfbe9d3},
               {0x1b4479, 3, 0xe0eaf7},
               {0x3e4642, 4, 0xe9ece8}}},
    .background = 0xf3f4f1,
    .surface = 0xffffff,
    .surface_alt = 0xf7f8f6,
    .chrome = 0x16201d,
    .chrome_raised = 0x22302c,
    .shade = 0xe2e6e1,
    .text = 0x1a1d1b,
    .text_muted = 0x5a615d,
    .text_secondary = 0x4a514d,
    .chrome_text = 0xe8eeea,
    .chrome_text_muted = 0xb9c4be,
    .border = 0xdcdfda,
    .border_strong = 0xc9cec9,
    .surface_sunken = 0xeceeeb,
    .accent = 0x0e6b5c,
    .accent_hover = 0x0b5a4d,
    .accent_soft = 0xeef6f3,
    .link = 0x1f4e8c,
    .danger = 0xb3261e,
    .warning = 0xc26a00,
    .info = 0x2b5fa6,
    .success = 0x2f7a47,
};

constexpr Palette dark{
    .tones = {{{0x9ed9b0, 0, 0x173323},
               {0xf2a99f, 1, 0x3d1a16},
               {0xf3c48a, 2, 0x3a2810},
               {0xa9c4ec, 3, 0x172a44},
               {0xc3cbc7, 4, 0x28302d}}},
    .background = 0x121816,
    .surface = 0x1b2321,
    .surface_alt = 0x212a28,
    .chrome = 0x0b110f,
    .chrome_raised = 0x1a2724,
    .shade = 0x18201e,
    .text = 0xe6ebe8,
    .text_muted = 0x9da7a2,
    .text_secondary = 0xb3bcb7,
    .chrome_text = 0xe8eeea,
    .chrome_text_muted = 0xb9c4be,
    .border = 0x2c3633,
    .border_strong = 0x3b4844,
    .surface_sunken = 0x242e2b,
    .accent = 0x2fa48f,
    .accent_hover = 0x45b8a3,
    .accent_soft = 0x16332d,
    .link = 0x7fa8e0,
    .danger = 0xe5675c,
    .warning = 0xf0a040,
    .info = 0x7fa8e0,
    .success = 0x6cc08a,
};

// The 22 colours in slot order, after the 15 words of the tone records.
constexpr std::array<std::uint32_t Palette::*, 22> colour_slots = {
    &Palette::background,    &Palette::surface,           &Palette::surface_alt,
    &Palette::chrome,        &Palette::chrome_raised,     &Palette::shade,
    &Palette::text,          &Palette::text_muted,        &Palette::text_secondary,
    &Palette::chrome_text,   &Palette::chrome_text_muted, &Palette::border,
    &Palette::border_strong, &Palette::surface_sunken,    &Palette::accent,
    &Palette::accent_hover,  &Palette::accent_soft,       &Palette::link,
    &Palette::danger,        &Palette::warning,           &Palette::info,
    &Palette::success,
};
static_assert(5 * 3 + colour_slots.size() == palette_slots);

}  // namespace

const Palette& light_palette() {
    return light;
}

const Palette& dark_palette() {
    return dark;
}

const Palette& palette_for(bool is_dark) {
    return is_dark ? dark : light;
}

ToneColors tone_of(const Palette& palette, Tone tone) {
    for (const auto& record : palette.tones) {
        if (record.number == static_cast<std::uint32_t>(tone)) {
            return {record.text, record.background};
        }
    }
    types::fatal("all tones");
}

std::uint32_t palette_slot(const Palette& palette, std::size_t slot) {
    if (slot < 15) {
        const auto& record = palette.tones[slot / 3];
        return slot % 3 == 0 ? record.text : slot % 3 == 1 ? record.number : record.background;
    }
    if (slot < palette_slots) {
        return palette.*colour_slots[slot - 15];
    }
    types::fatal("palette slot out of range");
}

}  // namespace vilo::ui
