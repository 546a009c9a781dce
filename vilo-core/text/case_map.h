// Full Unicode case mapping of UTF-8 text, for the places that compare or store texts without
// regard to letter case beyond ASCII: search texts, sort keys, category codes.
//
// The mapping is the language-neutral one of the Unicode database (ICU's root locale), so every
// PC maps a text alike whatever its own language settings; one character may map to several
// ("ß" upper-cases to "SS"). Bytes that are not UTF-8 come out as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vilo::core::text {

std::string lower_text(std::string_view text);
std::string upper_text(std::string_view text);

}  // namespace vilo::core::text
