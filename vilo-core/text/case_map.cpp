// Case mapping over ICU.
#include "vilo-core/text/case_map.h"

#include <cstdint>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace vilo::core::text {

namespace {

icu::UnicodeString wide(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

}  // namespace

std::string lower_text(std::string_view text) {
    std::string out;
    wide(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string upper_text(std::string_view text) {
    std::string out;
    wide(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace vilo::core::text
