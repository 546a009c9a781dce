// The item commands.
#include "vilo-core/inv/item_commands.h"

#include <utility>

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/inv/barcode.h"
#include "vilo-core/inv/item_codes.h"
#include "vilo-core/inv/item_events.h"
#include "vilo-core/inv/one_op_write.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/sys/devices.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;
namespace rec = records;

CoreError invalid(std::string text) {
    return CoreError::validation(std::move(text));
}

// One engine write of one operation under "inv.item.edit".
template <class F>
auto item_write(engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
                F&& step) {
    return one_op_write(engine, connection, actor, "inv.item.edit", std::forward<F>(step));
}

std::expected<ItemRecord, CoreError> load_or_not_found(store::Connection& connection,
                                                       const types::Id& id) {
    auto item = VILO_TRY(inv_load_item(connection, id));
    if (!item) {
        return std::unexpected(CoreError::not_found("item"));
    }
    return std::move(*item);
}

// A free text trimmed, empty recorded as none.
std::optional<std::string> trimmed_or_none(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string_view trimmed = types::trim_unicode_space(*text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

CoreError code_used(std::string_view code) {
    return invalid("item code " + std::string(code) + " is already used");
}

// The patch's value when it gives or clears the field, else the stored one.
template <class T>
std::optional<T> effective(const rec::Change<T>& change, const std::optional<T>& stored) {
    return change ? *change : stored;
}

}  // namespace

std::expected<types::Id, CoreError> inv_create_item(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor, const NewItem& item) {
    const std::string_view name = types::trim_unicode_space(item.name);
    if (name.empty()) {
        return std::unexpected(invalid("item name is required"));
    }
    if (item.retail_price.raw() < 0) {
        return std::unexpected(invalid("price cannot be negative"));
    }
    VILO_TRY(check_stock_levels(item.min_qty, item.max_qty, item.reorder_qty));
    const types::Id id = types::new_id();
    return item_write(engine, connection, actor,
                      [&](engine::WriteContext& ctx)
                          -> std::expected<std::pair<types::Id, engine::OpDraft>, CoreError> {
                          store::Connection& c = ctx.connection();
                          VILO_TRY(check_item_refs(c, item.tax_class_id, item.base_unit_id,
                                                   item.category_id, item.brand_id));
                          rec::ItemCreated created;
                          created.code = std::string(types::trim_unicode_space(item.code));
                          if (created.code.empty()) {
                              AutomaticCode automatic =
                                  VILO_TRY(next_item_code(ctx, item.category_id, ctx.device_id()));
                              created.code = std::move(automatic.code);
                              created.code_seq = automatic.sequence;
                          } else if (VILO_TRY(item_code_taken(c, created.code, std::nullopt))) {
                              return std::unexpected(code_used(created.code));
                          }
                          created.currency =
                              VILO_TRY(adm_company::load_company_profile(c)).currency;
                          created.id = id;
                          created.name = std::string(name);
                          created.name_alt1 = trimmed_or_none(item.name_alt1);
                          created.name_alt2 = trimmed_or_none(item.name_alt2);
                          created.category_id = item.category_id;
                          created.brand_id = item.brand_id;
                          created.description = trimmed_or_none(item.description);
                          created.item_type = std::string(item_type_text(item.item_type));
                          created.tax_class_id = item.tax_class_id;
                          created.base_unit_id = item.base_unit_id;
                          created.retail_price = item.retail_price;
                          created.tracking = "none";
                          created.min_qty = item.min_qty;
                          created.max_qty = item.max_qty;
                          created.reorder_qty = item.reorder_qty;
                          created.preferred_supplier_id = item.preferred_supplier_id;
                          created.shelf_location = trimmed_or_none(item.shelf_location);
                          return with_draft(id, kItemCreatedOp, created);
                      });
}

std::expected<void, CoreError> inv_update_item(engine::Engine& engine,
                                               store::Connection& connection,
                                               const perm::Actor& actor, const types::Id& item_id,
                                               const types::Hlc& base_hlc, rec::ItemFields patch) {
    if (patch.code) {
        const std::string_view code = types::trim_unicode_space(*patch.code);
        patch.code = code.empty() ? std::nullopt : std::optional<std::string>(code);
    }
    if (patch.name) {
        const std::string_view name = types::trim_unicode_space(*patch.name);
        if (name.empty()) {
            return std::unexpected(invalid("item name is required"));
        }
        patch.name = std::string(name);
    }
    VILO_TRY(item_write(
        engine, connection, actor,
        [&](engine::WriteContext& ctx)
            -> std::expected<std::pair<bool, engine::OpDraft>, CoreError> {
            store::Connection& c = ctx.connection();
            const ItemRecord stored = VILO_TRY(load_or_not_found(c, item_id));
            if (stored.updated_hlc != base_hlc) {
                return std::unexpected(CoreError(CoreError::Conflict{
                    stored.updated_by, static_cast<std::int64_t>(stored.updated_hlc.wall_ms)}));
            }
            if (patch.retail_price) {
                VILO_TRY(require(ctx, actor, "inv.item.price_edit"));
                if (patch.retail_price->raw() < 0) {
                    return std::unexpected(invalid("price cannot be negative"));
                }
            }
            if (patch.code && VILO_TRY(item_code_taken(c, *patch.code, item_id))) {
                return std::unexpected(code_used(*patch.code));
            }
            if (patch.base_unit_id && *patch.base_unit_id != stored.base_unit_id &&
                VILO_TRY(item_has_stock_movements(c, item_id))) {
                return std::unexpected(
                    invalid("the base unit cannot change once the item has stock movements"));
            }
            VILO_TRY(check_stock_levels(effective(patch.min_qty, stored.min_qty),
                                        effective(patch.max_qty, stored.max_qty),
                                        effective(patch.reorder_qty, stored.reorder_qty)));
            VILO_TRY(check_item_refs(c, patch.tax_class_id.value_or(stored.tax_class_id),
                                     patch.base_unit_id.value_or(stored.base_unit_id),
                                     effective(patch.category_id, stored.category_id),
                                     effective(patch.brand_id, stored.brand_id)));
            const std::optional<types::Money> price_from =
                patch.retail_price ? std::optional(stored.retail_price) : std::nullopt;
            return with_draft(true, kItemUpdatedOp, rec::ItemUpdated{item_id, patch, price_from});
        }));
    return {};
}

std::expected<void, CoreError> inv_set_item_active(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const perm::Actor& actor,
                                                   const types::Id& item_id, bool active) {
    VILO_TRY(item_write(engine, connection, actor,
                        [&](engine::WriteContext& ctx)
                            -> std::expected<std::pair<bool, engine::OpDraft>, CoreError> {
                            VILO_TRY(load_or_not_found(ctx.connection(), item_id));
                            return with_draft(true,
                                              active ? kItemReactivatedOp : kItemDeactivatedOp,
                                              rec::RecordRef{item_id});
                        }));
    return {};
}

std::expected<void, CoreError> inv_set_item_photo(engine::Engine& engine,
                                                  store::Connection& connection,
                                                  const perm::Actor& actor,
                                                  const types::Id& item_id,
                                                  const std::optional<rec::PhotoRef>& photo) {
    VILO_TRY(
        item_write(engine, connection, actor,
                   [&](engine::WriteContext& ctx)
                       -> std::expected<std::pair<bool, engine::OpDraft>, CoreError> {
                       VILO_TRY(load_or_not_found(ctx.connection(), item_id));
                       return with_draft(true, kItemPhotoSetOp, rec::ItemPhotoSet{item_id, photo});
                   }));
    return {};
}

std::expected<void, CoreError> inv_set_item_unit(engine::Engine& engine,
                                                 store::Connection& connection,
                                                 const perm::Actor& actor,
                                                 const ItemUnitInput& unit) {
    if (unit.factor_milli < 1) {
        return std::unexpected(invalid("conversion factor must be positive"));
    }
    if (unit.retail_price && unit.retail_price->raw() < 0) {
        return std::unexpected(invalid("price cannot be negative"));
    }
    VILO_TRY(item_write(
        engine, connection, actor,
        [&](engine::WriteContext& ctx)
            -> std::expected<std::pair<bool, engine::OpDraft>, CoreError> {
            if (unit.retail_price) {
                VILO_TRY(require(ctx, actor, "inv.item.price_edit"));
            }
            const ItemRecord item = VILO_TRY(load_or_not_found(ctx.connection(), unit.item_id));
            if (unit.unit_id == item.base_unit_id) {
                return std::unexpected(invalid("the base unit is not an alternative unit"));
            }
            return with_draft(
                true, kItemUnitSetOp,
                rec::ItemUnitSet{unit.item_id, unit.unit_id, unit.factor_milli, unit.retail_price,
                                 unit.is_purchase_default, unit.is_sale_default});
        }));
    return {};
}

std::expected<void, CoreError> inv_remove_item_unit(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor,
                                                    const types::Id& item_id,
                                                    const types::Id& unit_id) {
    VILO_TRY(item_write(
        engine, connection, actor,
        [&](engine::WriteContext&) -> std::expected<std::pair<bool, engine::OpDraft>, CoreError> {
            return with_draft(true, kItemUnitRemovedOp, rec::ItemUnitRemoved{item_id, unit_id});
        }));
    return {};
}

std::expected<types::Id, CoreError> inv_add_barcode(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const types::Id& item_id, const std::optional<types::Id>& unit_id, std::string_view text) {
    const std::string code(types::trim_unicode_space(text));
    const Symbology symbology = VILO_TRY(validate_barcode(code));
    const types::Id id = types::new_id();
    return item_write(
        engine, connection, actor,
        [&](engine::WriteContext& ctx)
            -> std::expected<std::pair<types::Id, engine::OpDraft>, CoreError> {
            store::Connection& c = ctx.connection();
            VILO_TRY(load_or_not_found(c, item_id));
            const bool has =
                VILO_TRY(c.query_value<bool>("SELECT EXISTS(SELECT 1 FROM item_barcodes WHERE "
                                             "item_id = ?1 AND code = ?2 AND active = 1)",
                                             item_id, code))
                    .value_or(false);
            if (has) {
                return std::unexpected(invalid("this item already has that barcode"));
            }
            return with_draft(
                id, kBarcodeAddedOp,
                rec::BarcodeAdded{id, item_id, unit_id, code,
                                  std::string(symbology_text(symbology)), false, std::nullopt});
        });
}

std::expected<GeneratedBarcode, CoreError> inv_generate_internal_barcode(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const types::Id& item_id, const std::optional<types::Id>& unit_id, InternalBarcodeKind kind) {
    const types::Id id = types::new_id();
    return item_write(
        engine, connection, actor,
        [&](engine::WriteContext& ctx)
            -> std::expected<std::pair<GeneratedBarcode, engine::OpDraft>, CoreError> {
            store::Connection& c = ctx.connection();
            VILO_TRY(load_or_not_found(c, item_id));
            const auto device = VILO_TRY(sys::get_device(c, ctx.device_id()));
            const std::string device_code = device ? device->code : std::string();
            const std::uint64_t sequence = VILO_TRY(
                numbering::allocate_running_number(ctx, "barcode_internal", ctx.device_id()));
            GeneratedBarcode generated{id, {}};
            Symbology symbology = Symbology::Code128;
            if (kind == InternalBarcodeKind::Ean13 && device_code.size() == 1 &&
                device_code[0] >= 'A' && device_code[0] <= 'J') {
                const auto prefix = VILO_TRY(
                    adm_settings::read_setting_json<std::string>(c, "inv.business_barcode_prefix"));
                generated.code =
                    internal_ean13(prefix.value_or("00"),
                                   static_cast<std::uint32_t>(device_code[0] - 'A'), sequence);
                symbology = Symbology::Ean13;
            } else {
                generated.code = internal_code128(device_code, sequence);
            }
            const rec::BarcodeAdded added{
                id,   item_id, unit_id, generated.code, std::string(symbology_text(symbology)),
                true, sequence};
            return with_draft(std::move(generated), kBarcodeAddedOp, added);
        });
}

std::expected<void, CoreError> inv_remove_barcode(engine::Engine& engine,
                                                  store::Connection& connection,
                                                  const perm::Actor& actor,
                                                  const types::Id& barcode_id) {
    VILO_TRY(item_write(
        engine, connection, actor,
        [&](engine::WriteContext&) -> std::expected<std::pair<bool, engine::OpDraft>, CoreError> {
            return with_draft(true, kBarcodeRemovedOp, rec::RecordRef{barcode_id});
        }));
    return {};
}

}  // namespace vilo::core::inv
