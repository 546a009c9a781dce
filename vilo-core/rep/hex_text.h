// Binary values of report rows as text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vilo::core::rep {

// Appends two lower-case hexadecimal digits per byte, high half first ("000fa5").
void append_hex(std::span<const std::uint8_t> bytes, std::string& out);

}  // namespace vilo::core::rep
