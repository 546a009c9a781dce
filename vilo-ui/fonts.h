// The program's embedded fonts: IBM Plex Sans (400 to 700) and IBM Plex Mono (400, 500),
// compiled in as Qt resources with their licence (":/vilo/fonts/OFL.txt").
//
// Names in Sinhala and Tamil are drawn with the system's Noto fonts, which Qt's font fallback
// finds on its own.
#pragma once

#include <array>
#include <string_view>

namespace vilo::ui {

struct EmbeddedFont {
    std::string_view resource;
    std::string_view family;
    std::string_view style;
    int weight;  // CSS weight, as QFont::Weight counts it
};

inline constexpr std::string_view sans_family = "IBM Plex Sans";
inline constexpr std::string_view mono_family = "IBM Plex Mono";

// In the order they are registered.
inline constexpr std::array<EmbeddedFont, 6> embedded_fonts = {{
    {":/vilo/fonts/IBMPlexSans_400Regular.ttf", sans_family, "Regular", 400},
    {":/vilo/fonts/IBMPlexSans_500Medium.ttf", sans_family, "Medium", 500},
    {":/vilo/fonts/IBMPlexSans_600SemiBold.ttf", sans_family, "SemiBold", 600},
    {":/vilo/fonts/IBMPlexSans_700Bold.ttf", sans_family, "Bold", 700},
    {":/vilo/fonts/IBMPlexMono_400Regular.ttf", mono_family, "Regular", 400},
    {":/vilo/fonts/IBMPlexMono_500Medium.ttf", mono_family, "Medium", 500},
}};

// Adds the six faces to Qt's font database, once per process. A face that Qt refuses, or that
// is not the family, style and weight it should be, stops the program ("embedded fonts are
// valid"): only a broken build can cause it.
void register_embedded_fonts();

}  // namespace vilo::ui
