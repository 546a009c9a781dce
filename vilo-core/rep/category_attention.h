// The reports item for a product category whose sales fell: "{category} sales down {pct}% vs
// same days in {month}".
//
// The reports attention list compares each category's net sales this month so far with the
// same days of the month before, and asks here whether the fall deserves an item.
#pragma once

#include <optional>
#include <string_view>

#include "vilo-core/attention/attention_item.h"
#include "vilo-types/calendar_date.h"
#include "vilo-types/money.h"

namespace vilo::core::rep {

// The smallest fall, in whole percent, that makes an item.
inline constexpr std::int64_t kCategoryDropPct = 16;

// The item "rep-att-category-down" (level 1) when (previous - current) x 100 / previous,
// truncated toward zero, is at least 16; none otherwise (a category that grew included).
// `previous` is above 0: the caller passes only categories that sold in the comparison
// period. `month` names the comparison period by `reference`'s month, in English.
std::optional<attention::AttentionItem> category_down_item(std::string_view category,
                                                           types::Money previous,
                                                           types::Money current,
                                                           types::CalendarDate reference);

}  // namespace vilo::core::rep
