// What a catalogue lists and shows, and what a publication froze.
//
// `Selection`, `SortBy` and `Show` are a catalogue definition's JSON columns (`selection_json`,
// `sort_json`, `show_json`; each edit replaces the whole record) and also travel in the catalogue
// events; a publication freezes `Show`, its four texts (`PubTexts`), the items it left out
// (`Skipped`, an array in `skipped_json`) and, per row, the units it offered with their prices
// (`PubUnit`, an array in `units_json`). Every key of these records is required except
// `basis_price`, and stored texts that do not read are never repaired.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vilo-types/encoding/error.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

struct Selection {
    std::vector<types::Id> category_ids;
    std::vector<types::Id> brand_ids;
    std::vector<types::Id> item_ids;          // listed in addition to the above
    std::vector<types::Id> exclude_item_ids;  // left out even when listed above
    bool include_subcategories = false;       // a listed category lists its children's items
    VILO_RECORD(Selection, category_ids, brand_ids, item_ids, exclude_item_ids,
                include_subcategories)
};

// The order of a catalogue's rows. The compact form is the variant's index, followed for
// `Manual` by its list of items.
namespace sort_by {
struct CategoryThenName {
    VILO_VARIANT_RECORD(SortBy, CategoryThenName)
};
struct Name {
    VILO_VARIANT_RECORD(SortBy, Name)
};
struct Code {
    VILO_VARIANT_RECORD(SortBy, Code)
};
// The items in the order given.
struct Manual {
    std::vector<types::Id> item_ids;
    VILO_VALUE_VARIANT(Manual, item_ids)
};
}  // namespace sort_by

using SortBy =
    std::variant<sort_by::CategoryThenName, sort_by::Name, sort_by::Code, sort_by::Manual>;

VILO_ENUM(ShowAltName, None, Alt1, Alt2)
VILO_ENUM(ShowUnits, BaseOnly, AllSellable)
VILO_ENUM(ShowPrice, Incl, Excl, Hidden)

struct Show {
    bool photo = false;
    bool code = false;
    bool description = false;
    ShowAltName alt_name = ShowAltName::None;
    ShowUnits units = ShowUnits::BaseOnly;
    ShowPrice price = ShowPrice::Incl;
    bool stock_badge = false;
    VILO_RECORD(Show, photo, code, description, alt_name, units, price, stock_badge)
};

struct PubTexts {
    std::string header;
    std::string intro;
    std::string terms;
    std::string contact_block;
    VILO_RECORD(PubTexts, header, intro, terms, contact_block)
};

VILO_ENUM(SkipReason, Inactive, NotEligible, NoPrice)

struct Skipped {
    types::Id item_id;
    std::string name;  // at publishing time
    SkipReason reason = SkipReason::Inactive;
    VILO_RECORD(Skipped, item_id, name, reason)
};

// Prices are in the publication's currency.
struct PubUnit {
    types::Id unit_id;
    std::string unit_code;  // at publishing time, as printed
    types::Money price;     // one unit as the publication shows it
    // When present, the price a sales line taken from the publication is held to.
    std::optional<types::Money> basis_price;
    VILO_RECORD(PubUnit, unit_id, unit_code, price, basis_price)
};

struct PublishedUnit {
    types::Id unit_id;
    types::Money price;  // `basis_price` when the unit has one, else `price`
    friend bool operator==(const PublishedUnit&, const PublishedUnit&) = default;
};

// The unit at `unit_index` of a row's stored `units_json`, with the price a sales line is
// held to; nothing when the row has fewer units. A text that does not read fails.
types::encoding::Result<std::optional<PublishedUnit>> published_unit(std::string_view units_json,
                                                                     std::uint8_t unit_index);

}  // namespace vilo::core::records
