// The company profile's table and reader.

#include "vilo-core/adm_company/company_profile.h"

#include <memory>

#include "vilo-core/adm_company/company_update.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_company {

namespace {

constexpr std::string_view kCompanyV1 = R"sql(
CREATE TABLE company (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    name TEXT NOT NULL DEFAULT '',
    legal_name TEXT,
    address_lines TEXT,
    phones TEXT,
    email TEXT,
    logo_blob BLOB,
    tax_ids_json TEXT,
    country TEXT NOT NULL DEFAULT 'ZZ',
    currency TEXT NOT NULL DEFAULT 'USD',
    locale TEXT NOT NULL DEFAULT 'en',
    time_zone TEXT NOT NULL DEFAULT 'UTC',
    fy_start_month INTEGER NOT NULL DEFAULT 1,
    fy_start_day INTEGER NOT NULL DEFAULT 1,
    receipt_footer TEXT,
    currency_locked INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE company_lww (
    entity_id BLOB NOT NULL,
    field TEXT NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_id, field)
);
CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value_json TEXT NOT NULL,
    hlc BLOB NOT NULL
);
INSERT INTO company(id) VALUES (1);
)sql";

constexpr std::string_view kSelectCompany =
    "SELECT name, legal_name, address_lines, phones, email, tax_ids_json, country, currency, "
    "locale, time_zone,\n"
    "    fy_start_month, fy_start_day, receipt_footer,\n"
    "    currency_locked OR EXISTS (SELECT 1 FROM documents WHERE status NOT IN ('draft', "
    "'cancelled')),\n"
    "    logo_blob\n"
    "    FROM company WHERE id = 1";

std::expected<CompanyProfile, engine::CoreError> profile_from_row(const store::Statement& row) {
    CompanyProfile profile;
    profile.name = VILO_TRY(row.column_value<std::string>(0));
    profile.legal_name = VILO_TRY(row.column_value<std::optional<std::string>>(1));
    profile.address_lines = VILO_TRY(row.column_value<std::optional<std::string>>(2));
    profile.phones = VILO_TRY(row.column_value<std::optional<std::string>>(3));
    profile.email = VILO_TRY(row.column_value<std::optional<std::string>>(4));
    profile.tax_ids_json = VILO_TRY(row.column_value<std::optional<std::string>>(5));
    profile.country = VILO_TRY(row.column_value<std::string>(6));
    profile.currency = VILO_TRY(row.column_value<std::string>(7));
    profile.locale = VILO_TRY(row.column_value<std::string>(8));
    profile.time_zone = VILO_TRY(row.column_value<std::string>(9));
    // Kept as their low eight bits, as the profile record holds them.
    profile.fy_start_month =
        static_cast<std::uint8_t>(VILO_TRY(row.column_value<std::int64_t>(10)));
    profile.fy_start_day = static_cast<std::uint8_t>(VILO_TRY(row.column_value<std::int64_t>(11)));
    profile.receipt_footer = VILO_TRY(row.column_value<std::optional<std::string>>(12));
    profile.currency_locked = VILO_TRY(row.column_value<bool>(13));
    profile.logo = VILO_TRY(row.column_value<std::optional<std::vector<std::uint8_t>>>(14));
    return profile;
}

}  // namespace

std::vector<store::Migration> company_migrations() {
    return {store::Migration{std::string(kCompanyComponent), 1, std::string(kCompanyV1)}};
}

void register_company_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(company_migrations());
    registry.add_lww_table("company_lww");
    registry.register_op_kind(kCompanyUpdatedOp);
    registry.register_op_kind(adm_settings::kSettingSetOp);
    registry.add_projection(std::make_shared<CompanyProjection>());
}

std::expected<CompanyProfile, engine::CoreError> load_company_profile(
    store::Connection& connection) {
    auto profile =
        VILO_TRY(store::first_row<engine::CoreError>(connection, kSelectCompany, profile_from_row));
    if (!profile) {
        return std::unexpected(
            engine::CoreError(store::SqliteError::no_row("no company profile row")));
    }
    return std::move(*profile);
}

}  // namespace vilo::core::adm_company
