// Payloads of the business setting, company profile and first-run setup events.
//
// `adm.setting.set` carries one replicated setting as its key and JSON text; the latest clock
// wins when it is applied. `adm.company.updated` carries only the company fields being
// changed (an absent field leaves the stored value alone); its logo is a three-state change:
// unchanged, removed or set to new image bytes, and its JSON shows null for both of the first
// two. Its payload layout is at version 2; version 1 had no logo, and such a payload reads
// with the logo unchanged. `shl.setup.completed` records the end of the first-run setup,
// where the earliest completion wins on every PC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

inline constexpr std::string_view kSettingSetKind = "adm.setting.set";
inline constexpr std::string_view kCompanyUpdatedKind = "adm.company.updated";
inline constexpr std::string_view kSetupCompletedKind = "shl.setup.completed";

struct SettingSet {
    std::string key;         // dotted, such as "sal.quotation.valid_days"
    std::string value_json;  // the new value as JSON text
    VILO_RECORD(SettingSet, key, value_json)
};

// Unchanged (absent), removed (present but empty) or set to the new image's bytes.
using LogoChange = std::optional<std::optional<std::vector<std::uint8_t>>>;

// The changed company fields; an absent one keeps its stored value.
struct CompanyFields {
    std::optional<std::string> name;
    std::optional<std::string> legal_name;
    std::optional<std::string> address_lines;
    std::optional<std::string> phones;
    std::optional<std::string> email;
    std::optional<std::string> tax_ids_json;
    std::optional<std::string> country;
    std::optional<std::string> currency;
    std::optional<std::string> locale;
    std::optional<std::string> time_zone;
    std::optional<std::uint8_t> fy_start_month;
    std::optional<std::uint8_t> fy_start_day;
    std::optional<std::string> receipt_footer;
    LogoChange logo;
    VILO_RECORD(CompanyFields, name, legal_name, address_lines, phones, email, tax_ids_json,
                country, currency, locale, time_zone, fy_start_month, fy_start_day, receipt_footer,
                logo)
};

struct CompanyUpdated {
    CompanyFields fields;
    VILO_RECORD(CompanyUpdated, fields)
};

// The version-1 layout: the same fields without the logo.
struct CompanyFieldsV1 {
    std::optional<std::string> name;
    std::optional<std::string> legal_name;
    std::optional<std::string> address_lines;
    std::optional<std::string> phones;
    std::optional<std::string> email;
    std::optional<std::string> tax_ids_json;
    std::optional<std::string> country;
    std::optional<std::string> currency;
    std::optional<std::string> locale;
    std::optional<std::string> time_zone;
    std::optional<std::uint8_t> fy_start_month;
    std::optional<std::uint8_t> fy_start_day;
    std::optional<std::string> receipt_footer;
    VILO_RECORD(CompanyFieldsV1, name, legal_name, address_lines, phones, email, tax_ids_json,
                country, currency, locale, time_zone, fy_start_month, fy_start_day, receipt_footer)
};

struct CompanyUpdatedV1 {
    CompanyFieldsV1 fields;
    VILO_RECORD(CompanyUpdatedV1, fields)
};

// A version-1 change read into the current record: the logo unchanged.
CompanyUpdated upgrade_company_updated(CompanyUpdatedV1 v1);

// An `adm.company.updated` payload written with schema `version`: version 0 has no reader, a
// version-1 payload reads as the old layout or the current one (each only when it uses every
// byte), version 2 and later read the current layout.
types::encoding::Result<CompanyUpdated> read_company_updated(std::uint16_t version,
                                                             types::encoding::ByteView bytes);

// The audit description of such a payload, under the same reading rule.
types::encoding::Result<nlohmann::ordered_json> describe_company_updated(
    std::uint16_t version, types::encoding::ByteView bytes);

struct SetupCompleted {
    std::string edition;  // the `shell_state.edition` chosen, such as "general"
    bool sample_loaded = false;
    VILO_RECORD(SetupCompleted, edition, sample_loaded)
};

}  // namespace vilo::core::records
