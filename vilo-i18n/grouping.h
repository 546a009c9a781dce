// Writing an integer in decimal with its digits grouped by three, shared by the message
// formatter and the number formatters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vilo::i18n {

// Appends "-" for a negative value, then the magnitude with `group` before every group of
// three digits but the first. The magnitude is taken unsigned, so every 64-bit value is
// written, the most negative one included.
void append_grouped(std::string& out, std::int64_t value, std::string_view group);

// The same for a magnitude without a sign.
void append_grouped_magnitude(std::string& out, std::uint64_t magnitude, std::string_view group);

}  // namespace vilo::i18n
