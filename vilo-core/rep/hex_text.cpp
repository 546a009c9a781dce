// Lower-case hexadecimal text.
#include "vilo-core/rep/hex_text.h"

#include <string_view>

namespace vilo::core::rep {

void append_hex(std::span<const std::uint8_t> bytes, std::string& out) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    out.reserve(out.size() + 2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0F]);
    }
}

}  // namespace vilo::core::rep
