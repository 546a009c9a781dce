// The categories and brands projection and the category reads.
#include "vilo-core/inv/category_events.h"

#include <memory>

#include "vilo-core/inv/lww_fields.h"
#include "vilo-core/records/category_records.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/records/item_records.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
namespace rec = records;

constexpr std::string_view kCategoryEdit = "inv.category.edit";

constexpr LwwColumn kCategoryColumns[] = {
    {"code", "UPDATE categories SET code = ?1 WHERE id = ?2"},
    {"name", "UPDATE categories SET name = ?1 WHERE id = ?2"},
    {"parent_id", "UPDATE categories SET parent_id = ?1 WHERE id = ?2"},
    {"active", "UPDATE categories SET active = ?1 WHERE id = ?2"},
};
constexpr LwwTable kCategoriesTable{"SELECT EXISTS(SELECT 1 FROM categories WHERE id = ?1)",
                                    "categories_lww", kCategoryColumns};

constexpr LwwColumn kBrandColumns[] = {
    {"name", "UPDATE brands SET name = ?1 WHERE id = ?2"},
};
constexpr LwwTable kBrandsTable{"SELECT EXISTS(SELECT 1 FROM brands WHERE id = ?1)", "brands_lww",
                                kBrandColumns};

std::expected<bool, CoreError> category_exists(store::Connection& connection, const types::Id& id) {
    return VILO_TRY(connection.query_value<bool>(kCategoriesTable.exists, id)).value_or(false);
}

std::expected<ProjectionOutcome, CoreError> apply_category_created(engine::WriteContext& ctx,
                                                                   const oplog::Envelope& op) {
    const auto created = VILO_TRY(engine::read_op_payload<rec::CategoryCreated>(op));
    store::Connection& c = ctx.connection();
    if (created.parent_id && !VILO_TRY(category_exists(c, *created.parent_id))) {
        return ProjectionOutcome::wait(category_key(*created.parent_id));
    }
    VILO_TRY(c.execute(
        "INSERT OR IGNORE INTO categories(id, parent_id, code, name) VALUES (?1, ?2, ?3, ?4)",
        created.id, created.parent_id, created.code, created.name));
    return ProjectionOutcome::release(category_key(created.id));
}

std::expected<ProjectionOutcome, CoreError> apply_category_updated(engine::WriteContext& ctx,
                                                                   const oplog::Envelope& op) {
    const auto updated = VILO_TRY(engine::read_op_payload<rec::CategoryUpdated>(op));
    const rec::CategoryFields& fields = updated.fields;
    std::vector<FieldChange> changes;
    if (fields.code) {
        changes.push_back({"code", *fields.code});
    }
    if (fields.name) {
        changes.push_back({"name", *fields.name});
    }
    if (fields.parent_id) {
        const std::optional<types::Id>& parent = *fields.parent_id;
        if (parent && !VILO_TRY(category_exists(ctx.connection(), *parent))) {
            return ProjectionOutcome::wait(category_key(*parent));
        }
        changes.push_back({"parent_id", parent ? std::optional(sql_param(*parent)) : std::nullopt});
    }
    return apply_lww_fields(ctx, kCategoriesTable, category_key(updated.id), updated.id, op.hlc,
                            changes);
}

std::expected<ProjectionOutcome, CoreError> apply_brand_created(engine::WriteContext& ctx,
                                                                const oplog::Envelope& op) {
    const auto created = VILO_TRY(engine::read_op_payload<rec::BrandCreated>(op));
    VILO_TRY(ctx.connection().execute("INSERT OR IGNORE INTO brands(id, name) VALUES (?1, ?2)",
                                      created.id, created.text));
    return ProjectionOutcome::release(brand_key(created.id));
}

std::expected<types::Id, CoreError> id_of_row(const store::Statement& s) {
    return VILO_TRY(s.column_value<types::Id>(0));
}

}  // namespace

const engine::OpKind kCategoryCreatedOp{kCategoryEdit, rec::kCategoryCreatedKind, 1, false,
                                        &engine::describe_record<rec::CategoryCreated>};
const engine::OpKind kCategoryUpdatedOp{kCategoryEdit, rec::kCategoryUpdatedKind, 1, false,
                                        &engine::describe_record<rec::CategoryUpdated>};
const engine::OpKind kCategoryDeactivatedOp{kCategoryEdit, rec::kCategoryDeactivatedKind, 1, false,
                                            &engine::describe_record<rec::RecordRef>};
const engine::OpKind kBrandCreatedOp{kCategoryEdit, rec::kBrandCreatedKind, 1, false,
                                     &engine::describe_record<rec::BrandCreated>};
const engine::OpKind kBrandUpdatedOp{kCategoryEdit, rec::kBrandUpdatedKind, 1, false,
                                     &engine::describe_record<rec::BrandUpdated>};

std::string category_key(const types::Id& category_id) {
    return "category:" + category_id.text();
}

std::string brand_key(const types::Id& brand_id) {
    return "brand:" + brand_id.text();
}

std::vector<std::string_view> CategoryProjection::kinds() const {
    return {rec::kCategoryCreatedKind, rec::kCategoryUpdatedKind, rec::kCategoryDeactivatedKind,
            rec::kBrandCreatedKind, rec::kBrandUpdatedKind};
}

std::expected<ProjectionOutcome, CoreError> CategoryProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == rec::kCategoryCreatedKind) {
        return apply_category_created(ctx, op);
    }
    if (op.kind == rec::kCategoryUpdatedKind) {
        return apply_category_updated(ctx, op);
    }
    if (op.kind == rec::kCategoryDeactivatedKind) {
        const auto ref = VILO_TRY(engine::read_op_payload<rec::RecordRef>(op));
        return apply_lww_fields(ctx, kCategoriesTable, category_key(ref.id), ref.id, op.hlc,
                                {FieldChange{"active", std::int64_t{0}}});
    }
    if (op.kind == rec::kBrandCreatedKind) {
        return apply_brand_created(ctx, op);
    }
    const auto updated = VILO_TRY(engine::read_op_payload<rec::BrandUpdated>(op));
    std::vector<FieldChange> changes;
    if (updated.fields.name) {
        changes.push_back({"name", *updated.fields.name});
    }
    return apply_lww_fields(ctx, kBrandsTable, brand_key(updated.id), updated.id, op.hlc, changes);
}

std::expected<void, CoreError> CategoryProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec(
        "DELETE FROM categories; DELETE FROM categories_lww; DELETE FROM brands; "
        "DELETE FROM brands_lww;"));
    return {};
}

void register_category_kinds(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind :
         {&kCategoryCreatedOp, &kCategoryUpdatedOp, &kCategoryDeactivatedOp, &kBrandCreatedOp,
          &kBrandUpdatedOp}) {
        registry.register_op_kind(*kind);
    }
    registry.add_lww_table("categories_lww");
    registry.add_lww_table("brands_lww");
    registry.add_projection(std::make_shared<CategoryProjection>());
}

std::expected<std::vector<CategoryRow>, CoreError> list_category_tree(
    store::Connection& connection) {
    return store::read_rows<CoreError>(
        connection,
        "SELECT c.id, c.parent_id, c.code, c.name, c.active FROM categories c\n"
        "LEFT JOIN categories p ON p.id = c.parent_id\n"
        "ORDER BY COALESCE(p.name, c.name), c.parent_id IS NOT NULL, c.name",
        [](const store::Statement& s) -> std::expected<CategoryRow, CoreError> {
            return CategoryRow{VILO_TRY(s.column_value<types::Id>(0)),
                               VILO_TRY(s.column_value<std::optional<types::Id>>(1)),
                               VILO_TRY(s.column_value<std::string>(2)),
                               VILO_TRY(s.column_value<std::string>(3)),
                               VILO_TRY(s.column_value<bool>(4))};
        });
}

std::expected<std::vector<types::Id>, CoreError> category_and_children(
    store::Connection& connection, const types::Id& category_id) {
    return store::read_rows<CoreError>(connection,
                                       "SELECT id FROM categories WHERE id = ?1 OR parent_id = ?1",
                                       id_of_row, category_id);
}

}  // namespace vilo::core::inv
