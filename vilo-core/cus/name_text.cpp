// Unicode letters and numbers through ICU's character properties.
#include "vilo-core/cus/name_text.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vilo::core::cus {

namespace {

bool is_letter_or_number(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) {
        return true;
    }
    const std::int8_t type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

void alnum_or_space(std::string_view source, std::string& destination) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source.data());
    const auto length = static_cast<std::int32_t>(source.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && is_letter_or_number(c)) {
            destination.append(source.substr(static_cast<std::size_t>(start),
                                             static_cast<std::size_t>(i - start)));
        } else {
            destination.push_back(' ');
        }
    }
}

}  // namespace vilo::core::cus
