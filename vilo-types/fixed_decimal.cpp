// Fixed-point text conversions, written without allocation on the parse side
// so that entry fields and imports can call them for every keystroke or row.

#include "vilo-types/fixed_decimal.h"

#include "vilo-types/unicode_space.h"

namespace vilo::types {
namespace {

bool all_digits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// value * 10 + digit, or false on leaving the int64 range.
bool push_digit(std::int64_t& value, int digit) {
    return !__builtin_mul_overflow(value, 10, &value) &&
           !__builtin_add_overflow(value, digit, &value);
}

}  // namespace

std::optional<std::int64_t> parse_fixed_decimal(std::string_view text, unsigned scale) {
    std::string_view t = trim_unicode_space(text);
    bool negative = false;
    if (!t.empty() && t.front() == '-') {
        negative = true;
        t.remove_prefix(1);
    }
    const std::size_t dot = t.find('.');
    const std::string_view whole = t.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : t.substr(dot + 1);
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    if (!all_digits(whole) || !all_digits(fraction) || fraction.size() > scale) {
        return std::nullopt;
    }
    // Accumulating digit by digit is integer part x 10^scale + padded fraction,
    // with every step checked; the magnitude must fit before the sign is applied.
    std::int64_t value = 0;
    for (char c : whole) {
        if (!push_digit(value, c - '0')) {
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < scale; ++i) {
        if (i >= fraction.size() && value == 0) {
            break;  // only padding zeros remain and the value stays 0
        }
        const int digit = i < fraction.size() ? fraction[i] - '0' : 0;
        if (!push_digit(value, digit)) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

std::string fmt_fixed_point(std::int64_t value, unsigned scale) {
    // The magnitude as unsigned, so the smallest int64 has one.
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    char buf[20];
    char* const end = buf + sizeof buf;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t n = static_cast<std::size_t>(end - p);

    std::string out;
    out.reserve(n + 3 + (scale > n ? scale - n : 0));
    if (value < 0) {
        out += '-';
    }
    const char* fraction = p;
    std::size_t fraction_len = n;
    std::size_t leading_zeros = 0;
    if (n > scale) {
        out.append(p, n - scale);
        fraction = p + (n - scale);
        fraction_len = scale;
    } else {
        out += '0';
        leading_zeros = scale - n;
    }
    while (fraction_len > 0 && fraction[fraction_len - 1] == '0') {
        --fraction_len;
    }
    if (fraction_len > 0) {
        out += '.';
        out.append(leading_zeros, '0');
        out.append(fraction, fraction_len);
    }
    return out;
}

}  // namespace vilo::types
