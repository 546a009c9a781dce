// Route splitting and the two fixed tables.

#include "vilo-services/lib/routes.h"

#include <array>
#include <utility>

namespace vilo::services {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 11> kAreaWorkspace = {{
    {"pos", "pos"},
    {"sal", "sales"},
    {"cat", "sales"},
    {"pur", "purchasing"},
    {"inv", "inventory"},
    {"cus", "customers"},
    {"crm", "customers"},
    {"csh", "cash"},
    {"acc", "accounting"},
    {"rep", "reports"},
    {"adm", "admin"},
}};

constexpr std::array<Pair, 9> kWorkspaceArea = {{
    {"pos", "pos"},
    {"sales", "sal"},
    {"purchasing", "pur"},
    {"inventory", "inv"},
    {"customers", "cus"},
    {"cash", "csh"},
    {"accounting", "acc"},
    {"reports", "rep"},
    {"admin", "adm"},
}};

template <std::size_t N>
std::optional<std::string_view> look_up(const std::array<Pair, N>& table, std::string_view key) {
    for (const auto& [from, to] : table) {
        if (from == key) {
            return to;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<AppRoute> parse_app_route(std::string_view text) {
    constexpr std::string_view kScheme = "vilo://";
    if (!text.starts_with(kScheme)) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(kScheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return AppRoute{std::string(rest), {}};
    }
    return AppRoute{std::string(rest.substr(0, slash)), std::string(rest.substr(slash + 1))};
}

std::optional<std::string_view> area_workspace(std::string_view area) {
    return look_up(kAreaWorkspace, area);
}

std::optional<std::string_view> workspace_area(std::string_view workspace) {
    return look_up(kWorkspaceArea, workspace);
}

}  // namespace vilo::services
