// Trimming Unicode white space: the 25 White_Space characters, matched by their UTF-8 bytes.

#include "vilo-types/unicode_space.h"

#include <array>
#include <cstddef>

namespace vilo::types {
namespace {

// UTF-8 encodings of the White_Space characters above ASCII.
constexpr std::array<std::string_view, 19> kWideSpaces = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

// Tab, line feed, vertical tab, form feed, carriage return and the space.
bool is_ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Length of the white space character at the front (or, with `back`, the back) of `s`, or 0.
std::size_t space_at(std::string_view s, bool back) {
    if (s.empty()) {
        return 0;
    }
    const char c = back ? s.back() : s.front();
    if (is_ascii_space(c)) {
        return 1;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
        return 0;
    }
    for (std::string_view w : kWideSpaces) {
        if (back ? s.ends_with(w) : s.starts_with(w)) {
            return w.size();
        }
    }
    return 0;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
    while (std::size_t n = space_at(text, false)) {
        text.remove_prefix(n);
    }
    while (std::size_t n = space_at(text, true)) {
        text.remove_suffix(n);
    }
    return text;
}

std::size_t count_code_points(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace vilo::types
