// In-app routes ("vilo://adm/devices") and the lookups between area codes and workspaces.
//
// A route names an area by its three-letter code; the window names workspaces by words. Two
// areas live inside another area's workspace ("cat" in "sales", "crm" in "customers"), so the
// two lookups are not inverse. Every comparison is byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vilo::services {

struct AppRoute {
    std::string area;
    std::string path;
    friend bool operator==(const AppRoute&, const AppRoute&) = default;
};

// "vilo://" then the area up to the first slash, the path after it (empty without one).
std::optional<AppRoute> parse_app_route(std::string_view text);

std::optional<std::string_view> area_workspace(std::string_view area);
std::optional<std::string_view> workspace_area(std::string_view workspace);

}  // namespace vilo::services
