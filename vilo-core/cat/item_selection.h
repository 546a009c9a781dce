// A catalogue's item selection turned into the rows it shows: the items in order, each with
// its units priced under the catalogue's price list, its alternate name and its stock badge,
// and the items left out with the reason.
//
// Items are collected from the categories (with their sub-categories when asked), then the
// brands, then the single items, each once at its first place; an excluded item is in neither
// the rows nor the left-out list, and an item that no longer exists is dropped without a trace.
// The limits (1 to 5,000 rows) are judged only after every item was looked at. Everything
// here only reads, on either store thread, and records nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/catalogue_publication.h"
#include "vilo-core/records/catalogue_records.h"
#include "vilo-core/tax/tax_calc.h"
#include "vilo-core/tax/tax_table.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::cat {

inline constexpr std::size_t kMaxCatalogueRows = 5000;

// What a catalogue definition says about its rows.
struct CatalogueDefinition {
    types::Id price_list_id;
    records::Selection selection;
    records::SortBy sort;
    records::Show show;
    records::PubLayout layout = records::PubLayout::Grid;  // for the page estimate only
};

struct CatalogueRows {
    std::vector<records::PubRow> rows;      // sorted, numbered from 0
    std::vector<records::Skipped> skipped;  // in the order they were met
    std::string currency;                   // the business's
    bool tax_inclusive = false;             // whether the rows' prices include tax
};

// What pricing every row of one build shares.
struct PricingContext {
    types::Id price_list_id;
    tax::TaxTable tax_table;
    std::int64_t at = 0;  // milliseconds since 1970: when price lists are judged
    records::ShowUnits units = records::ShowUnits::BaseOnly;
    tax::TaxSettings tax_settings;
    records::ShowPrice price = records::ShowPrice::Incl;
};

// The units a row offers, base unit first (then, for `AllSellable`, the item's other active
// units by factor), each with its price under the list; a unit priced at 0 or less is left
// out. A registered business shows a price with its tax added or taken out when the catalogue
// asks for the other of what its prices are; `basis_price` keeps the list's price.
std::expected<std::vector<records::PubUnit>, engine::CoreError> catalogue_unit_prices(
    const PricingContext& context, store::Connection& connection, const types::Id& item_id,
    const types::Id& base_unit_id, const types::Id& tax_class_id);

// Checks no permission (its callers do). Fails with "cat-err-price-list-inactive" for a list
// other than Retail (5001) that is missing or inactive, `TooManyRows` with the count past
// 5,000 rows and "cat-err-no-items" with none.
std::expected<CatalogueRows, engine::CoreError> resolve_item_selection(
    store::Connection& connection, const CatalogueDefinition& definition, std::int64_t at);

// The catalogue editor's live summary.
struct CataloguePreview {
    // Present when the selection gives more rows than a catalogue may hold (then no rows).
    std::optional<std::uint64_t> too_many_rows;
    std::vector<records::PubRow> rows;
    std::vector<records::Skipped> skipped;
    std::uint64_t row_count = 0;
    std::uint64_t missing_photos = 0;  // counted only when the catalogue shows photos
    std::uint32_t pages = 0;           // estimate: 40 rows a page in a list, 6 in a grid, + 1
};

// Needs "cat.catalogue.manage". A selection with no rows previews as an empty catalogue, not as
// an error.
std::expected<CataloguePreview, engine::CoreError> cat_check_catalogue_items(
    store::Connection& connection, const perm::Actor& actor, const CatalogueDefinition& definition,
    std::int64_t at);

}  // namespace vilo::core::cat
