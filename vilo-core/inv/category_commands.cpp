// The category and brand commands.
#include "vilo-core/inv/category_commands.h"

#include <string>
#include <utility>
#include <variant>

#include "vilo-core/inv/category_events.h"
#include "vilo-core/inv/one_op_write.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/records/item_records.h"
#include "vilo-core/text/case_map.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;
namespace rec = records;

constexpr std::string_view kCategoryEdit = "inv.category.edit";
constexpr std::size_t kMaxCodeLength = 10;

CoreError invalid(std::string text) {
    return CoreError::validation(std::move(text));
}

CoreError too_deep() {
    return invalid("categories have at most 2 levels");
}

std::string normalised_code(std::string_view code) {
    return text::upper_text(types::trim_unicode_space(code));
}

// The trimmed name, or `required` when nothing is left.
std::expected<std::string, CoreError> required_name(std::string_view name,
                                                    std::string_view required) {
    const std::string_view trimmed = types::trim_unicode_space(name);
    if (trimmed.empty()) {
        return std::unexpected(invalid(std::string(required)));
    }
    return std::string(trimmed);
}

template <class F>
auto category_write(engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
                    F&& step) {
    return one_op_write(engine, connection, actor, kCategoryEdit, std::forward<F>(step));
}

}  // namespace

std::expected<CategoryParent, CoreError> read_category_parent(store::Connection& connection,
                                                              const types::Id& category_id) {
    return store::first_row<CoreError>(
        connection, "SELECT parent_id FROM categories WHERE id = ?1",
        [](const store::Statement& s) -> std::expected<std::optional<types::Id>, CoreError> {
            return VILO_TRY(s.column_value<std::optional<types::Id>>(0));
        },
        category_id);
}

std::expected<void, CoreError> check_category_code(store::Connection& connection,
                                                   std::string_view code,
                                                   const std::optional<types::Id>& exclude) {
    const std::size_t length = types::count_code_points(code);
    if (length == 0 || length > kMaxCodeLength) {
        return std::unexpected(invalid("category code must be 1\u201310 characters"));
    }
    const bool used = VILO_TRY(connection.query_value<bool>(
                                   "SELECT EXISTS(SELECT 1 FROM categories WHERE lower(code) = "
                                   "lower(?1) AND active = 1 AND id IS NOT ?2)",
                                   code, exclude))
                          .value_or(false);
    if (used) {
        return std::unexpected(invalid("category code " + std::string(code) + " is already used"));
    }
    return {};
}

std::expected<void, CoreError> check_category_parent(store::Connection& connection,
                                                     const std::optional<types::Id>& self,
                                                     const std::optional<types::Id>& parent) {
    if (!parent) {
        return {};
    }
    const CategoryParent above = VILO_TRY(read_category_parent(connection, *parent));
    if (!above) {
        return std::unexpected(CoreError::not_found("parent category"));
    }
    if (*above) {
        return std::unexpected(too_deep());
    }
    if (!self) {
        return {};
    }
    const bool has_children =
        VILO_TRY(connection.query_value<bool>(
                     "SELECT EXISTS(SELECT 1 FROM categories WHERE parent_id = ?1 AND active = 1)",
                     *self))
            .value_or(false);
    if (has_children || *parent == *self) {
        return std::unexpected(too_deep());
    }
    return {};
}

std::expected<types::Id, CoreError> create_category(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor,
                                                    const std::optional<types::Id>& parent,
                                                    std::string_view code, std::string_view name) {
    rec::CategoryCreated created;
    created.code = normalised_code(code);
    created.name = VILO_TRY(required_name(name, "category name is required"));
    created.id = types::new_id();
    created.parent_id = parent;
    return category_write(engine, connection, actor,
                          [&](engine::WriteContext& ctx) -> OneOp<types::Id> {
                              store::Connection& c = ctx.connection();
                              VILO_TRY(check_category_code(c, created.code, std::nullopt));
                              VILO_TRY(check_category_parent(c, std::nullopt, parent));
                              return with_draft(created.id, kCategoryCreatedOp, created);
                          });
}

std::expected<void, CoreError> update_category(engine::Engine& engine,
                                               store::Connection& connection,
                                               const perm::Actor& actor,
                                               const types::Id& category_id,
                                               rec::CategoryFields fields) {
    if (fields.code) {
        fields.code = normalised_code(*fields.code);
    }
    if (fields.name) {
        fields.name = VILO_TRY(required_name(*fields.name, "category name is required"));
    }
    VILO_TRY(category_write(
        engine, connection, actor, [&](engine::WriteContext& ctx) -> OneOp<std::monostate> {
            store::Connection& c = ctx.connection();
            if (!VILO_TRY(read_category_parent(c, category_id))) {
                return std::unexpected(CoreError::not_found("category"));
            }
            if (fields.code) {
                VILO_TRY(check_category_code(c, *fields.code, category_id));
            }
            if (fields.parent_id && *fields.parent_id) {
                VILO_TRY(check_category_parent(c, category_id, *fields.parent_id));
            }
            return with_draft(std::monostate{}, kCategoryUpdatedOp,
                              rec::CategoryUpdated{category_id, fields});
        }));
    return {};
}

std::expected<void, CoreError> deactivate_category(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const perm::Actor& actor,
                                                   const types::Id& category_id) {
    VILO_TRY(category_write(
        engine, connection, actor, [&](engine::WriteContext& ctx) -> OneOp<std::monostate> {
            const bool in_use =
                VILO_TRY(ctx.connection().query_value<bool>(
                             "SELECT EXISTS(SELECT 1 FROM items WHERE category_id = ?1 AND "
                             "active = 1)\nOR EXISTS(SELECT 1 FROM categories WHERE parent_id = "
                             "?1 AND active = 1)",
                             category_id))
                    .value_or(false);
            if (in_use) {
                return std::unexpected(invalid("move its items and sub-categories first"));
            }
            return with_draft(std::monostate{}, kCategoryDeactivatedOp,
                              rec::RecordRef{category_id});
        }));
    return {};
}

std::expected<types::Id, CoreError> create_brand(engine::Engine& engine,
                                                 store::Connection& connection,
                                                 const perm::Actor& actor, std::string_view name) {
    rec::BrandCreated created{types::new_id(),
                              VILO_TRY(required_name(name, "brand name is required"))};
    return category_write(engine, connection, actor,
                          [&](engine::WriteContext&) -> OneOp<types::Id> {
                              return with_draft(created.id, kBrandCreatedOp, created);
                          });
}

std::expected<void, CoreError> update_brand(engine::Engine& engine, store::Connection& connection,
                                            const perm::Actor& actor, const types::Id& brand_id,
                                            rec::BrandFields fields) {
    if (fields.name) {
        fields.name = VILO_TRY(required_name(*fields.name, "brand name is required"));
    }
    VILO_TRY(category_write(engine, connection, actor,
                            [&](engine::WriteContext&) -> OneOp<std::monostate> {
                                return with_draft(std::monostate{}, kBrandUpdatedOp,
                                                  rec::BrandUpdated{brand_id, fields});
                            }));
    return {};
}

}  // namespace vilo::core::inv
