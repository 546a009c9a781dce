// Rate text with four decimals; the display adds the percent sign.

#include "vilo-types/rate.h"

#include "vilo-types/fixed_decimal.h"

namespace vilo::types {

std::expected<Rate, ValueError> parse_rate(std::string_view text) {
    if (auto raw = parse_fixed_decimal(text, Rate::kScale)) {
        return Rate(*raw);
    }
    return std::unexpected(ValueError::invalid_rate(std::string(text)));
}

std::string fmt_rate(Rate rate) {
    std::string out = fmt_fixed_point(rate.raw(), Rate::kScale);
    out += '%';
    return out;
}

}  // namespace vilo::types
