// The company profile: the business's one `company` row, and the company component's tables.
//
// Migration step "company" 1 creates `company` (with its single row, id 1, so a fresh
// business reads the column defaults), `company_lww` (the per-field clocks of replicated
// changes) and `settings` (the replicated business settings, one JSON value per key). The
// component name and its version belong to the database format.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"

namespace vilo::core::adm_company {

inline constexpr std::string_view kCompanyComponent = "company";

struct CompanyProfile {
    std::string name;
    std::optional<std::string> legal_name;
    std::optional<std::string> address_lines;
    std::optional<std::string> phones;
    std::optional<std::string> email;
    std::optional<std::string> tax_ids_json;
    std::string country;
    std::string currency;
    std::string locale;
    std::string time_zone;
    // 1-12: the month in which the financial year starts.
    std::uint8_t fy_start_month = 1;
    std::uint8_t fy_start_day = 1;
    std::optional<std::string> receipt_footer;
    // The stored flag, or any document whose status is neither draft nor cancelled.
    bool currency_locked = false;
    std::optional<std::vector<std::uint8_t>> logo;

    friend bool operator==(const CompanyProfile&, const CompanyProfile&) = default;
};

std::vector<store::Migration> company_migrations();

// The migration, the side table `company_lww`, the kinds "adm.company.updated" and
// "adm.setting.set" and the projection that applies both (company_update.h).
void register_company_component(engine::ComponentRegistry& registry);

// The row with id 1. No row, a NULL in a required column or a value of another storage
// class fails with `Sqlite`.
std::expected<CompanyProfile, engine::CoreError> load_company_profile(
    store::Connection& connection);

}  // namespace vilo::core::adm_company
