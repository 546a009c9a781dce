// The purchasing component: its schema, its base projection and the walk-in supplier.
//
// Migration steps "pur" 1 to 6 create the purchasing tables beside the shared documents:
// supplier profiles and items, the documents' purchasing columns (`pur_doc_ext`), cached
// supplier balances, supplier allocations, purchase-order line progress with the views over
// it, purchase-order sends and the batches typed on draft goods received notes; step 2 seeds
// the walk-in supplier. The component name and its versions belong to the database format.
//
// The walk-in supplier (Id 4002, code "WALK-IN-SUP") lets a purchase be recorded without a
// named supplier. It exists on every PC without any operation and is never removed: a
// rebuild empties the supplier tables and seeds its profile again, with the currency of the
// company row as it is at that moment.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/projection.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-store/store_error.h"
#include "vilo-types/id.h"

namespace vilo::core::pur {

inline constexpr std::string_view kPurComponent = "pur";

inline constexpr types::Id kWalkInSupplierId{4002};

std::vector<store::Migration> pur_migrations();

// Inserts the walk-in supplier's party and profile when missing; an existing one is left as
// it is. Its currency is the company's, or "LKR" without a company row or currency.
std::expected<void, store::SqliteError> seed_walk_in_supplier(store::Connection& connection);

// Empties the supplier profiles and items, the documents' purchasing columns, the cached
// balances and the allocations, then seeds the walk-in supplier again (its party row stays).
std::expected<void, store::SqliteError> reset_purchasing_tables(store::Connection& connection);

// Applies no kind; its reset is `reset_purchasing_tables`.
class PurchasingBaseProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The migrations, the side tables `supplier_items_lww` and `pur_draft_lww` and the base
// projection.
void register_pur_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::pur
