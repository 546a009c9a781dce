// Period keys: only "YYYY-MM" with a real month reads; labels are "%b %Y".

#include "vilo-core/acc/period_key.h"

#include <gtest/gtest.h>

namespace vilo::core::acc {
namespace {

TEST(AccPeriodKey, ParsesOnlyYearHyphenMonth) {
    const struct {
        std::string_view text;
        std::optional<PeriodKey> key;
    } cases[] = {
        {"2025-03", PeriodKey{2025, 3}}, {"0001-12", PeriodKey{1, 12}},
        {"2025-01", PeriodKey{2025, 1}}, {"2025-3", std::nullopt},
        {"2025-13", std::nullopt},       {"2025-00", std::nullopt},
        {"FY2025", std::nullopt},        {"2025-03-01", std::nullopt},
        {"20x5-03", std::nullopt},       {"2025/03", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(acc_parse_period_key(c.text), c.key) << c.text;
    }
}

TEST(AccPeriodKey, MonthLabel) {
    EXPECT_EQ(acc_month_label(2025, 3), "Mar 2025");
    EXPECT_EQ(acc_month_label(2024, 12), "Dec 2024");
    EXPECT_EQ(acc_month_label(987, 1), "Jan 0987");
}

}  // namespace
}  // namespace vilo::core::acc
