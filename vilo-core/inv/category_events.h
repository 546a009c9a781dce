// The category and brand operations' projection, and the category reads.
//
// Categories and brands merge field by field, last writer winning through `categories_lww` and
// `brands_lww`: two renames made apart end in the later one everywhere, a rename and a move
// made on two PCs both survive, and an equal clock changes nothing. A creation writes no side
// table row, so the first accepted change of a field always wins over the value it was created
// with. Deactivation is the only writer of `active`, so a category once deactivated anywhere
// ends inactive everywhere. Nothing here checks the tree's rules again: operations made on two
// PCs at once may break them (two active categories with one code), and nothing repairs that.
//
// An operation for a category or brand this PC does not hold yet waits for it ("category:" or
// "brand:" with the id text), released by the creation. A category placed under a parent this
// PC does not hold yet waits for the parent the same way, since a row may only name a parent
// that exists.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::inv {

// Permission "inv.category.edit", schema 1, not audited.
extern const engine::OpKind kCategoryCreatedOp;
extern const engine::OpKind kCategoryUpdatedOp;
extern const engine::OpKind kCategoryDeactivatedOp;
extern const engine::OpKind kBrandCreatedOp;
extern const engine::OpKind kBrandUpdatedOp;

std::string category_key(const types::Id& category_id);
std::string brand_key(const types::Id& brand_id);

class CategoryProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The five kinds, the side tables `categories_lww` and `brands_lww`, then the projection.
void register_category_kinds(engine::ComponentRegistry& registry);

struct CategoryRow {
    types::Id id;
    std::optional<types::Id> parent_id;
    std::string code;
    std::string name;
    bool active = true;

    friend bool operator==(const CategoryRow&, const CategoryRow&) = default;
};

// Every category, inactive ones included, in tree order: grouped by the top-level name, each
// top-level row before its sub-categories, sub-categories by name; names compare byte by byte.
std::expected<std::vector<CategoryRow>, engine::CoreError> list_category_tree(
    store::Connection& connection);

// The category and its direct sub-categories (inactive ones included); empty for an id that
// names no category and no parent.
std::expected<std::vector<types::Id>, engine::CoreError> category_and_children(
    store::Connection& connection, const types::Id& category_id);

}  // namespace vilo::core::inv
