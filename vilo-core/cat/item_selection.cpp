// The item selection of catalogues.
#include "vilo-core/cat/item_selection.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "vilo-core/acc/tax_settings.h"
#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/cat/cat_error.h"
#include "vilo-core/cat/catalogue_item.h"
#include "vilo-core/inv/item_codes.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/pricing/price_resolution.h"
#include "vilo-core/pricing/pricing_schema.h"
#include "vilo-core/stock/catalogue_sort.h"
#include "vilo-core/stock/stock_ledger.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::cat {

namespace {

using engine::CoreError;
namespace rec = records;
using IdSet = std::unordered_set<types::Id, tax::IdHash>;

constexpr std::string_view kEligibleTypes[] = {"stock", "service", "non_stock", "variant_parent"};

std::expected<std::vector<types::Id>, CoreError> ids_of(store::Connection& connection,
                                                        std::string_view sql, const types::Id& id) {
    return store::read_rows<CoreError>(
        connection, sql,
        [](const store::Statement& s) -> std::expected<types::Id, CoreError> {
            return VILO_TRY(s.column_value<types::Id>(0));
        },
        id);
}

void append_new(std::vector<types::Id>& list, const types::Id& id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) {
        list.push_back(id);
    }
}

// The items of a selection in the order they are first met, the excluded ones left out.
class Collector {
  public:
    explicit Collector(const rec::Selection& selection)
        : excluded_(selection.exclude_item_ids.begin(), selection.exclude_item_ids.end()) {}

    void add(const std::vector<types::Id>& items) {
        for (const types::Id& id : items) {
            if (!excluded_.contains(id) && seen_.insert(id).second) {
                order_.push_back(id);
            }
        }
    }

    std::vector<types::Id> take() { return std::move(order_); }

  private:
    IdSet excluded_;
    IdSet seen_;
    std::vector<types::Id> order_;
};

std::expected<std::vector<types::Id>, CoreError> collect_items(store::Connection& connection,
                                                               const rec::Selection& selection) {
    std::vector<types::Id> categories;
    for (const types::Id& id : selection.category_ids) {
        append_new(categories, id);
    }
    if (selection.include_subcategories) {
        // The list grows while it is walked: children added are walked in their turn.
        for (std::size_t i = 0; i < categories.size(); ++i) {
            const auto children = VILO_TRY(ids_of(
                connection, "SELECT id FROM categories WHERE parent_id = ?1", categories[i]));
            for (const types::Id& child : children) {
                append_new(categories, child);
            }
        }
    }
    std::vector<types::Id> brands;
    for (const types::Id& id : selection.brand_ids) {
        append_new(brands, id);
    }
    Collector collector(selection);
    for (const types::Id& category : categories) {
        collector.add(VILO_TRY(ids_of(
            connection, "SELECT id FROM items WHERE category_id = ?1 ORDER BY code", category)));
    }
    for (const types::Id& brand : brands) {
        collector.add(VILO_TRY(
            ids_of(connection, "SELECT id FROM items WHERE brand_id = ?1 ORDER BY code", brand)));
    }
    collector.add(selection.item_ids);
    return collector.take();
}

bool eligible(std::string_view item_type) {
    return std::find(std::begin(kEligibleTypes), std::end(kEligibleTypes), item_type) !=
           std::end(kEligibleTypes);
}

std::optional<std::string> alt_name_of(const CatalogueItem& item, rec::ShowAltName shown) {
    switch (shown) {
        case rec::ShowAltName::Alt1:
            return item.name_alt1;
        case rec::ShowAltName::Alt2:
            return item.name_alt2;
        case rec::ShowAltName::None:
            break;
    }
    return std::nullopt;
}

std::expected<rec::StockBadge, CoreError> badge_of(store::Connection& connection,
                                                   const types::Id& item_id,
                                                   const CatalogueItem& item, bool shown) {
    if (!shown || item.item_type == "non_stock" || item.item_type == "service") {
        return rec::StockBadge::Hidden;
    }
    const types::Qty on_hand = VILO_TRY(stock::stock_balance_or_zero(connection, item_id)).on_hand;
    if (on_hand.raw() <= 0) {
        return rec::StockBadge::Out;
    }
    if (item.min_qty && on_hand.raw() <= item.min_qty->raw()) {
        return rec::StockBadge::Low;
    }
    return rec::StockBadge::InStock;
}

std::expected<std::string, CoreError> unit_code_of(store::Connection& connection,
                                                   const std::vector<inv::ItemUnitRow>& units,
                                                   const types::Id& unit_id) {
    for (const inv::ItemUnitRow& unit : units) {
        if (unit.unit_id == unit_id) {
            return unit.unit_code;
        }
    }
    const auto code = VILO_TRY(
        connection.query_value<std::string>("SELECT code FROM units WHERE id = ?1", unit_id));
    if (!code) {
        return std::unexpected(CoreError(store::SqliteError::no_row("no unit " + unit_id.text())));
    }
    return *code;
}

bool rows_include_tax(const tax::TaxSettings& settings, rec::ShowPrice shown) {
    if (!settings.registered || shown == rec::ShowPrice::Hidden) {
        return settings.prices_include_tax;
    }
    return shown == rec::ShowPrice::Incl;
}

std::uint32_t pages_for(std::size_t rows, rec::PubLayout layout) {
    const std::size_t per_page = layout == rec::PubLayout::List ? 40 : 6;
    return static_cast<std::uint32_t>((rows + per_page - 1) / per_page + 1);
}

}  // namespace

std::expected<std::vector<rec::PubUnit>, CoreError> catalogue_unit_prices(
    const PricingContext& context, store::Connection& connection, const types::Id& item_id,
    const types::Id& base_unit_id, const types::Id& tax_class_id) {
    const auto units = VILO_TRY(inv::item_units_of(connection, item_id));
    std::vector<std::pair<types::Id, std::string>> candidates;
    candidates.emplace_back(base_unit_id, VILO_TRY(unit_code_of(connection, units, base_unit_id)));
    if (context.units == rec::ShowUnits::AllSellable) {
        for (const inv::ItemUnitRow& unit : units) {
            if (unit.unit_id != base_unit_id) {
                candidates.emplace_back(unit.unit_id, unit.unit_code);
            }
        }
    }
    const tax::TaxSettings& settings = context.tax_settings;
    const bool adjust = settings.registered && context.price != rec::ShowPrice::Hidden &&
                        (context.price == rec::ShowPrice::Incl) != settings.prices_include_tax;
    std::vector<rec::PubUnit> out;
    for (auto& [unit_id, code] : candidates) {
        const types::Money price =
            VILO_TRY(pricing::resolve_list_price(connection, context.price_list_id, item_id,
                                                 unit_id, context.at))
                .price;
        if (price.raw() <= 0) {
            continue;
        }
        types::Money shown = price;
        if (adjust) {
            const tax::TaxLine line{tax_class_id, price};
            const types::Money tax =
                tax::compute_tax_breakdown({&line, 1}, context.tax_table, settings).total;
            shown = types::Money(context.price == rec::ShowPrice::Excl ? price.raw() - tax.raw()
                                                                       : price.raw() + tax.raw());
        }
        out.push_back(rec::PubUnit{unit_id, std::move(code), shown, price});
    }
    return out;
}

std::expected<CatalogueRows, CoreError> resolve_item_selection(
    store::Connection& connection, const CatalogueDefinition& definition, std::int64_t at) {
    if (definition.price_list_id != pricing::retail_price_list_id &&
        !VILO_TRY(connection.query_value<std::int64_t>(
            "SELECT 1 FROM price_lists WHERE id = ?1 AND active = 1", definition.price_list_id))) {
        return std::unexpected(cat_error(CatFailure::PriceListInactive));
    }
    PricingContext context;
    context.price_list_id = definition.price_list_id;
    context.tax_settings = VILO_TRY(acc::load_tax_settings(connection));
    context.tax_table = VILO_TRY(tax::load_tax_table(connection));
    context.at = at;
    context.units = definition.show.units;
    context.price = definition.show.price;

    CatalogueRows out;
    for (const types::Id& id : VILO_TRY(collect_items(connection, definition.selection))) {
        const auto item = VILO_TRY(read_catalogue_item(connection, id));
        if (!item) {
            continue;
        }
        const auto skip = [&](rec::SkipReason reason) {
            out.skipped.push_back(rec::Skipped{id, item->name, reason});
        };
        if (!item->active) {
            skip(rec::SkipReason::Inactive);
            continue;
        }
        if (!eligible(item->item_type)) {
            skip(rec::SkipReason::NotEligible);
            continue;
        }
        auto units = VILO_TRY(
            catalogue_unit_prices(context, connection, id, item->base_unit_id, item->tax_class_id));
        if (units.empty()) {
            skip(rec::SkipReason::NoPrice);
            continue;
        }
        rec::PubRow row;
        row.item_id = id;
        row.code = item->code;
        row.name = item->name;
        row.alt_name = alt_name_of(*item, definition.show.alt_name);
        row.description = item->description;
        row.category_name = item->category_name;
        row.photo_hash = item->photo_hash;
        row.units = std::move(units);
        row.badge = VILO_TRY(badge_of(connection, id, *item, definition.show.stock_badge));
        out.rows.push_back(std::move(row));
    }
    if (out.rows.size() > kMaxCatalogueRows) {
        return std::unexpected(cat_error(CatFailure::TooManyRows, out.rows.size()));
    }
    if (out.rows.empty()) {
        return std::unexpected(cat_error(CatFailure::NoItems));
    }
    stock::sort_catalogue_rows(out.rows, definition.sort);
    for (std::size_t i = 0; i < out.rows.size(); ++i) {
        out.rows[i].row_index = static_cast<std::uint16_t>(i);
    }
    out.tax_inclusive = rows_include_tax(context.tax_settings, definition.show.price);
    out.currency = VILO_TRY(adm_company::load_company_profile(connection)).currency;
    return out;
}

std::expected<CataloguePreview, CoreError> cat_check_catalogue_items(
    store::Connection& connection, const perm::Actor& actor, const CatalogueDefinition& definition,
    std::int64_t at) {
    VILO_TRY(perm::require_permission(connection, actor, "cat.catalogue.manage"));
    auto built = resolve_item_selection(connection, definition, at);
    CataloguePreview preview;
    if (!built) {
        const CoreError& error = built.error();
        if (const auto* too_many = error.get_if<CoreError::TooManyRows>()) {
            preview.too_many_rows = too_many->count;
            return preview;
        }
        if (error == cat_error(CatFailure::NoItems)) {
            return preview;
        }
        return std::unexpected(std::move(built).error());
    }
    preview.row_count = built->rows.size();
    if (definition.show.photo) {
        preview.missing_photos = static_cast<std::uint64_t>(
            std::count_if(built->rows.begin(), built->rows.end(),
                          [](const rec::PubRow& row) { return !row.photo_hash; }));
    }
    preview.pages = pages_for(built->rows.size(), definition.layout);
    preview.rows = std::move(built->rows);
    preview.skipped = std::move(built->skipped);
    return preview;
}

}  // namespace vilo::core::cat
