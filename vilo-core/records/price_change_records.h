// The payload of a bulk price change.
//
// One operation records a whole change: the scope as it was asked for (categories not
// expanded), how prices moved, each changed price with its old and new value, and the ids of
// the shelf labels queued for it, one per line in line order (or none). The lines are what the
// PC that made the change computed; every PC applies exactly those.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

inline constexpr std::string_view kPriceChangeAppliedKind = "inv.price_change.applied";

struct PriceScope {
    std::vector<types::Id> category_ids;
    std::vector<types::Id> supplier_ids;
    std::vector<types::Id> item_ids;
    VILO_RECORD(PriceScope, category_ids, supplier_ids, item_ids)
};

// One changed price: the item's own (base unit) price when `unit_id` is absent.
struct PriceChangeLine {
    types::Id item_id;
    std::optional<types::Id> unit_id;
    types::Money old_price;
    types::Money new_price;

    // Written under the names "old" and "new".
    static constexpr std::string_view vilo_record_name = "PriceChangeLine";
    static constexpr auto vilo_fields() {
        using types::encoding::field;
        return std::tuple{field("item_id", &PriceChangeLine::item_id),
                          field("unit_id", &PriceChangeLine::unit_id),
                          field("old", &PriceChangeLine::old_price),
                          field("new", &PriceChangeLine::new_price)};
    }
    friend bool operator==(const PriceChangeLine&, const PriceChangeLine&) = default;
};

struct PriceChangeApplied {
    types::Id id;
    PriceScope scope;
    std::string method;  // "pct", "amount" or "set"
    std::int64_t value = 0;
    std::string rounding;  // the rounding's name: "none", "nearest_1", ..., "end_99"
    std::vector<PriceChangeLine> changes;
    bool queue_labels = false;
    // Empty, or the label queued for each line of `changes`, in the same order.
    std::vector<types::Id> label_ids;
    VILO_RECORD(PriceChangeApplied, id, scope, method, value, rounding, changes, queue_labels,
                label_ids)
};

}  // namespace vilo::core::records
