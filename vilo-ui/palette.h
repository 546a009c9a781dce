// The program's two colour palettes (light and dark) and the five status tones.
//
// A palette is five tone records (text colour, the tone's number, background colour) in tone
// order, then 22 named colours; colours are 0xRRGGBB. Some screens address a palette by slot,
// 0 to 36: the 15 words of the tone records first, then the colours (slot 17 is `surface_alt`).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vilo::ui {

enum class Tone : std::uint8_t { Success = 0, Danger = 1, Warning = 2, Info = 3, Neutral = 4 };

struct ToneRecord {
    std::uint32_t text;
    std::uint32_t number;
    std::uint32_t background;
};

struct ToneColors {
    std::uint32_t text;
    std::uint32_t background;

    friend bool operator==(const ToneColors&, const ToneColors&) = default;
};

struct Palette {
    std::array<ToneRecord, 5> tones;
    std::uint32_t background;      // window and page background
    std::uint32_t surface;         // raised surfaces
    std::uint32_t surface_alt;     // between background and surface
    std::uint32_t chrome;          // dark in both modes
    std::uint32_t chrome_raised;   // a step lighter than chrome
    std::uint32_t shade;           // a step darker than background in light mode
    std::uint32_t text;            // body text
    std::uint32_t text_muted;      // muted text
    std::uint32_t text_secondary;  // between text and text_muted
    std::uint32_t chrome_text;
    std::uint32_t chrome_text_muted;
    std::uint32_t border;          // borders and dividers
    std::uint32_t border_strong;   // input borders
    std::uint32_t surface_sunken;  // a step darker than surface
    std::uint32_t accent;
    std::uint32_t accent_hover;
    std::uint32_t accent_soft;  // a pale tint of accent
    std::uint32_t link;         // links and focus
    std::uint32_t danger;
    std::uint32_t warning;
    std::uint32_t info;
    std::uint32_t success;
};

inline constexpr std::size_t palette_slots = 37;

const Palette& light_palette();
const Palette& dark_palette();
const Palette& palette_for(bool dark);

// The tone's record, found by its number among the five.
ToneColors tone_of(const Palette& palette, Tone tone);

// Slot 0 to 36 as described above; a slot beyond them is a programming error.
std::uint32_t palette_slot(const Palette& palette, std::size_t slot);

}  // namespace vilo::ui
