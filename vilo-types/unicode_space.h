// Unicode white space at the ends of a text.
//
// Entry fields, imported rows and stored free text may carry any of the characters Unicode
// classes as white space (tabs, line breaks, no-break spaces, the typographic spaces, the
// ideographic space...), not only the ASCII blank. Every place that trims or tests for blank
// text uses these routines, so they all agree on the same 25 characters. The text is
// treated as UTF-8; bytes that are not one of those encodings are kept as they are.
#pragma once

#include <cstddef>
#include <string_view>

namespace vilo::types {

// `text` without the white space at both ends (a view into `text`).
std::string_view trim_unicode_space(std::string_view text);

// True when `text` holds nothing but white space (or nothing at all).
inline bool is_unicode_blank(std::string_view text) {
    return trim_unicode_space(text).empty();
}

// The number of characters (Unicode scalar values) of UTF-8 `text`: the bytes that do not
// continue a character. Limits on names count these, never bytes.
std::size_t count_code_points(std::string_view text);

}  // namespace vilo::types
