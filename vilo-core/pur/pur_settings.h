// The purchasing settings bundle that goods received notes, price updates, the three-way
// check and reorder suggestions read, with each setting's default when it has never been set.
//
// Read afresh on every call; nothing is cached. A stored value of the wrong JSON kind fails
// the read with the settings reader's error.
#pragma once

#include <cstdint>
#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"

namespace vilo::core::pur {

struct PurchasingSettings {
    // "pur.cost_change_threshold_pct": a cost change, in millionths of the current cost,
    // beyond which the goods received note asks about prices (50000 is 5 %).
    std::int64_t cost_change_threshold_pct = 50'000;
    // "pur.review_period_days".
    std::int64_t review_period_days = 7;
    // "pur.default_lead_time_days".
    std::int64_t default_lead_time_days = 7;
    // "pur.labels_prompt_on_post".
    bool labels_prompt_on_post = false;
    // "pur.return_tax" is not exactly "none".
    bool return_tax = true;
    // "pur.po.count_free": free goods count as received against an order.
    bool po_count_free = false;

    friend bool operator==(const PurchasingSettings&, const PurchasingSettings&) = default;
};

std::expected<PurchasingSettings, engine::CoreError> load_pur_settings(
    store::Connection& connection);

}  // namespace vilo::core::pur
