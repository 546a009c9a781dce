// Currency: a three-letter code and its number of minor-unit digits.
//
// The code is checked for shape only (three ASCII capitals), never looked up in
// a list of real currencies. The minor-unit digits (0, 2 or 3) follow from the
// code and set the scale at which amounts of the currency are read and shown.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string_view>

#include "vilo-types/value_error.h"

namespace vilo::types {

class Currency {
  public:
    // The three letters, e.g. "LKR"; also the TEXT column form.
    std::string_view code() const { return {code_.data(), code_.size()}; }
    // 0 (JPY...), 3 (KWD...) or 2 (every other code).
    std::uint8_t minor_units() const { return minor_units_; }

    friend bool operator==(const Currency&, const Currency&) = default;

  private:
    friend std::expected<Currency, ValueError> parse_currency_code(std::string_view text);
    Currency(std::array<char, 3> code, std::uint8_t minor_units)
        : code_(code), minor_units_(minor_units) {}

    std::array<char, 3> code_;
    std::uint8_t minor_units_;
};

// Exactly three bytes, each 'A' to 'Z'; nothing is trimmed, lower case is refused.
// Fails with InvalidCurrency carrying the input unchanged.
std::expected<Currency, ValueError> parse_currency_code(std::string_view text);

// CurrencyMismatch(a, b) unless both are the same currency.
std::expected<void, ValueError> same_currency(const Currency& a, const Currency& b);

}  // namespace vilo::types
