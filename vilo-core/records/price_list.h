// Payloads of the price list events.
//
// A price list gives a customer group its own prices: fixed prices per item and unit, or a
// percentage off each item's retail price, optionally rounded, with per-category percentages
// and an optional validity period. Every change is one of six `sal.price_list.*` operations.
//
// Lists created before they carried a rounding (payload version 1) read with rounding None.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/rate.h"

namespace vilo::core::records {

inline constexpr std::string_view kPriceListCreatedKind = "sal.price_list.created";
inline constexpr std::string_view kPriceListUpdatedKind = "sal.price_list.updated";
inline constexpr std::string_view kPriceListDeactivatedKind = "sal.price_list.deactivated";
inline constexpr std::string_view kPriceListItemSetKind = "sal.price_list.item_set";
inline constexpr std::string_view kPriceListDatesSetKind = "sal.price_list.dates_set";
inline constexpr std::string_view kPriceListCategoryRuleSetKind =
    "sal.price_list.category_rule_set";

namespace price_rule {

// The list's prices are the fixed prices set per item and unit.
struct Fixed {
    VILO_VARIANT_RECORD(PriceRule, Fixed)
};

// Prices are the item's retail price less this percentage (1,000,000 is 100 %).
struct PctOffRetail {
    types::Rate pct;
    VILO_VALUE_VARIANT(PctOffRetail, pct)
};

}  // namespace price_rule

using PriceRule = std::variant<price_rule::Fixed, price_rule::PctOffRetail>;

// How a price derived by the percentage rule is rounded: not at all, or to a multiple of 1,
// 5, 10, 50 or 100.
VILO_ENUM(ListRounding, None, To1, To5, To10, To50, To100)

// The payload of sal.price_list.created (payload version 2).
struct PriceListCreated {
    types::Id id;
    std::string name;
    std::string kind;  // the `kind` column; the built-in default list has "retail"
    PriceRule rule;
    ListRounding rounding = ListRounding::None;
    VILO_RECORD(PriceListCreated, id, name, kind, rule, rounding)
};

// The version-1 layout of sal.price_list.created: no rounding.
struct PriceListCreatedV1 {
    types::Id id;
    std::string name;
    std::string kind;
    PriceRule rule;
    VILO_RECORD(PriceListCreatedV1, id, name, kind, rule)
};

// An absent field leaves the stored value unchanged.
struct PriceListUpdated {
    types::Id id;
    std::optional<std::string> name;
    std::optional<PriceRule> rule;
    std::optional<ListRounding> rounding;
    VILO_RECORD(PriceListUpdated, id, name, rule, rounding)
};

struct PriceListDeactivated {
    types::Id id;
    VILO_RECORD(PriceListDeactivated, id)
};

// Sets, or without a price removes, the list price of one unit of an item.
struct PriceListItemSet {
    types::Id price_list_id;
    types::Id item_id;
    std::optional<types::Id> unit_id;   // absent: the item's base unit
    std::optional<types::Money> price;  // absent: the price is removed
    VILO_RECORD(PriceListItemSet, price_list_id, item_id, unit_id, price)
};

// The first and last day the list applies (dates in milliseconds since 1970); an absent date
// leaves that side open. The last day counts in full.
struct PriceListDatesSet {
    types::Id id;
    std::optional<std::uint64_t> effective_from;
    std::optional<std::uint64_t> effective_to;
    VILO_RECORD(PriceListDatesSet, id, effective_from, effective_to)
};

// Sets, or without a percentage removes, the percentage off retail for the items of a
// category and its sub-categories.
struct PriceListCategoryRuleSet {
    types::Id price_list_id;
    types::Id category_id;
    std::optional<types::Rate> pct_off;
    VILO_RECORD(PriceListCategoryRuleSet, price_list_id, category_id, pct_off)
};

// The current record of a version-1 creation: rounding None.
PriceListCreated upgrade_price_list_created(PriceListCreatedV1 old);

// The payload of a sal.price_list.created operation of schema `version`: version 0 has no
// reader; version 1 is read in the four-field layout, else in the current one, each counting
// only when it uses every byte; version 2 and later read the current layout.
types::encoding::Result<PriceListCreated> read_price_list_created(std::uint16_t version,
                                                                  types::encoding::ByteView bytes);

// The audit description of the same payload.
types::encoding::Result<nlohmann::ordered_json> describe_price_list_created(
    std::uint16_t version, types::encoding::ByteView bytes);

// The payloads of the other price-list kinds, read by the price-list projection: version 0
// has no reader, every other version reads the one layout; a failure names the kind.
types::encoding::Result<PriceListItemSet> read_price_list_item_set(std::uint16_t version,
                                                                   types::encoding::ByteView bytes);
types::encoding::Result<PriceListUpdated> read_price_list_updated(std::uint16_t version,
                                                                  types::encoding::ByteView bytes);
types::encoding::Result<PriceListDatesSet> read_price_list_dates_set(
    std::uint16_t version, types::encoding::ByteView bytes);
types::encoding::Result<PriceListDeactivated> read_price_list_deactivated(
    std::uint16_t version, types::encoding::ByteView bytes);
types::encoding::Result<PriceListCategoryRuleSet> read_price_list_category_rule(
    std::uint16_t version, types::encoding::ByteView bytes);

}  // namespace vilo::core::records
