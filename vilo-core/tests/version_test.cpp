#include "vilo-core/version/version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vilo::core::version {
namespace {

TEST(ParseVersion, Cases) {
    struct Case {
        std::string text;
        std::optional<Version> want;
    };
    const Case cases[] = {
        {"1.2.3", Version{1, 2, 3}},
        {"01.02.03", Version{1, 2, 3}},
        {"0.0.0", Version{0, 0, 0}},
        {"4294967295.0.0", Version{4294967295u, 0, 0}},
        {"1.0.4294967295", Version{1, 0, 4294967295u}},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1.2.x", std::nullopt},
        {"1..3", std::nullopt},
        {"", std::nullopt},
        {".1.2", std::nullopt},
        {"1.2.", std::nullopt},
        {"+1.2.3", std::nullopt},
        {"-1.2.3", std::nullopt},
        {" 1.2.3", std::nullopt},
        {"1.2.3 ", std::nullopt},
        {"1.2.3-beta", std::nullopt},
        {"1.2.4294967296", std::nullopt},
        {"1.2.99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_version(c.text), c.want);
    }
}

TEST(ParseVersion, ComparesMajorThenMinorThenPatchAsNumbers) {
    EXPECT_LT(*parse_version("1.9.2"), *parse_version("1.10.0"));
    EXPECT_LT(*parse_version("1.0.9"), *parse_version("1.0.10"));
    EXPECT_LT(*parse_version("0.9.9"), *parse_version("1.0.0"));
    EXPECT_EQ(*parse_version("1.0.0"), *parse_version("001.000.000"));
}

TEST(VersionText, PlainDecimalRoundTrips) {
    EXPECT_EQ(version_text({1, 2, 3}), "1.2.3");
    EXPECT_EQ(version_text({0, 0, 0}), "0.0.0");
    EXPECT_EQ(version_text({4294967295u, 10, 0}), "4294967295.10.0");
    EXPECT_EQ(parse_version(version_text({7, 0, 12})), (Version{7, 0, 12}));
}

}  // namespace
}  // namespace vilo::core::version
