// Letters and numbers of a party name, for comparing names regardless of punctuation.
#pragma once

#include <string>
#include <string_view>

namespace vilo::core::cus {

// Appends to `destination`, for each character of the UTF-8 `source` in order, the character
// itself when it is a letter or a number in the Unicode sense (Alphabetic, or a decimal,
// letter or other number), else one space. Every character gives exactly one character:
// nothing is trimmed or merged and case is kept. A malformed byte sequence gives one space.
void alnum_or_space(std::string_view source, std::string& destination);

}  // namespace vilo::core::cus
