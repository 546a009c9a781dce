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

// The form of a party name that duplicate checks and searches compare (`parties.name_norm`):
// lower-cased, every character that is not a letter or a number a space, split into words,
// the trailing words "co", "private", "limited", "pvt", "ltd", "plc", "inc" and "llc" dropped
// while more than one word remains, the words joined by one space. "Walk-in supplier" gives
// "walk in supplier"; "Lanka Traders (Pvt) Ltd" gives "lanka traders".
std::string normalize_party_name(std::string_view name);

}  // namespace vilo::core::cus
