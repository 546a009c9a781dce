// The category sales drop item.

#include "vilo-core/rep/category_attention.h"

#include <array>
#include <limits>
#include <string>

#include "vilo-types/int128.h"
#include "vilo-types/round_div.h"

namespace vilo::core::rep {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::optional<attention::AttentionItem> category_down_item(std::string_view category,
                                                           types::Money previous,
                                                           types::Money current,
                                                           types::CalendarDate reference) {
    if (previous.raw() <= 0) {
        return std::nullopt;
    }
    // Formed in 128 bits, so no pair of amounts can overflow; the quotient truncates.
    const types::Int128 fall =
        (types::Int128{previous.raw()} - current.raw()) * 100 / previous.raw();
    const std::int64_t drop =
        types::fit_i64(fall).value_or(std::numeric_limits<std::int64_t>::max());
    if (drop < kCategoryDropPct) {
        return std::nullopt;
    }
    return attention::AttentionItem{{{"category", std::string(category)},
                                     {"pct", std::to_string(drop)},
                                     {"month", std::string(kMonths[reference.month() - 1])}},
                                    "vilo://rep/report/sales.by_item?group=category&range=mtd",
                                    std::nullopt,
                                    "rep",
                                    "rep-att-category-down",
                                    1};
}

}  // namespace vilo::core::rep
