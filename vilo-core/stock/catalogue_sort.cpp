// Sorting catalogue rows.
#include "vilo-core/stock/catalogue_sort.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "vilo-core/text/case_map.h"

namespace vilo::core::stock {

namespace {

// What a row sorts by, worked out once per row: lower-casing in the comparison would map
// each name again at every step of the sort.
struct Key {
    std::size_t rank = 0;  // the group, or the place in a manual list
    std::string first;     // the lower-cased category, or the code
    std::string name;      // the lower-cased name
    std::size_t row = 0;   // where the row was

    bool operator<(const Key& other) const {
        return std::tie(rank, first, name) < std::tie(other.rank, other.first, other.name);
    }
};

std::size_t manual_place(const std::vector<types::Id>& items, const types::Id& item) {
    return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin());
}

Key key_of(const records::PubRow& row, const records::SortBy& sort) {
    Key key;
    if (std::holds_alternative<records::sort_by::Code>(sort)) {
        key.first = row.code;
        return key;
    }
    key.name = text::lower_text(row.name);
    if (std::holds_alternative<records::sort_by::CategoryThenName>(sort)) {
        key.rank = row.category_name.empty() ? 1 : 0;
        key.first = text::lower_text(row.category_name);
    } else if (const auto* manual = std::get_if<records::sort_by::Manual>(&sort)) {
        key.rank = manual_place(manual->item_ids, row.item_id);
    }
    return key;
}

}  // namespace

void sort_catalogue_rows(std::vector<records::PubRow>& rows, const records::SortBy& sort) {
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        keys.push_back(key_of(rows[i], sort));
        keys.back().row = i;
    }
    std::stable_sort(keys.begin(), keys.end());
    std::vector<records::PubRow> sorted;
    sorted.reserve(rows.size());
    for (const Key& key : keys) {
        sorted.push_back(std::move(rows[key.row]));
    }
    rows = std::move(sorted);
}

}  // namespace vilo::core::stock
