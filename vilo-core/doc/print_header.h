// The business's own block at the top of every printed sales document and catalogue.
//
// The header gathers the company's name, address, phones, receipt footer and logo from the
// company profile, and the tax registration number from the business settings. The tax
// number is printed only for a tax-registered business with a number that is not blank,
// and then exactly as stored; the logo only while the setting "print.logo" allows it. Any
// read error fails the whole header: nothing is printed from half of it.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::doc {

struct PrintHeader {
    std::string name;
    // The empty text when the profile has none.
    std::string address_lines;
    std::string phones;
    std::string footer;
    std::optional<std::string> tax_number;
    std::optional<std::vector<std::uint8_t>> logo;

    friend bool operator==(const PrintHeader&, const PrintHeader&) = default;
};

std::expected<PrintHeader, engine::CoreError> load_print_header(store::Connection& connection);

// The party's primary phone as shown; without a primary one the first in text order;
// absent for a party without phones.
std::expected<std::optional<std::string>, engine::CoreError> party_primary_phone(
    store::Connection& connection, const types::Id& party_id);

struct CurrencyUnitWords {
    // Names the whole units ("Pounds"); empty for a currency without a known word.
    std::string_view major;
    // Names the minor units ("pence").
    std::string_view minor;

    friend bool operator==(const CurrencyUnitWords&, const CurrencyUnitWords&) = default;
};

// The words an amount in `code` is printed with in words; the code is compared byte for
// byte, so "usd" is not "USD".
CurrencyUnitWords currency_unit_words(std::string_view code);

}  // namespace vilo::core::doc
