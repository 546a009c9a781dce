// Unicode letters and numbers through ICU's character properties.
#include "vilo-core/cus/name_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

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

constexpr std::array<std::string_view, 8> kLegalSuffixes = {"co",  "private", "limited", "pvt",
                                                            "ltd", "plc",     "inc",     "llc"};

bool is_legal_suffix(std::string_view word) {
    for (std::string_view suffix : kLegalSuffixes) {
        if (word == suffix) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string normalize_party_name(std::string_view name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    std::string spaced;
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !is_letter_or_number(c)) {
            spaced.push_back(' ');
            continue;
        }
        std::uint8_t lowered[U8_MAX_LENGTH];
        std::int32_t size = 0;
        UBool failed = false;
        U8_APPEND(lowered, size, U8_MAX_LENGTH, u_tolower(c), failed);
        if (failed) {
            spaced.push_back(' ');
            continue;
        }
        spaced.append(reinterpret_cast<const char*>(lowered), static_cast<std::size_t>(size));
    }
    std::vector<std::string_view> words;
    const std::string_view all(spaced);
    std::size_t at = 0;
    while ((at = all.find_first_not_of(' ', at)) != std::string_view::npos) {
        const std::size_t end = std::min(all.find(' ', at), all.size());
        words.push_back(all.substr(at, end - at));
        at = end;
    }
    while (words.size() > 1 && is_legal_suffix(words.back())) {
        words.pop_back();
    }
    std::string out;
    for (std::string_view word : words) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.append(word);
    }
    return out;
}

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
