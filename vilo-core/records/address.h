// The postal address of a party or of a customer's site.
//
// Kept as JSON text in the nullable `parties.address_json` and `crm_sites.address_json`; an
// edit replaces the whole value, and NULL means no address was entered (read as six empty
// texts). Every key is required and must hold a string. Sales documents show an address on
// one line read straight from the JSON, which never fails: what cannot be read is left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/encoding/error.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

struct Address {
    std::string line1;
    std::string line2;
    std::string city;
    std::string region;
    std::string postal_code;
    std::string country;
    VILO_RECORD(Address, line1, line2, city, region, postal_code, country)
};

// The record of a stored column; NULL is the empty address.
types::encoding::Result<Address> address_from_column(std::optional<std::string_view> column);

// The non-empty trimmed texts of the six keys, in field order, joined with ", "; nothing for
// NULL, text that is not JSON, or no such text.
std::optional<std::string> address_one_line(std::optional<std::string_view> column);

}  // namespace vilo::core::records
