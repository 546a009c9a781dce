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

std::expected<SchemaNames, CoreError> SchemaNames::read(store::Connection& connection) {
    auto statement = VILO_TRY(connection.prepare(
        "SELECT m.name, c.name FROM sqlite_master m JOIN pragma_table_info(m.name) c WHERE "
        "m.type IN ('table', 'view')"));
    VILO_TRY(statement.bind_all());
    SchemaNames schema;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            std::string table = VILO_TRY(row.column_value<std::string>(0));
            schema.names_.insert(table + "." + VILO_TRY(row.column_value<std::string>(1)));
            schema.names_.insert(std::move(table));
            return {};
        }));
    return schema;
}

bool SchemaNames::has_all(std::span<const std::string_view> names) const {
    return std::ranges::all_of(names, [&](std::string_view name) { return names_.contains(name); });
}

std::expected<Items, CoreError> CountProbe::collect(store::Connection& connection,
                                                    std::int64_t now) const {
    std::int64_t n = 0;
    if (counter_ != nullptr) {
        const std::uint64_t counted = VILO_TRY(counter_(connection));
        n = static_cast<std::int64_t>(
            std::min<std::uint64_t>(counted, std::numeric_limits<std::int64_t>::max()));
    } else {
        const auto counted =
            parameter_ == nullptr
                ? VILO_TRY(connection.query_value<std::int64_t>(sql_))
                : VILO_TRY(connection.query_value<std::int64_t>(sql_, parameter_(now)));
        n = counted.value_or(0);
    }
    if (n <= 0) {
        return Items{};
    }
    // A count beyond 32 bits is shown as the largest one rather than wrapped.
    const auto count = static_cast<std::uint32_t>(
        std::min<std::int64_t>(n, std::numeric_limits<std::uint32_t>::max()));
    AttentionItem item{{},    std::string(route_), count, std::string(area_), std::string(key_),
                       level_};
    if (!count_arg_.empty()) {
        item.args.emplace_back(std::string(count_arg_), std::to_string(n));
    }
    return Items{std::move(item)};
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
