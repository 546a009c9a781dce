// Price resolution.
#include "vilo-core/pricing/price_resolution.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "vilo-core/inv/item_codes.h"
#include "vilo-core/inv/item_record.h"
#include "vilo-core/pricing/pricing_schema.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/int128.h"
#include "vilo-types/round_div.h"
#include "vilo-types/try.h"

namespace vilo::core::pricing {

namespace {

using engine::CoreError;
using types::Int128;

constexpr std::int64_t kMillion = 1'000'000;
constexpr std::int64_t kBaseFactor = 1000;
constexpr std::int64_t kDayMs = 86'400'000;
// The item's own category and at most seven categories above it.
constexpr std::size_t kMaxCategoryWalk = 8;

struct ListTerms {
    std::optional<std::int64_t> pct;  // the list's own percentage off retail
    std::int64_t step = 0;
};

std::expected<std::int64_t, CoreError> fit(Int128 value) {
    return VILO_TRY(types::fit_i64(value));
}

// The list when it is active and in force at `at`.
std::expected<std::optional<ListTerms>, CoreError> list_in_force(store::Connection& connection,
                                                                 const types::Id& list,
                                                                 std::int64_t at) {
    return store::first_row<CoreError>(
        connection,
        "SELECT rule_kind, rule_pct, rounding FROM price_lists WHERE id = ?1 AND active = 1 "
        "AND (effective_from IS NULL OR effective_from <= ?2) "
        "AND (effective_to IS NULL OR ?2 < effective_to + ?3)",
        [](const store::Statement& s) -> std::expected<ListTerms, CoreError> {
            ListTerms terms;
            const auto kind = VILO_TRY(s.column_value<std::string>(0));
            const auto pct = VILO_TRY(s.column_value<std::optional<std::int64_t>>(1));
            if (kind == "pct_off_retail") {
                terms.pct = pct;
            }
            terms.step = parse_rounding(VILO_TRY(s.column_value<std::string>(2)));
            return terms;
        },
        list, at, kDayMs);
}

// The list's own price for the item in the unit, or in the base unit when `unit` is absent.
std::expected<std::optional<types::Money>, CoreError> price_list_item_price(
    store::Connection& connection, const types::Id& list, const types::Id& item,
    const std::optional<types::Id>& unit) {
    static constexpr std::array<std::uint8_t, 0> kBaseUnit{};
    const std::string_view sql =
        "SELECT price FROM price_list_items WHERE price_list_id = ?1 AND item_id = ?2 AND "
        "unit_id = ?3";
    if (unit) {
        return VILO_TRY(connection.query_value<types::Money>(sql, list, item, *unit));
    }
    return VILO_TRY(connection.query_value<types::Money>(sql, list, item, kBaseUnit));
}

// The percentage off retail the list sets for the nearest of the category and the categories
// above it that has one. Parent links that loop, or a chain deeper than the walk, give none.
std::expected<std::optional<std::int64_t>, CoreError> category_rule_pct(
    store::Connection& connection, const types::Id& list,
    const std::optional<types::Id>& category) {
    std::vector<types::Id> visited;
    std::optional<types::Id> current = category;
    while (current) {
        if (visited.size() == kMaxCategoryWalk ||
            std::find(visited.begin(), visited.end(), *current) != visited.end()) {
            break;
        }
        if (const auto pct = VILO_TRY(connection.query_value<std::int64_t>(
                "SELECT pct_off FROM price_list_category_rules\n"
                "WHERE price_list_id = ?1 AND category_id = ?2",
                list, *current))) {
            return pct;
        }
        visited.push_back(*current);
        current = VILO_TRY(store::first_row<CoreError>(
                               connection, "SELECT parent_id FROM categories WHERE id = ?1",
                               [](const store::Statement& s)
                                   -> std::expected<std::optional<types::Id>, CoreError> {
                                   return VILO_TRY(s.column_value<std::optional<types::Id>>(0));
                               },
                               *current))
                      .value_or(std::nullopt);
    }
    return std::optional<std::int64_t>();
}

}  // namespace

std::int64_t parse_rounding(std::string_view rounding) {
    for (const std::int64_t step : {1, 5, 10, 50, 100}) {
        if (rounding == std::to_string(step)) {
            return step;
        }
    }
    return 0;
}

std::expected<types::Money, CoreError> apply_pct_off(std::int64_t step, types::Money price,
                                                     std::int64_t pct) {
    const Int128 off = types::round_div(Int128{price.raw()} * pct, Int128{kMillion});
    Int128 rest = Int128{price.raw()} - off;
    if (step > 1) {
        rest = types::round_div(rest, Int128{step}) * step;
    }
    return types::Money(VILO_TRY(fit(rest)));
}

std::expected<ResolvedPrice, CoreError> resolve_list_price(
    store::Connection& connection, const std::optional<types::Id>& price_list_id,
    const types::Id& item_id, const types::Id& unit_id, std::int64_t at) {
    const types::Money retail = VILO_TRY(inv::item_unit_retail_price(connection, item_id, unit_id));
    if (!price_list_id || *price_list_id == retail_price_list_id) {
        return ResolvedPrice{retail, PriceSource::Retail};
    }
    const types::Id& list = *price_list_id;
    const auto terms = VILO_TRY(list_in_force(connection, list, at));
    if (!terms) {
        return ResolvedPrice{retail, PriceSource::Retail};
    }
    if (const auto exact = VILO_TRY(price_list_item_price(connection, list, item_id, unit_id))) {
        return ResolvedPrice{*exact, PriceSource::ListPrice};
    }
    const auto item = VILO_TRY(inv::inv_load_item(connection, item_id));
    if (!item) {
        return std::unexpected(CoreError::not_found("item"));
    }
    if (const auto base =
            VILO_TRY(price_list_item_price(connection, list, item_id, std::nullopt))) {
        if (unit_id == item->base_unit_id) {
            return ResolvedPrice{*base, PriceSource::ListPrice};
        }
        const std::int64_t factor = VILO_TRY(inv::item_unit_factor(connection, item_id, unit_id));
        const std::int64_t converted =
            VILO_TRY(fit(types::round_div(Int128{base->raw()} * factor, Int128{kBaseFactor})));
        return ResolvedPrice{types::Money(converted), PriceSource::ListBaseUnitPrice};
    }
    if (const auto pct = VILO_TRY(category_rule_pct(connection, list, item->category_id))) {
        return ResolvedPrice{VILO_TRY(apply_pct_off(terms->step, retail, *pct)),
                             PriceSource::CategoryRule};
    }
    if (terms->pct) {
        return ResolvedPrice{VILO_TRY(apply_pct_off(terms->step, retail, *terms->pct)),
                             PriceSource::ListRule};
    }
    return ResolvedPrice{retail, PriceSource::Retail};
}

}  // namespace vilo::core::pricing
