// Case mapping: the full Unicode mapping, the same on every PC, one character to several where
// the mapping says so.
#include <gtest/gtest.h>

#include <string>

#include "vilo-core/text/case_map.h"

namespace vilo::core::text {
namespace {

TEST(TextCaseMap, FullUnicodeMappingInBothDirections) {
    struct Case {
        std::string text;
        std::string lower;
        std::string upper;
    };
    const Case cases[] = {
        {"İSTANBUL Ω", "i̇stanbul ω", "İSTANBUL Ω"},
        {"straße", "straße", "STRASSE"},
        {"éclair Ab", "éclair ab", "ÉCLAIR AB"},
        {"பால் 12", "பால் 12", "பால் 12"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lower_text(c.text), c.lower);
        EXPECT_EQ(upper_text(c.text), c.upper);
    }
}

}  // namespace
}  // namespace vilo::core::text
