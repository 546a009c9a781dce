// Gathering the print header.

#include "vilo-core/doc/print_header.h"

#include <array>
#include <utility>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::doc {

namespace {

struct UnitWords {
    std::string_view code;
    CurrencyUnitWords words;
};

constexpr std::array<UnitWords, 13> kUnitWords = {{
    {"LKR", {"Rupees", "cents"}},
    {"INR", {"Rupees", "cents"}},
    {"PKR", {"Rupees", "cents"}},
    {"NPR", {"Rupees", "cents"}},
    {"USD", {"Dollars", "cents"}},
    {"AUD", {"Dollars", "cents"}},
    {"CAD", {"Dollars", "cents"}},
    {"SGD", {"Dollars", "cents"}},
    {"NZD", {"Dollars", "cents"}},
    {"EUR", {"Euros", "cents"}},
    {"GBP", {"Pounds", "pence"}},
    {"BDT", {"Taka", "paisa"}},
    {"MVR", {"Rufiyaa", "laari"}},
}};

}  // namespace

std::expected<PrintHeader, engine::CoreError> load_print_header(store::Connection& connection) {
    adm_company::CompanyProfile company = VILO_TRY(adm_company::load_company_profile(connection));
    // Only the registration counts here: a bad value in another tax setting must not stop
    // every printout.
    const auto registered =
        VILO_TRY(adm_settings::read_setting_json<bool>(connection, "tax.registered"));

    PrintHeader header;
    if (registered.value_or(false)) {
        auto number =
            VILO_TRY(adm_settings::read_setting_json<std::string>(connection, "tax.number"));
        if (number && !types::is_unicode_blank(*number)) {
            header.tax_number = std::move(number);
        }
    }
    header.name = std::move(company.name);
    header.address_lines = std::move(company.address_lines).value_or(std::string());
    header.phones = std::move(company.phones).value_or(std::string());
    header.footer = std::move(company.receipt_footer).value_or(std::string());
    const auto logo_allowed =
        VILO_TRY(adm_settings::read_setting_json<bool>(connection, "print.logo"));
    if (logo_allowed.value_or(true) && company.logo) {
        header.logo = std::move(company.logo);
    }
    return header;
}

std::expected<std::optional<std::string>, engine::CoreError> party_primary_phone(
    store::Connection& connection, const types::Id& party_id) {
    return store::first_row<engine::CoreError>(
        connection,
        "SELECT number_display FROM party_phones WHERE party_id = ?1 "
        "ORDER BY is_primary DESC, number_display LIMIT 1",
        [](const store::Statement& row) { return row.column_value<std::string>(0); }, party_id);
}

CurrencyUnitWords currency_unit_words(std::string_view code) {
    for (const UnitWords& entry : kUnitWords) {
        if (entry.code == code) {
            return entry.words;
        }
    }
    return {"", "cents"};
}

}  // namespace vilo::core::doc
