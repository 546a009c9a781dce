// The appearance value `ViloTheme` (text size, light or dark, touch layout), the start-up of
// the UI globals, and applying a user's appearance.
//
// Views read `current_theme()` whenever they build or restyle themselves: its dark flag picks
// the palette and its font scale multiplies every design text size. Everything here runs on
// the UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <QEvent>

#include "vilo-ui/palette.h"

namespace vilo::ui {

enum class ThemeMode : std::uint8_t { Light = 0, Dark = 1, System = 2 };

struct ViloTheme {
    static constexpr std::string_view global_name = "ViloTheme";
    std::uint16_t font_scale = 100;  // percent, always 100 to 130
    ThemeMode mode = ThemeMode::Light;
    bool dark = false;  // the mode in force
    bool touch_layout = false;

    friend bool operator==(const ViloTheme&, const ViloTheme&) = default;
};

// Whether the desktop asks for a dark appearance. Qt 6.4 has no colour-scheme query, so the
// program reads the lightness of the platform palette's window colour, taken before its own
// palette replaces it; tests put a fake in its place.
class SystemAppearance {
  public:
    virtual ~SystemAppearance() = default;
    virtual bool is_dark() const = 0;
};

// An answer fixed when it is made: the platform's, read once, or a test's.
class FixedAppearance final : public SystemAppearance {
  public:
    explicit FixedAppearance(bool dark) : dark_(dark) {}
    bool is_dark() const override { return dark_; }

  private:
    bool dark_;
};

struct SystemAppearanceSource {
    static constexpr std::string_view global_name = "SystemAppearanceSource";
    std::shared_ptr<const SystemAppearance> appearance;
};

// The platform's answer, read from the application palette at the time it is made.
std::shared_ptr<const SystemAppearance> read_platform_appearance();

// Installs the UI globals once at start-up, before any window opens: Fusion, the embedded
// fonts, `Strings`, `ViloTheme` {100, Light, false, false} and the light component theme.
void init_ui_globals();

const ViloTheme& current_theme();

const Palette& current_palette();

// The tone's colours in the current mode's palette.
ToneColors tone_colors(Tone tone);

// A user's appearance: the scale clamped to 100..130, System resolved now from the desktop,
// the theme replaced and the component theme rewritten, then every built widget is sent the
// appearance-change event so it restyles itself from the new theme.
void apply_appearance(ThemeMode mode, int font_scale, bool touch_layout);

// The event type `apply_appearance` sends to every widget.
QEvent::Type appearance_change_event();

// A design text size at the current font scale: 12 px is 15.6 px at 130 %.
double scaled_text_px(double design_px);

}  // namespace vilo::ui
