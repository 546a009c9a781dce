// Currency codes and their minor-unit digits.

#include "vilo-types/currency.h"

#include <string>

namespace vilo::types {
namespace {

constexpr std::string_view kZeroDigit[] = {"JPY", "KRW", "VND", "CLP", "ISK",
                                           "UGX", "PYG", "XAF", "XOF"};
constexpr std::string_view kThreeDigit[] = {"BHD", "KWD", "OMR", "JOD", "TND", "IQD", "LYD"};

std::uint8_t minor_units_of(std::string_view code) {
    for (auto c : kZeroDigit) {
        if (c == code) {
            return 0;
        }
    }
    for (auto c : kThreeDigit) {
        if (c == code) {
            return 3;
        }
    }
    return 2;
}

}  // namespace

std::expected<Currency, ValueError> parse_currency_code(std::string_view text) {
    if (text.size() != 3) {
        return std::unexpected(ValueError::invalid_currency(std::string(text)));
    }
    std::array<char, 3> code{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (text[i] < 'A' || text[i] > 'Z') {
            return std::unexpected(ValueError::invalid_currency(std::string(text)));
        }
        code[i] = text[i];
    }
    return Currency(code, minor_units_of(text));
}

std::expected<void, ValueError> same_currency(const Currency& a, const Currency& b) {
    if (a != b) {
        return std::unexpected(
            ValueError::currency_mismatch(std::string(a.code()), std::string(b.code())));
    }
    return {};
}

}  // namespace vilo::types
