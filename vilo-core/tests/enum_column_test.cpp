#include <gtest/gtest.h>

#include <string_view>

#include "vilo-core/records/accountant_export.h"
#include "vilo-core/records/enum_column.h"
#include "vilo-core/records/lost_reason.h"
#include "vilo-core/records/number_format_set.h"
#include "vilo-core/records/price_list.h"
#include "vilo-core/stock/stock_move.h"

namespace vilo::core::records {
namespace {

VILO_ENUM(Sample, One, TwoWords, ThreeWordsHere, To10, X)

TEST(EnumColumn, SnakeCaseOfEachDeclaredName) {
    const std::pair<Sample, std::string_view> cases[] = {
        {Sample::One, "one"},
        {Sample::TwoWords, "two_words"},
        {Sample::ThreeWordsHere, "three_words_here"},
        {Sample::To10, "to10"},
        {Sample::X, "x"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(snake_case_column(value, "sample out of range"), text);
        EXPECT_EQ(parse_snake_case_column<Sample>(text), value);
    }
    EXPECT_EQ(snake_case_column(ListRounding::To100, "rounding out of range"), "to100");
    // Only the exact stored texts read back.
    for (std::string_view other : {"", "One", "two words", "twowords", "to1", "x "}) {
        EXPECT_EQ(parse_snake_case_column<Sample>(other), std::nullopt) << other;
    }
}

TEST(EnumColumnDeathTest, ValueOutsideTheEnumStops) {
    EXPECT_DEATH(snake_case_column(static_cast<Sample>(5), "sample out of range"),
                 "sample out of range");
    EXPECT_DEATH(reset_rule_column(static_cast<ResetRule>(3)), "reset rule out of range");
    EXPECT_DEATH(lost_reason_label_key(static_cast<LostReason>(6)), "lost reason out of range");
    EXPECT_DEATH(export_target_column(static_cast<ExportTarget>(99)), "export target out of range");
    EXPECT_DEATH(stock::movement_type_column(static_cast<stock::MovementType>(9)),
                 "movement type out of range");
}

}  // namespace
}  // namespace vilo::core::records
