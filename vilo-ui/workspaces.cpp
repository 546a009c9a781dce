#include "vilo-ui/workspaces.h"

#include <array>

namespace vilo::ui {
namespace {

constexpr MenuItemDef entry(std::string_view key, bool ready = true) {
    return {key, key, ready};
}

constexpr auto overview = entry("menu-overview");

constexpr std::array pos_menu = {
    overview,
    entry("menu-pos-sale"),
    entry("menu-pos-held"),
    entry("menu-pos-receipts"),
    entry("menu-pos-returns"),
    entry("menu-pos-shift"),
    entry("menu-pos-catalogues"),
};

constexpr std::array sales_menu = {
    overview,
    entry("menu-sales-quotes"),
    entry("menu-sales-quote-new"),
    entry("menu-sales-invoices"),
    entry("menu-sales-returns"),
    entry("menu-sales-prices"),
    entry("menu-sales-catalogues"),
};

constexpr std::array purchasing_menu = {
    overview,
    entry("menu-purchasing-orders", false),
    entry("menu-purchasing-grn"),
    entry("menu-purchasing-grn-new"),
    entry("menu-purchasing-bills"),
    entry("menu-purchasing-returns"),
    entry("menu-purchasing-suppliers"),
    entry("menu-purchasing-reorder"),
};

constexpr std::array inventory_menu = {
    overview,
    entry("menu-inventory-items"),
    entry("menu-inventory-categories"),
    entry("menu-inventory-movements"),
    entry("menu-inventory-adjustments"),
    entry("menu-inventory-stocktake", false),
    entry("menu-inventory-labels"),
    entry("menu-inventory-low"),
};

constexpr std::array customers_menu = {
    overview,
    entry("menu-customers-list"),
    entry("menu-customers-enquiries"),
    entry("menu-customers-followups"),
    entry("menu-customers-segments"),
    entry("menu-customers-receivables"),
    entry("menu-customers-statements", false),
    entry("menu-customers-reminders", false),
};

constexpr std::array cash_menu = {
    overview,
    entry("menu-cash-registers"),
    entry("menu-cash-accounts"),
    entry("menu-cash-day-end"),
    entry("menu-cash-expenses"),
    entry("menu-cash-supplier-payments"),
    entry("menu-cash-cheques"),
};

constexpr std::array accounting_menu = {
    overview,
    entry("menu-accounting-chart"),
    entry("menu-accounting-journal", false),
    entry("menu-accounting-pl"),
    entry("menu-accounting-bs", false),
    entry("menu-accounting-tax"),
    entry("menu-accounting-opening"),
    entry("menu-accounting-export", false),
};

constexpr std::array reports_menu = {
    overview,
    entry("menu-reports-report"),
    entry("menu-reports-sales"),
    entry("menu-reports-profit"),
    entry("menu-reports-valuation"),
    entry("menu-reports-dead"),
    entry("menu-reports-debtors"),
    entry("menu-reports-cashiers"),
};

constexpr std::array admin_menu = {
    overview,
    entry("menu-admin-company"),
    entry("menu-admin-users"),
    entry("menu-admin-audit"),
    entry("menu-admin-backup"),
    entry("menu-admin-devices"),
    entry("menu-admin-printers"),
    entry("menu-admin-templates"),
    entry("menu-admin-tax"),
    entry("menu-admin-messaging"),
    entry("menu-admin-updates"),
};

const std::array<WorkspaceDef, 9> table = {{
    {"pos", "ws-pos", "ws-pos-desc", "M4 4h16v10H4z M8 20h8 M12 14v6 M7.5 8h5 M7.5 11h3", pos_menu,
     "F2", 0x0e6b5c, 0xddefea},
    {"sales", "ws-sales", "ws-sales-desc", "M6 3h9l4 4v14H6z M14 3v5h5 M9 12h7 M9 16h7", sales_menu,
     "F4", 0x1f4e8c, 0xe2ebf7},
    {"purchasing", "ws-purchasing", "ws-purchasing-desc",
     "M2 7h12v9H2z M14 10h4l3 3v3h-7 M5 18.5a1.5 1.5 0 1 0 3 0a1.5 1.5 0 1 0 -3 0 M15 18.5a1.5 "
     "1.5 0 1 0 3 0a1.5 1.5 0 1 0 -3 0",
     purchasing_menu, "F7", 0x7a4a0c, 0xf6e9d6},
    {"inventory", "ws-inventory", "ws-inventory-desc",
     "M3 7.5L12 3l9 4.5v9L12 21l-9-4.5z M3 7.5l9 4.5 9-4.5 M12 12v9", inventory_menu, std::nullopt,
     0x4b5a1e, 0xeaf0d9},
    {"customers", "ws-customers", "ws-customers-desc",
     "M9 11a3.5 3.5 0 1 0 0-7a3.5 3.5 0 1 0 0 7 M2.5 20c0-3.3 2.9-5.5 6.5-5.5s6.5 2.2 6.5 5.5 "
     "M16 4.3a3.5 3.5 0 0 1 0 6.4 M18 14.8c2 .7 3.5 2.4 3.5 5.2",
     customers_menu, std::nullopt, 0x7b2e5a, 0xf5e3ee},
    {"cash", "ws-cash", "ws-cash-desc",
     "M2.5 6.5h19v11h-19z M12 9.5a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5 M6 10v4 M18 10v4", cash_menu,
     std::nullopt, 0x2f5d3a, 0xe0efe3},
    {"accounting", "ws-accounting", "ws-accounting-desc",
     "M5 4h11a3 3 0 0 1 3 3v14H8a3 3 0 0 1-3-3z M5 18a3 3 0 0 1 3-3h11 M9 8h6", accounting_menu,
     std::nullopt, 0x3d3f8f, 0xe6e6f6},
    {"reports", "ws-reports", "ws-reports-desc", "M4 20h16 M7 16v-5 M12 16V7 M17 16v-8",
     reports_menu, std::nullopt, 0x8a3b12, 0xf7e3d8},
    {"admin", "ws-admin", "ws-admin-desc",
     "M4 6h9 M17 6h3 M4 12h3 M11 12h9 M4 18h11 M19 18h1 M15 4v4 M9 10v4 M17 16v4", admin_menu,
     std::nullopt, 0x3e4642, 0xe6e9e7},
}};

constexpr std::array<NamedIcon, 7> general_icons = {{
    {"lock", "M6 11h12v9H6z M8.5 11V8a3.5 3.5 0 0 1 7 0v3"},
    {"wifi",
     "M2.5 9a14 14 0 0 1 19 0 M5.5 12.5a9.5 9.5 0 0 1 13 0 M9 16a4.5 4.5 0 0 1 6 0 M12 19.5h.01"},
    {"wifi-off",
     "M3 3l18 18 M9 16a4.5 4.5 0 0 1 6 0 M5.5 12.5a9.5 9.5 0 0 1 4-2.3 M2.5 9a14 14 0 0 1 "
     "4.3-2.8 M12 19.5h.01"},
    {"monitor", "M3 4h18v12H3z M8 20h8 M12 16v4"},
    {"check", "M5 12.5l4.5 4.5L19 7.5"},
    {"close", "M6 6l12 12 M18 6L6 18"},
    {"chevron-right", "M9 6l6 6-6 6"},
}};

}  // namespace

std::span<const WorkspaceDef> workspaces() {
    return table;
}

const WorkspaceDef* workspace_by_name(std::string_view name) {
    for (const auto& workspace : table) {
        if (workspace.key == name) {
            return &workspace;
        }
    }
    return nullptr;
}

std::span<const NamedIcon> icon_paths() {
    return general_icons;
}

}  // namespace vilo::ui
