// Categories and brands: the commands' checks (codes, names, the two levels, deactivation),
// the brand rename that trims and needs a name, the projection's merging, waiting and
// releasing, and the category reads (the tree, a category with its children, the item list's
// category filter), which write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inv_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/inv/category_commands.h"
#include "vilo-core/inv/category_events.h"
#include "vilo-core/inv/item_lists.h"
#include "vilo-core/records/category_records.h"
#include "vilo-core/records/id_text.h"

namespace vilo::core::inv::testing {
namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
using records::BrandFields;
using records::CategoryFields;
using sys::testing::refusal;

std::expected<types::Id, CoreError> try_category(TestPc& pc, std::string_view code,
                                                 std::string_view name,
                                                 std::optional<types::Id> parent = std::nullopt,
                                                 const types::Id& user = kOwner) {
    return create_category(*pc.engine, pc.connection, as(user), parent, code, name);
}

std::expected<void, CoreError> update(TestPc& pc, const types::Id& id, CategoryFields fields) {
    return update_category(*pc.engine, pc.connection, as(kOwner), id, std::move(fields));
}

std::expected<void, CoreError> move_under(TestPc& pc, const types::Id& id,
                                          std::optional<types::Id> parent) {
    CategoryFields fields;
    fields.parent_id = parent;
    return update(pc, id, fields);
}

std::expected<void, CoreError> deactivate(TestPc& pc, const types::Id& id) {
    return deactivate_category(*pc.engine, pc.connection, as(kOwner), id);
}

std::string category_row(TestPc& pc, const types::Id& id) {
    const auto rows = rows_of(pc.connection,
                              "SELECT code, name, parent_id IS NULL, active FROM categories "
                              "WHERE id = X'" +
                                  hex_of(id) + "'");
    return rows.empty() ? "" : rows[0];
}

std::int64_t ops(TestPc& pc) {
    return count(pc.connection, "SELECT COUNT(*) FROM oplog");
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(InvCategories, CodesAreTrimmedUpperCasedAndCountedAsCharacters) {
    TestPc pc = inv_pc();
    const types::Id bakery = make_category(pc, " ab ", "  Bakery ");
    EXPECT_EQ(category_row(pc, bakery), "AB|Bakery|1|1");
    const CoreError length = CoreError::validation("category code must be 1\u201310 characters");
    struct Case {
        std::string code;
        std::expected<std::string, CoreError> stored;
    };
    const Case cases[] = {
        {"Ab", std::unexpected(CoreError::validation("category code AB is already used"))},
        {repeated("é", 10), repeated("É", 10)},
        {repeated("é", 11), std::unexpected(length)},
        {"ABCDEFGHIJK", std::unexpected(length)},
        {" \u3000 ", std::unexpected(length)},
        {"straße", "STRASSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::int64_t before = ops(pc);
        const auto id = try_category(pc, c.code, "Name");
        if (!c.stored) {
            EXPECT_EQ(id, std::unexpected(c.stored.error()));
            EXPECT_EQ(ops(pc), before);
            continue;
        }
        ASSERT_TRUE(id) << id.error().message();
        EXPECT_EQ(
            rows_of(pc.connection, "SELECT code FROM categories WHERE id = X'" + hex_of(*id) + "'"),
            (std::vector<std::string>{*c.stored}));
    }
    // A category keeps its own code; an inactive category's code is free again.
    CategoryFields same;
    same.code = "ab";
    EXPECT_TRUE(update(pc, bakery, same));
    ASSERT_TRUE(deactivate(pc, bakery));
    EXPECT_TRUE(try_category(pc, "AB", "Bread"));
}

TEST(InvCategories, NamesAndPermissionAreCheckedFirst) {
    TestPc pc = inv_pc();
    const types::Id tea = make_category(pc, "T", "Tea");
    const std::int64_t before = ops(pc);
    CategoryFields blank;
    blank.name = " \u00a0 ";
    struct Case {
        std::string name;
        CoreError got;
        CoreError error;
    };
    const Case cases[] = {
        {"blank name", refusal(try_category(pc, "X", "  ")),
         CoreError::validation("category name is required")},
        {"blank new name", refusal(update(pc, tea, blank)),
         CoreError::validation("category name is required")},
        {"cashier", refusal(try_category(pc, "X", "X", std::nullopt, kCashier)),
         CoreError::forbidden("inv.category.edit")},
        {"brand without a name", refusal(create_brand(*pc.engine, pc.connection, as(kOwner), "\t")),
         CoreError::validation("brand name is required")},
        {"rename to blanks",
         refusal(
             update_brand(*pc.engine, pc.connection, as(kOwner), types::Id(5), BrandFields{"   "})),
         CoreError::validation("brand name is required")},
        {"rename to nothing",
         refusal(
             update_brand(*pc.engine, pc.connection, as(kOwner), types::Id(5), BrandFields{""})),
         CoreError::validation("brand name is required")},
        {"unknown category", refusal(update(pc, types::Id(77), CategoryFields{})),
         CoreError::not_found("category")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.error);
    }
    EXPECT_EQ(ops(pc), before);
}

TEST(InvCategories, AtMostTwoLevelsJudgedOnThisPc) {
    TestPc pc = inv_pc();
    const types::Id food = make_category(pc, "F", "Food");
    const types::Id drinks = make_category(pc, "D", "Drinks");
    const types::Id bread = make_category(pc, "B", "Bread", food);
    const types::Id spare = make_category(pc, "S", "Spare");
    const types::Id extra = make_category(pc, "E", "Extra");
    const CoreError too_deep = CoreError::validation("categories have at most 2 levels");
    EXPECT_EQ(try_category(pc, "X", "Rolls", bread), std::unexpected(too_deep));
    EXPECT_EQ(try_category(pc, "X", "Lost", types::Id(404)),
              std::unexpected(CoreError::not_found("parent category")));
    EXPECT_EQ(move_under(pc, drinks, bread), std::unexpected(too_deep));
    EXPECT_EQ(move_under(pc, drinks, types::Id(404)),
              std::unexpected(CoreError::not_found("parent category")));
    EXPECT_EQ(move_under(pc, spare, spare), std::unexpected(too_deep));
    // A top category with an active sub-category stays top level; an inactive one does not
    // hold it.
    EXPECT_EQ(move_under(pc, food, drinks), std::unexpected(too_deep));
    ASSERT_TRUE(deactivate(pc, bread));
    EXPECT_TRUE(move_under(pc, food, drinks));
    EXPECT_EQ(category_row(pc, food), "F|Food|0|1");
    // An inactive top-level category is a parent all the same; making a category top level
    // needs no check.
    ASSERT_TRUE(deactivate(pc, spare));
    EXPECT_TRUE(move_under(pc, extra, spare));
    EXPECT_TRUE(move_under(pc, bread, std::nullopt));
    EXPECT_EQ(category_row(pc, bread), "B|Bread|1|0");
}

TEST(InvCategories, DeactivationNeedsItsItemsAndSubCategoriesMoved) {
    TestPc pc = inv_pc();
    const types::Id food = make_category(pc, "F", "Food");
    const types::Id bread = make_category(pc, "B", "Bread", food);
    NewItem loaf = new_item("Loaf");
    loaf.category_id = bread;
    const types::Id item = create(pc, loaf);
    const CoreError busy = CoreError::validation("move its items and sub-categories first");
    EXPECT_EQ(deactivate(pc, food), std::unexpected(busy));
    EXPECT_EQ(deactivate(pc, bread), std::unexpected(busy));
    ASSERT_TRUE(inv_set_item_active(*pc.engine, pc.connection, as(kOwner), item, false));
    EXPECT_TRUE(deactivate(pc, bread));
    EXPECT_TRUE(deactivate(pc, food));
    EXPECT_EQ(category_row(pc, food), "F|Food|1|0");
    // An id that names no category is recorded; its apply waits for the category.
    const std::int64_t before = ops(pc);
    EXPECT_TRUE(deactivate(pc, types::Id(404)));
    EXPECT_EQ(ops(pc), before + 1);
    EXPECT_EQ(rows_of(pc.connection, "SELECT entity_key FROM pending_apply"),
              (std::vector<std::string>{"category:" + types::Id(404).text()}));
}

TEST(InvBrands, CreatedAndRenamedTrimmed) {
    TestPc pc = inv_pc();
    const auto acme = create_brand(*pc.engine, pc.connection, as(kOwner), "  Acme ");
    ASSERT_TRUE(acme);
    EXPECT_TRUE(create_brand(*pc.engine, pc.connection, as(kOwner), "Acme"));
    ASSERT_TRUE(update_brand(*pc.engine, pc.connection, as(kOwner), *acme, BrandFields{" Best\t"}));
    ASSERT_TRUE(update_brand(*pc.engine, pc.connection, as(kOwner), *acme, BrandFields{}));
    EXPECT_EQ(rows_of(pc.connection, "SELECT name, active FROM brands ORDER BY name"),
              (std::vector<std::string>{"Acme|1", "Best|1"}));
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog WHERE kind LIKE 'inv.brand.%'"), 4);
    // Not audited.
    EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM audit_log WHERE action LIKE 'inv.%'"), 0);
}

oplog::Envelope brand_renamed(const types::Id& id, std::string name, std::uint64_t wall,
                              std::uint8_t device = 5) {
    return op_at(kBrandUpdatedOp, records::BrandUpdated{id, BrandFields{std::move(name)}}, wall,
                 device);
}

TEST(InvCategoryProjection, FieldsMergeByTheirClocks) {
    const types::Id brand{900};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        TestPc pc = inv_pc();
        // A rename before its brand waits and writes nothing, not even the side table.
        EXPECT_EQ(apply(pc, brand_renamed(brand, "Early", 5)),
                  ProjectionOutcome::wait("brand:" + brand.text()));
        EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM brands_lww"), 0);
        EXPECT_EQ(apply(pc, op_at(kBrandCreatedOp, records::BrandCreated{brand, "Acme"}, 1)),
                  ProjectionOutcome::release("brand:" + brand.text()));
        EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM brands_lww"), 0);
        std::vector<oplog::Envelope> renames{brand_renamed(brand, "First", 10),
                                             brand_renamed(brand, "Second", 20, 6)};
        if (reversed)
            std::swap(renames[0], renames[1]);
        for (const auto& op : renames)
            EXPECT_EQ(apply(pc, op), ProjectionOutcome::applied());
        // The same clock again changes nothing.
        ASSERT_TRUE(apply(pc, brand_renamed(brand, "Same clock", 20, 6)));
        EXPECT_EQ(rows_of(pc.connection, "SELECT name FROM brands"),
                  (std::vector<std::string>{"Second"}));
    }

    TestPc pc = inv_pc();
    const types::Id top{700};
    const types::Id sub{701};
    // A sub-category whose parent is not here yet waits for the parent.
    const auto sub_created =
        op_at(kCategoryCreatedOp, records::CategoryCreated{sub, top, "S", "Sub"}, 11);
    EXPECT_EQ(apply(pc, sub_created), ProjectionOutcome::wait("category:" + top.text()));
    const auto top_created =
        op_at(kCategoryCreatedOp, records::CategoryCreated{top, std::nullopt, "T", "Top"}, 10);
    EXPECT_EQ(apply(pc, top_created), ProjectionOutcome::release("category:" + top.text()));
    ASSERT_TRUE(apply(pc, sub_created));
    // Created again: unchanged, still released.
    EXPECT_EQ(apply(pc, op_at(kCategoryCreatedOp,
                              records::CategoryCreated{sub, std::nullopt, "Z", "Other"}, 30)),
              ProjectionOutcome::release("category:" + sub.text()));
    EXPECT_EQ(category_row(pc, sub), "S|Sub|0|1");
    // A rename on one PC and a move to top level on another both survive.
    CategoryFields renamed;
    renamed.name = "Renamed";
    CategoryFields to_top;
    to_top.parent_id = std::optional<types::Id>();
    ASSERT_TRUE(apply(pc, op_at(kCategoryUpdatedOp, records::CategoryUpdated{sub, to_top}, 40, 6)));
    ASSERT_TRUE(
        apply(pc, op_at(kCategoryUpdatedOp, records::CategoryUpdated{sub, renamed}, 35, 5)));
    EXPECT_EQ(category_row(pc, sub), "S|Renamed|1|1");
    EXPECT_EQ(rows_of(pc.connection, "SELECT field FROM categories_lww ORDER BY field"),
              (std::vector<std::string>{"name", "parent_id"}));
    // A deactivation stays whatever comes after it.
    ASSERT_TRUE(apply(pc, op_at(kCategoryDeactivatedOp, records::RecordRef{sub}, 50)));
    ASSERT_TRUE(
        apply(pc, op_at(kCategoryUpdatedOp, records::CategoryUpdated{sub, renamed}, 60, 6)));
    EXPECT_EQ(category_row(pc, sub), "S|Renamed|1|0");

    auto v0 = top_created;
    v0.schema_ver = 0;
    EXPECT_EQ(apply(pc, v0),
              std::unexpected(CoreError::encoding("inv.category.created: no reader for v0")));
}

TEST(InvCategoryQueries, TreeOrderAndChildrenWriteNothing) {
    TestPc pc = inv_pc();
    const types::Id drinks = make_category(pc, "D", "Drinks");
    const types::Id water = make_category(pc, "W", "Water", drinks);
    const types::Id juice = make_category(pc, "J", "Juice", drinks);
    make_category(pc, "B", "Bakery");
    make_category(pc, "Z", "apples");
    ASSERT_TRUE(deactivate(pc, water));
    NewItem orange = new_item("Orange juice");
    orange.category_id = juice;
    create(pc, orange);
    create(pc, new_item("Bread"));

    ASSERT_TRUE(pc.connection.exec("PRAGMA query_only = ON"));
    const auto tree = list_category_tree(pc.connection);
    ASSERT_TRUE(tree);
    std::vector<std::string> names;
    for (const CategoryRow& row : *tree)
        names.push_back(row.name + (row.active ? "" : " (inactive)"));
    // Names compare byte by byte: lower-case "apples" after every capital.
    EXPECT_EQ(names, (std::vector<std::string>{"Bakery", "Drinks", "Juice", "Water (inactive)",
                                               "apples"}));
    EXPECT_EQ(category_and_children(pc.connection, juice), (std::vector<types::Id>{juice}));
    auto family = category_and_children(pc.connection, drinks).value();
    std::vector<types::Id> expected{drinks, water, juice};
    std::sort(family.begin(), family.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(family, expected);
    EXPECT_EQ(category_and_children(pc.connection, types::Id(404)), std::vector<types::Id>{});
    // The item list's category filter takes the same category and children.
    ItemListFilter filter;
    filter.category_id = drinks;
    const auto page =
        inv_query_items(pc.connection, as(kOwner), filter, ItemListSort::Name, false, 0, 10);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->rows.size(), 1U);
    EXPECT_EQ(page->rows[0].name, "Orange juice");
    ASSERT_TRUE(pc.connection.exec("PRAGMA query_only = OFF"));
}

}  // namespace
}  // namespace vilo::core::inv::testing
