// The item, item-unit and barcode operations and the two projections that apply them.
//
// Items merge field by field, last writer winning through `items_lww` (an equal clock loses,
// so an operation applied twice changes nothing); `updated_hlc` only moves forward and only
// when a field won, and it is what a stale edit is judged by. Unit rows merge by their row
// clock `hlc`, their own price by `price_hlc`, so a later price survives an older unit edit
// that arrives late. Barcodes are added once and removed for good. The item's search text
// and its `items_fts` row are rebuilt after a creation, after a field change that won and
// after a barcode is added or removed.
//
// An operation for an item, unit row or barcode this PC does not hold yet waits for it: the
// creating operation releases "item:", "item_unit:" or "barcode:" with the id text.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/inv/lww_fields.h"
#include "vilo-store/statement.h"
#include "vilo-types/id.h"

namespace vilo::core::inv {

// Permission "inv.item.edit", schema 1; audited but for the barcode kinds.
extern const engine::OpKind kItemCreatedOp;
extern const engine::OpKind kItemUpdatedOp;
extern const engine::OpKind kItemDeactivatedOp;
extern const engine::OpKind kItemReactivatedOp;
extern const engine::OpKind kItemPhotoSetOp;
extern const engine::OpKind kItemTrackingSetOp;
extern const engine::OpKind kItemUnitSetOp;
extern const engine::OpKind kItemUnitRemovedOp;
extern const engine::OpKind kBarcodeAddedOp;
extern const engine::OpKind kBarcodeRemovedOp;

std::string item_key(const types::Id& item_id);
std::string item_unit_key(const types::Id& item_id, const types::Id& unit_id);
std::string barcode_key(const types::Id& barcode_id);

// Waits for the item when it is missing; else writes each change of a replicated column of
// `items` whose clock wins, and when one did, moves `updated_hlc`/`updated_by` forward and
// refreshes the search text. A field name outside the item's replicated columns is a programming
// error.
std::expected<engine::ProjectionOutcome, engine::CoreError> apply_item_field_changes(
    engine::WriteContext& ctx, const types::Id& item_id, const oplog::Envelope& op,
    const std::vector<FieldChange>& changes);

// Rewrites the item's search text and its index row (kept under the item's rowid); nothing
// for a missing item. `inserted` says the item row was just inserted and has no index row yet.
// An index row out of step with `items` (their keys moved, as a VACUUM may do) rebuilds the
// whole index from `items`.
std::expected<void, engine::CoreError> refresh_item_search_text(engine::WriteContext& ctx,
                                                                const types::Id& item_id,
                                                                bool inserted = false);

class ItemsProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

class ItemCodesProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The six item kinds, then the items projection; the side table `items_lww`.
void register_item_kinds(engine::ComponentRegistry& registry);
// The four unit and barcode kinds, then their projection.
void register_item_unit_kinds(engine::ComponentRegistry& registry);

}  // namespace vilo::core::inv
