// Bulk price changes: the computation, the rounding and the command.
#include "vilo-core/inv/price_change.h"

#include <array>
#include <set>
#include <utility>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/inv/category_events.h"
#include "vilo-core/inv/one_op_write.h"
#include "vilo-core/inv/price_change_events.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/stock/stock_ledger.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/currency.h"
#include "vilo-types/int128.h"
#include "vilo-types/round_div.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;
using types::Int128;
namespace rec = records;

constexpr std::string_view kApply = "inv.price_change.apply";
constexpr std::int64_t kMillion = 1'000'000;
constexpr std::int64_t kBaseFactor = 1000;
constexpr std::int64_t kMarginScale = 10'000;

constexpr std::array<std::string_view, 7> kRoundingNames = {
    "none", "nearest_1", "nearest_5", "nearest_10", "nearest_50", "nearest_100", "end_99"};
// The multiple of the unit step each "nearest" rounding goes to.
constexpr std::array<std::int64_t, 7> kNearestSteps = {0, 1, 5, 10, 50, 100, 0};

std::expected<std::int64_t, CoreError> fit(Int128 value) {
    return VILO_TRY(types::fit_i64(value));
}

struct ItemRow {
    types::Id id;
    std::string code;
    std::string name;
    types::Money retail_price;
    std::optional<types::Id> category_id;
    std::optional<types::Id> supplier_id;
    std::string unit_code;
};

struct UnitRow {
    types::Id unit_id;
    std::string code;
    types::Money retail_price;
    std::int64_t factor_milli = kBaseFactor;
};

// One price of a chosen item, before the change.
struct Candidate {
    std::optional<types::Id> unit_id;
    std::string unit_code;
    types::Money price;
    std::int64_t factor_milli = kBaseFactor;
};

// What every line of one computation shares.
struct Setting {
    const PriceChangeRequest* request = nullptr;
    std::set<PriceLineRef> excluded;
    std::int64_t unit_step = 1;
    bool show_cost = false;
};

std::expected<std::int64_t, CoreError> company_unit_step(store::Connection& connection) {
    const auto profile = VILO_TRY(adm_company::load_company_profile(connection));
    const types::Currency currency = VILO_TRY(types::parse_currency_code(profile.currency));
    std::int64_t step = 1;
    for (std::uint8_t i = 0; i < currency.minor_units(); ++i) {
        step *= 10;
    }
    return step;
}

std::expected<std::vector<ItemRow>, CoreError> active_items(store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT i.id, i.code, i.name, i.retail_price, i.category_id, i.preferred_supplier_id, "
        "u.code FROM items i JOIN units u ON u.id = i.base_unit_id WHERE i.active = 1 "
        "ORDER BY i.name, i.code",
        [](const store::Statement& s) -> std::expected<ItemRow, CoreError> {
            return ItemRow{VILO_TRY(s.column_value<types::Id>(0)),
                           VILO_TRY(s.column_value<std::string>(1)),
                           VILO_TRY(s.column_value<std::string>(2)),
                           VILO_TRY(s.column_value<types::Money>(3)),
                           VILO_TRY(s.column_value<std::optional<types::Id>>(4)),
                           VILO_TRY(s.column_value<std::optional<types::Id>>(5)),
                           VILO_TRY(s.column_value<std::string>(6))};
        });
}

// The item's active units that have a price of their own, smallest factor first.
std::expected<std::vector<UnitRow>, CoreError> priced_units(store::Connection& connection,
                                                            const types::Id& item_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT iu.unit_id, u.code, iu.retail_price, iu.factor_milli FROM item_units iu "
        "JOIN units u ON u.id = iu.unit_id WHERE iu.item_id = ?1 AND iu.active = 1 "
        "AND iu.retail_price IS NOT NULL ORDER BY iu.factor_milli",
        [](const store::Statement& s) -> std::expected<UnitRow, CoreError> {
            return UnitRow{VILO_TRY(s.column_value<types::Id>(0)),
                           VILO_TRY(s.column_value<std::string>(1)),
                           VILO_TRY(s.column_value<types::Money>(2)),
                           VILO_TRY(s.column_value<std::int64_t>(3))};
        },
        item_id);
}

// The margin of `price` over `cost` in hundredths of a percent.
std::expected<std::int64_t, CoreError> margin(std::int64_t price, std::int64_t cost) {
    return fit(types::round_div(Int128{price - cost} * kMarginScale, Int128{price}));
}

// The line of one candidate price, or none when it is left out or does not change.
std::expected<std::optional<PriceChangePreviewLine>, CoreError> price_line_for(
    const Setting& setting, const ItemRow& item, types::Money avg_cost,
    const Candidate& candidate) {
    if (setting.excluded.contains(PriceLineRef{item.id, candidate.unit_id})) {
        return std::optional<PriceChangePreviewLine>();
    }
    const PriceChangeRequest& request = *setting.request;
    const std::int64_t price = candidate.price.raw();
    const Int128 delta = request.method == PriceMethod::Pct
                             ? types::round_div(Int128{price} * request.value, Int128{kMillion})
                             : Int128{request.value};
    Int128 raw = Int128{price} + delta;
    if (raw < 1) {
        raw = 0;
    }
    const types::Money moved(VILO_TRY(fit(raw)));
    const types::Money new_price =
        VILO_TRY(round_price(moved, request.rounding, setting.unit_step));
    if (new_price == candidate.price) {
        return std::optional<PriceChangePreviewLine>();
    }
    PriceChangePreviewLine line;
    line.item_id = item.id;
    line.unit_id = candidate.unit_id;
    line.code = item.code;
    line.name = item.name;
    line.unit_code = candidate.unit_code;
    line.old_price = candidate.price;
    line.new_price = new_price;
    line.show_cost = setting.show_cost;
    const std::int64_t cost = VILO_TRY(fit(
        types::round_div(Int128{avg_cost.raw()} * candidate.factor_milli, Int128{kBaseFactor})));
    line.cost = types::Money(cost);
    if (setting.show_cost && price >= 1) {
        line.old_margin = VILO_TRY(margin(price, cost));
    }
    if (setting.show_cost && new_price.raw() != 0) {
        line.new_margin = VILO_TRY(margin(new_price.raw(), cost));
    }
    line.below_cost = new_price.raw() < cost && cost > 0;
    return std::optional(std::move(line));
}

std::expected<std::set<types::Id>, CoreError> chosen_categories(store::Connection& connection,
                                                                const PriceChangeRequest& request) {
    std::set<types::Id> out;
    for (const types::Id& category : request.category_ids) {
        for (const types::Id& id : VILO_TRY(category_and_children(connection, category))) {
            out.insert(id);
        }
    }
    return out;
}

bool is_in(const std::set<types::Id>& set, const std::optional<types::Id>& id) {
    return id && set.contains(*id);
}

}  // namespace

std::string_view price_method_name(PriceMethod method) {
    return method == PriceMethod::Pct ? "pct" : "amount";
}

std::string_view price_rounding_name(PriceRounding rounding) {
    return kRoundingNames[static_cast<std::size_t>(rounding)];
}

std::expected<types::Money, types::ValueError> round_price(types::Money price,
                                                           PriceRounding rounding,
                                                           std::int64_t unit_step) {
    const Int128 p = price.raw();
    Int128 rounded = p;
    if (rounding == PriceRounding::End99) {
        const Int128 base = unit_step == 1 ? 100 : unit_step;
        Int128 q = types::round_div(p + 1, base);
        if (q < 1) {
            q = 1;
        }
        rounded = q * base - 1;
    } else if (rounding != PriceRounding::None) {
        const Int128 step = Int128{unit_step} * kNearestSteps[static_cast<std::size_t>(rounding)];
        rounded = types::round_div(p, step) * step;
    }
    if (rounded < 1) {
        return types::Money(0);
    }
    return types::Money(VILO_TRY(types::fit_i64(rounded)));
}

std::expected<std::vector<PriceChangePreviewLine>, CoreError> compute_price_changes(
    store::Connection& connection, const perm::Actor& actor, const PriceChangeRequest& request) {
    VILO_TRY(perm::require_permission(connection, actor, kApply));
    if (request.category_ids.empty() && request.supplier_ids.empty() && request.item_ids.empty()) {
        return std::unexpected(CoreError::validation("choose categories, suppliers or items"));
    }
    const std::set<types::Id> categories = VILO_TRY(chosen_categories(connection, request));
    const std::set<types::Id> suppliers(request.supplier_ids.begin(), request.supplier_ids.end());
    const std::set<types::Id> items(request.item_ids.begin(), request.item_ids.end());
    Setting setting;
    setting.request = &request;
    setting.excluded.insert(request.excluded.begin(), request.excluded.end());
    setting.show_cost = VILO_TRY(perm::check_permission(connection, actor, "inv.cost.view"));
    setting.unit_step = VILO_TRY(company_unit_step(connection));

    std::vector<PriceChangePreviewLine> lines;
    for (const ItemRow& item : VILO_TRY(active_items(connection))) {
        if (!items.contains(item.id) && !is_in(categories, item.category_id) &&
            !is_in(suppliers, item.supplier_id)) {
            continue;
        }
        const types::Money avg_cost =
            VILO_TRY(stock::stock_balance_or_zero(connection, item.id)).avg_cost;
        std::vector<Candidate> candidates{
            Candidate{std::nullopt, item.unit_code, item.retail_price, kBaseFactor}};
        for (const UnitRow& unit : VILO_TRY(priced_units(connection, item.id))) {
            candidates.push_back(
                Candidate{unit.unit_id, unit.code, unit.retail_price, unit.factor_milli});
        }
        for (const Candidate& candidate : candidates) {
            if (auto line = VILO_TRY(price_line_for(setting, item, avg_cost, candidate))) {
                lines.push_back(std::move(*line));
            }
        }
    }
    return lines;
}

std::expected<AppliedPriceChange, CoreError> apply_price_change(engine::Engine& engine,
                                                                store::Connection& connection,
                                                                const perm::Actor& actor,
                                                                const PriceChangeRequest& request,
                                                                bool queue_labels) {
    return one_op_write(
        engine, connection, actor, kApply,
        [&](engine::WriteContext& ctx) -> OneOp<AppliedPriceChange> {
            const auto lines = VILO_TRY(compute_price_changes(ctx.connection(), actor, request));
            if (lines.empty()) {
                return std::unexpected(
                    CoreError::validation("no prices change with these settings"));
            }
            rec::PriceChangeApplied change;
            change.id = types::new_id();
            change.scope = {request.category_ids, request.supplier_ids, request.item_ids};
            change.method = std::string(price_method_name(request.method));
            change.value = request.value;
            change.rounding = std::string(price_rounding_name(request.rounding));
            for (const PriceChangePreviewLine& line : lines) {
                change.changes.push_back(
                    {line.item_id, line.unit_id, line.old_price, line.new_price});
                if (queue_labels) {
                    change.label_ids.push_back(types::new_id());
                }
            }
            change.queue_labels = queue_labels;
            return with_draft(AppliedPriceChange{change.id, lines.size()}, kPriceChangeAppliedOp,
                              change);
        });
}

rec::PriceChangeApplied build_set_price_change(std::vector<rec::PriceChangeLine> lines) {
    rec::PriceChangeApplied change;
    change.id = types::new_id();
    for (const rec::PriceChangeLine& line : lines) {
        if (change.scope.item_ids.empty() || change.scope.item_ids.back() != line.item_id) {
            change.scope.item_ids.push_back(line.item_id);
        }
    }
    change.method = "set";
    change.rounding = std::string(price_rounding_name(PriceRounding::None));
    change.changes = std::move(lines);
    return change;
}

}  // namespace vilo::core::inv
