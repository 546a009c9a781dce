// The nine workspaces of the program in the order of the home screen's tiles: each one's key,
// title and description messages, function-key badge, colours, line icon and side menu, and
// the program's general icons. Constants built into the program; nothing here changes at run
// time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vilo::ui {

struct MenuItemDef {
    std::string_view id;  // what the shell selects the entry by; equal to label_key
    std::string_view label_key;
    bool ready;  // the entry's screen exists; only ready entries are listed
};

struct WorkspaceDef {
    std::string_view key;
    std::string_view title_key;  // "ws-" + key
    std::string_view desc_key;   // title_key + "-desc"
    std::string_view icon_path;  // SVG path data on a 24 x 24 grid
    std::span<const MenuItemDef> menu;
    std::optional<std::string_view> fkey;
    std::uint32_t accent;  // the icon's colour; in dark appearance mixed into the surface
    std::uint32_t tint;    // the side menu and icon tile in light appearance
};

struct NamedIcon {
    std::string_view name;
    std::string_view path;  // SVG path data
};

std::span<const WorkspaceDef> workspaces();

// The workspace whose key is exactly `name` (no trimming, no case folding), or null.
const WorkspaceDef* workspace_by_name(std::string_view name);

inline constexpr std::string_view home_icon_path = "M3 11l9-7 9 7 M5 10v10h14V10 M10 20v-6h4v6";

// The seven general icons: lock, wifi, wifi-off, monitor, check, close, chevron-right.
std::span<const NamedIcon> icon_paths();

}  // namespace vilo::ui
