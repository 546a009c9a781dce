// Gathering the print header.

#include "vilo-core/doc/print_header.h"

#include <array>
#include <utility>

#include "vilo-core/acc/tax_settings.h"
#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/doc/row_mapper.h"
#include "vilo-types/try.h"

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

// Decodes one UTF-8 sequence at `i` (the text is valid UTF-8: it came out of the JSON reader).
char32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        i += 1;
        return lead;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t cp = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) {
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

bool is_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// True when nothing but white space is left once both ends are trimmed.
bool is_blank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!is_white_space(next_code_point(text, i))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::expected<PrintHeader, engine::CoreError> load_print_header(store::Connection& connection) {
    adm_company::CompanyProfile company = VILO_TRY(adm_company::load_company_profile(connection));
    const acc::TaxSettings tax = VILO_TRY(acc::load_tax_settings(connection));

    PrintHeader header;
    if (tax.registered) {
        auto number =
            VILO_TRY(adm_settings::read_setting_json<std::string>(connection, "tax.number"));
        if (number && !is_blank(*number)) {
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
    auto phones = VILO_TRY(read_rows(
        connection,
        "SELECT number_display FROM party_phones WHERE party_id = ?1 "
        "ORDER BY is_primary DESC, number_display LIMIT 1",
        [](const Row& row) { return row.text(0); }, party_id));
    if (phones.empty()) {
        return std::nullopt;
    }
    return std::optional<std::string>(std::move(phones.front()));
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
