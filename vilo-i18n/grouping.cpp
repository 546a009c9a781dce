#include "vilo-i18n/grouping.h"

#include <charconv>

namespace vilo::i18n {

void append_grouped_magnitude(std::string& out, std::uint64_t magnitude, std::string_view group) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0 && (count - i) % 3 == 0) {
            out += group;
        }
        out += digits[i];
    }
}

void append_grouped(std::string& out, std::int64_t value, std::string_view group) {
    auto magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        out += '-';
        magnitude = 0 - magnitude;
    }
    append_grouped_magnitude(out, magnitude, group);
}

}  // namespace vilo::i18n
