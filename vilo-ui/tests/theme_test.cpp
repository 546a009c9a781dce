// The appearance value, the palettes and tones, and the component theme they produce.
#include <QApplication>
#include <QFont>
#include <QPalette>

#include <gtest/gtest.h>

#include "ui_test_support.h"
#include "vilo-ui/component_theme.h"
#include "vilo-ui/globals.h"
#include "vilo-ui/theme.h"

namespace vilo::ui {
namespace {

class Theme : public ::testing::Test {
  protected:
    void TearDown() override { test::reset_ui(); }
};

QColor rgb(std::uint32_t value) {
    return QColor::fromRgb(static_cast<QRgb>(value));
}

double application_font_px() {
    return QApplication::font().pointSizeF() * 96.0 / 72.0;
}

TEST_F(Theme, StartsLightAtScale100WithTheAccentAsPrimary) {
    EXPECT_EQ(current_theme(), (ViloTheme{100, ThemeMode::Light, false, false}));
    const auto& component = global<ComponentTheme>();
    EXPECT_EQ(component.palette.accent, 0x0e6b5cu);
    EXPECT_DOUBLE_EQ(component.base_text_px, 14.0);
    EXPECT_EQ(component.corner_radius, 8);
    EXPECT_EQ(component.font_family, "IBM Plex Sans");
    EXPECT_EQ(component.mono_family, "IBM Plex Mono");
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), rgb(0x0e6b5c));
    EXPECT_EQ(QApplication::palette().color(QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), rgb(0xf3f4f1));
    EXPECT_EQ(QApplication::palette().color(QPalette::Link), rgb(0x1f4e8c));
    EXPECT_EQ(QApplication::font().family(), "IBM Plex Sans");
    EXPECT_NEAR(application_font_px(), 14.0, 1e-9);
}

TEST_F(Theme, ClampsTheScaleAndSizesTheTextFromIt) {
    struct Case {
        int requested;
        std::uint16_t stored;
    };
    const std::vector<Case> cases = {{90, 100},  {150, 130}, {115, 115}, {100, 100},
                                     {130, 130}, {101, 101}, {-5, 100},  {70000, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        apply_appearance(ThemeMode::Light, c.requested, true);
        EXPECT_EQ(current_theme(), (ViloTheme{c.stored, ThemeMode::Light, false, true}));
        const double px = 14.0 * c.stored / 100.0;
        EXPECT_DOUBLE_EQ(global<ComponentTheme>().base_text_px, px);
        // Fractional sizes survive: 115 % is 16.1 px, not 16.
        EXPECT_NEAR(application_font_px(), px, 1e-9);
    }
    apply_appearance(ThemeMode::Light, 115, false);
    EXPECT_NEAR(application_font_px(), 16.1, 1e-9);
    EXPECT_DOUBLE_EQ(scaled_text_px(12), 12 * 1.15);
}

TEST_F(Theme, ResolvesTheModeToThePaletteInForce) {
    struct Case {
        ThemeMode mode;
        bool desktop_dark;
        bool dark;
        std::uint32_t background;
    };
    const std::vector<Case> cases = {
        {ThemeMode::System, true, true, 0x121816},
        {ThemeMode::System, false, false, 0xf3f4f1},
        {ThemeMode::Dark, false, true, 0x121816},
        {ThemeMode::Light, true, false, 0xf3f4f1},
    };
    const auto platform = global<SystemAppearanceSource>();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.desktop_dark);
        install_global(SystemAppearanceSource{std::make_shared<FixedAppearance>(c.desktop_dark)});
        apply_appearance(c.mode, 100, false);
        EXPECT_EQ(current_theme().dark, c.dark);
        EXPECT_EQ(current_theme().mode, c.mode);
        EXPECT_EQ(current_palette().background, c.background);
        EXPECT_EQ(global<ComponentTheme>().palette.background, c.background);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), rgb(c.background));
    }
    install_global(platform);
}

// The desktop's own palette, as the platform hands it over before the program starts: start-up
// reads it once, and "Match system" follows what it read.
TEST_F(Theme, StartUpReadsTheDesktopPaletteForMatchSystem) {
    struct Case {
        std::uint32_t desktop_window;
        bool dark;
        std::uint32_t background;
    };
    const std::vector<Case> cases = {
        {0x2b2b2b, true, 0x121816},
        {0xefefef, false, 0xf3f4f1},
    };
    const auto platform = global<SystemAppearanceSource>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop_window);
        // As before the first start-up: no answer read yet, the desktop's palette in force.
        detail::store_global(typeid(SystemAppearanceSource), nullptr);
        ASSERT_FALSE(has_global<SystemAppearanceSource>());
        QPalette desktop = QApplication::palette();
        desktop.setColor(QPalette::Window, rgb(c.desktop_window));
        QApplication::setPalette(desktop);
        init_ui_globals();
        EXPECT_EQ(global<SystemAppearanceSource>().appearance->is_dark(), c.dark);
        // The program's own palette replaced the desktop's, which is not read again.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), rgb(0xf3f4f1));
        apply_appearance(ThemeMode::System, 100, false);
        EXPECT_EQ(current_theme().dark, c.dark);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), rgb(c.background));
    }
    install_global(platform);
}

TEST_F(Theme, TonesFollowTheMode) {
    EXPECT_EQ(tone_colors(Tone::Danger), (ToneColors{0x8c1f15, 0xf8deda}));
    apply_appearance(ThemeMode::Dark, 100, false);
    EXPECT_EQ(tone_colors(Tone::Danger), (ToneColors{0xf2a99f, 0x3d1a16}));
    const std::vector<std::pair<Tone, ToneColors>> dark = {
        {Tone::Success, {0x9ed9b0, 0x173323}},
        {Tone::Warning, {0xf3c48a, 0x3a2810}},
        {Tone::Info, {0xa9c4ec, 0x172a44}},
        {Tone::Neutral, {0xc3cbc7, 0x28302d}},
    };
    for (const auto& [tone, colours] : dark) {
        EXPECT_EQ(tone_colors(tone), colours) << static_cast<int>(tone);
    }
}

TEST(Palette, SlotsCountToneWordsThenColours) {
    struct Case {
        std::size_t slot;
        std::uint32_t light;
        std::uint32_t dark;
    };
    const std::vector<Case> cases = {
        {0, 0x1e5a32, 0x9ed9b0},  {4, 1, 1},
        {5, 0xf8deda, 0x3d1a16},  {15, 0xf3f4f1, 0x121816},
        {16, 0xffffff, 0x1b2321}, {17, 0xf7f8f6, 0x212a28},
        {26, 0xdcdfda, 0x2c3633}, {29, 0x0e6b5c, 0x2fa48f},
        {36, 0x2f7a47, 0x6cc08a},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(palette_slot(light_palette(), c.slot), c.light) << c.slot;
        EXPECT_EQ(palette_slot(dark_palette(), c.slot), c.dark) << c.slot;
    }
}

struct NeverInstalled {
    static constexpr std::string_view global_name = "NeverInstalled";
};

TEST(UiGlobals, ReadingOneNeverInstalledStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(global<NeverInstalled>(),
                 "UI global read before it was installed: NeverInstalled");
    auto broken = light_palette();
    broken.tones[3].number = 9;
    EXPECT_DEATH(tone_of(broken, Tone::Info), "all tones");
    EXPECT_EQ(tone_of(broken, Tone::Neutral), (ToneColors{0x3e4642, 0xe9ece8}));
}

}  // namespace
}  // namespace vilo::ui
