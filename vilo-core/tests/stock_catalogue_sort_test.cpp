// The order of catalogue rows under each sort: names lower-cased by the full mapping, codes by
// their bytes, categories first, manual lists, and equal rows kept in the order given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/stock/catalogue_sort.h"

namespace vilo::core::stock {
namespace {

namespace rec = records;

rec::PubRow row(std::uint64_t item, std::string code, std::string name, std::string category = "") {
    rec::PubRow out;
    out.item_id = types::Id(item);
    out.code = std::move(code);
    out.name = std::move(name);
    out.category_name = std::move(category);
    return out;
}

std::vector<std::string> codes_after(std::vector<rec::PubRow> rows, const rec::SortBy& sort) {
    sort_catalogue_rows(rows, sort);
    std::vector<std::string> out;
    for (const rec::PubRow& r : rows)
        out.push_back(r.code);
    return out;
}

TEST(StockCatalogueSort, EachOrderAndStableTies) {
    const std::vector<rec::PubRow> rows{
        row(1, "B9", "Banana", "drinks"),
        row(2, "B10", "apple", "Bakery"),
        row(3, "a1", "Éclair"),
        row(4, "T1", "Tea", "bakery"),
        row(5, "T2", "tea"),
        row(6, "C", "cherry", "Drinks"),
    };
    struct Case {
        std::string name;
        rec::SortBy sort;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"by code, bytes", rec::sort_by::Code{}, {"B10", "B9", "C", "T1", "T2", "a1"}},
        {"by name, lower-cased, ties as given",
         rec::sort_by::Name{},
         {"B10", "B9", "C", "T1", "T2", "a1"}},
        {"categories first, then names",
         rec::sort_by::CategoryThenName{},
         {"B10", "T1", "B9", "C", "T2", "a1"}},
        {"by hand, the rest by name",
         rec::sort_by::Manual{{types::Id(5), types::Id(3)}},
         {"T2", "a1", "B10", "B9", "C", "T1"}},
        {"by hand, an item listed twice at its first place",
         rec::sort_by::Manual{{types::Id(6), types::Id(1), types::Id(6)}},
         {"C", "B9", "B10", "T1", "T2", "a1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes_after(rows, c.sort), c.codes);
    }
    std::vector<rec::PubRow> none;
    sort_catalogue_rows(none, rec::sort_by::Name{});
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace vilo::core::stock
