// Count probes, the backup item builder and the stock-take items.

#include "vilo-core/attention/attention_item.h"

#include <algorithm>
#include <limits>

#include "vilo-types/try.h"

namespace vilo::core::attention {
namespace {

constexpr std::int64_t kThirtyDaysMs = 2'592'000'000;

bool recent(std::int64_t at_ms, std::int64_t now) {
    const std::int64_t age = at_ms > now ? 0 : now - at_ms;
    return age <= kThirtyDaysMs;
}

}  // namespace

std::expected<Items, CoreError> CountProbe::collect(store::Connection& connection,
                                                    std::int64_t) const {
    const auto counted = VILO_TRY(connection.query_value<std::int64_t>(sql_));
    const std::int64_t n = counted.value_or(0);
    if (n <= 0) {
        return Items{};
    }
    // A count beyond 32 bits is shown as the largest one rather than wrapped.
    const auto count = static_cast<std::uint32_t>(
        std::min<std::int64_t>(n, std::numeric_limits<std::uint32_t>::max()));
    return Items{AttentionItem{
        {}, std::string(route_), count, std::string(kAreaAdmin), std::string(key_), level_}};
}

AttentionItem backup_attention_item(std::string_view key,
                                    std::vector<std::pair<std::string, std::string>> args) {
    return AttentionItem{std::move(args),         "vilo://adm/backup", std::nullopt,
                         std::string(kAreaAdmin), std::string(key),    0};
}

Items stocktake_attention_items(std::span<const StocktakeConflict> conflicts,
                                std::span<const StocktakeTwice> twice, std::int64_t now) {
    Items items;
    for (const auto& c : conflicts) {
        if (recent(c.at_ms, now)) {
            items.push_back(AttentionItem{{{"number", c.number}},
                                          "vilo://inv/count/" + c.id.text(),
                                          std::nullopt,
                                          std::string(kAreaInventory),
                                          "att-inv-stocktake-conflict",
                                          1});
        }
    }
    for (const auto& t : twice) {
        if (recent(t.at_ms, now)) {
            items.push_back(AttentionItem{{{"first", t.first_number},
                                           {"second", t.second_number},
                                           {"count", std::to_string(t.items)}},
                                          "vilo://inv/count/" + t.first_id.text(),
                                          std::nullopt,
                                          std::string(kAreaInventory),
                                          "att-inv-stocktake-twice",
                                          1});
        }
    }
    return items;
}

}  // namespace vilo::core::attention
