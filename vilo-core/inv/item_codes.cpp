// Item units, barcodes, code lookup and automatic codes.
#include "vilo-core/inv/item_codes.h"

#include <cstdio>

#include "vilo-core/inv/item_record.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/stock/stock_ledger.h"
#include "vilo-core/sys/devices.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/int128.h"
#include "vilo-types/round_div.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;

constexpr std::int64_t kBaseFactor = 1000;

CoreError unit_not_set_up() {
    return CoreError::validation("this unit is not set up for the item");
}

std::expected<ItemRecord, CoreError> require_item(store::Connection& connection,
                                                  const types::Id& item_id) {
    auto item = VILO_TRY(inv_load_item(connection, item_id));
    if (!item) {
        return std::unexpected(CoreError::not_found("item"));
    }
    return std::move(*item);
}

std::expected<std::int64_t, CoreError> factor_of(store::Connection& connection,
                                                 const ItemRecord& item, const types::Id& unit_id) {
    if (unit_id == item.base_unit_id) {
        return kBaseFactor;
    }
    const auto factor = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT factor_milli FROM item_units WHERE item_id = ?1 AND unit_id = ?2 AND active = 1",
        item.id, unit_id));
    if (!factor) {
        return std::unexpected(unit_not_set_up());
    }
    return *factor;
}

std::expected<types::Money, CoreError> price_in(store::Connection& connection,
                                                const ItemRecord& item, const types::Id& unit_id) {
    if (unit_id == item.base_unit_id) {
        return item.retail_price;
    }
    const auto own = VILO_TRY(store::first_row<CoreError>(
        connection,
        "SELECT retail_price FROM item_units WHERE item_id = ?1 AND unit_id = ?2 AND active = 1",
        [](const store::Statement& s) -> std::expected<std::optional<types::Money>, CoreError> {
            return VILO_TRY(s.column_value<std::optional<types::Money>>(0));
        },
        item.id, unit_id));
    if (own && *own) {
        return **own;
    }
    const std::int64_t factor = VILO_TRY(factor_of(connection, item, unit_id));
    const types::Int128 price = types::round_div(
        types::Int128{item.retail_price.raw()} * types::Int128{factor}, types::Int128{kBaseFactor});
    if (price > std::numeric_limits<std::int64_t>::max() ||
        price < std::numeric_limits<std::int64_t>::min()) {
        return std::unexpected(CoreError(types::ValueError::overflow()));
    }
    return types::Money(static_cast<std::int64_t>(price));
}

struct CodeRow {
    types::Id item_id;
    std::optional<types::Id> unit_id;
};

std::expected<CodeRow, CoreError> code_row(const store::Statement& s) {
    return CodeRow{VILO_TRY(s.column_value<types::Id>(0)),
                   VILO_TRY(s.column_value<std::optional<types::Id>>(1))};
}

}  // namespace

std::expected<std::vector<ItemUnitRow>, CoreError> item_units_of(store::Connection& connection,
                                                                 const types::Id& item_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT iu.unit_id, u.code, u.name, iu.factor_milli, iu.retail_price, iu.is_sale_default, "
        "iu.is_purchase_default FROM item_units iu JOIN units u ON u.id = iu.unit_id "
        "WHERE iu.item_id = ?1 AND iu.active = 1 ORDER BY iu.factor_milli",
        [](const store::Statement& s) -> std::expected<ItemUnitRow, CoreError> {
            return ItemUnitRow{VILO_TRY(s.column_value<types::Id>(0)),
                               VILO_TRY(s.column_value<std::string>(1)),
                               VILO_TRY(s.column_value<std::string>(2)),
                               VILO_TRY(s.column_value<std::int64_t>(3)),
                               VILO_TRY(s.column_value<std::optional<types::Money>>(4)),
                               VILO_TRY(s.column_value<bool>(5)),
                               VILO_TRY(s.column_value<bool>(6))};
        },
        item_id);
}

std::expected<std::vector<ItemBarcodeRow>, CoreError> load_item_barcodes(
    store::Connection& connection, const types::Id& item_id) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT id, code, symbology, unit_id, internal FROM item_barcodes "
        "WHERE item_id = ?1 AND active = 1 ORDER BY code",
        [](const store::Statement& s) -> std::expected<ItemBarcodeRow, CoreError> {
            return ItemBarcodeRow{VILO_TRY(s.column_value<types::Id>(0)),
                                  VILO_TRY(s.column_value<std::string>(1)),
                                  VILO_TRY(s.column_value<std::string>(2)),
                                  VILO_TRY(s.column_value<std::optional<types::Id>>(3)),
                                  VILO_TRY(s.column_value<bool>(4))};
        },
        item_id);
}

std::expected<std::int64_t, CoreError> item_unit_factor(store::Connection& connection,
                                                        const types::Id& item_id,
                                                        const types::Id& unit_id) {
    const ItemRecord item = VILO_TRY(require_item(connection, item_id));
    return factor_of(connection, item, unit_id);
}

std::expected<types::Money, CoreError> item_unit_retail_price(store::Connection& connection,
                                                              const types::Id& item_id,
                                                              const types::Id& unit_id) {
    const ItemRecord item = VILO_TRY(require_item(connection, item_id));
    return price_in(connection, item, unit_id);
}

std::expected<types::Id, CoreError> effective_sale_unit(store::Connection& connection,
                                                        const types::Id& item_id,
                                                        const types::Id& base_unit_id,
                                                        const types::Id& unit_id) {
    if (unit_id == base_unit_id) {
        return unit_id;
    }
    const bool active = VILO_TRY(connection.query_value<bool>(
                                     "SELECT EXISTS(SELECT 1 FROM item_units WHERE item_id = ?1 "
                                     "AND unit_id = ?2 AND active = 1)",
                                     item_id, unit_id))
                            .value_or(false);
    return active ? unit_id : base_unit_id;
}

std::expected<std::vector<CodeHit>, CoreError> lookup_item_by_code(store::Connection& connection,
                                                                   std::string_view text) {
    const std::string_view code = types::trim_unicode_space(text);
    if (code.empty()) {
        return std::vector<CodeHit>{};
    }
    auto rows = VILO_TRY(store::read_rows<CoreError>(
        connection,
        "SELECT b.item_id, b.unit_id FROM item_barcodes b JOIN items i ON i.id = b.item_id "
        "WHERE b.code = ?1 AND b.active = 1 AND i.active = 1 ORDER BY i.code",
        code_row, code));
    if (rows.empty()) {
        rows = VILO_TRY(store::read_rows<CoreError>(
            connection,
            "SELECT id, NULL FROM items WHERE lower(code) = lower(?1) AND active = 1 ORDER BY code",
            code_row, code));
    }
    std::vector<CodeHit> hits;
    hits.reserve(rows.size());
    for (const CodeRow& row : rows) {
        const ItemRecord item = VILO_TRY(require_item(connection, row.item_id));
        const types::Id unit = VILO_TRY(effective_sale_unit(
            connection, item.id, item.base_unit_id, row.unit_id.value_or(item.base_unit_id)));
        CodeHit hit;
        hit.item_id = item.id;
        hit.unit_id = unit;
        hit.name = item.name;
        hit.factor_milli = VILO_TRY(factor_of(connection, item, unit));
        hit.unit_price = VILO_TRY(price_in(connection, item, unit));
        hit.on_hand = VILO_TRY(stock::stock_balance_or_zero(connection, item.id)).on_hand;
        hit.ambiguous = rows.size() > 1;
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::string item_code_prefix(const std::optional<std::string>& category_code) {
    std::string prefix;
    if (category_code) {
        for (char c : *category_code) {
            if (prefix.size() == 3) {
                break;
            }
            if (c >= 'a' && c <= 'z') {
                prefix.push_back(static_cast<char>(c - 'a' + 'A'));
            } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                prefix.push_back(c);
            }
        }
    }
    return prefix.empty() ? "ITM" : prefix;
}

std::string format_item_code(std::string_view prefix, std::string_view device_code,
                             std::uint64_t number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(number));
    std::string code(prefix);
    code.push_back('-');
    if (device_code != "A") {
        code.append(device_code);
    }
    return code + digits;
}

std::expected<AutomaticCode, CoreError> next_item_code(engine::WriteContext& ctx,
                                                       const std::optional<types::Id>& category_id,
                                                       const types::DeviceId& device_id) {
    store::Connection& connection = ctx.connection();
    std::optional<std::string> category_code;
    if (category_id) {
        category_code = VILO_TRY(connection.query_value<std::string>(
            "SELECT code FROM categories WHERE id = ?1", *category_id));
    }
    const std::uint64_t sequence =
        VILO_TRY(numbering::allocate_running_number(ctx, "item_code", device_id));
    const auto device = VILO_TRY(sys::get_device(connection, device_id));
    const std::string device_code = device ? device->code : std::string();
    return AutomaticCode{format_item_code(item_code_prefix(category_code), device_code, sequence),
                         sequence};
}

}  // namespace vilo::core::inv
