// Convergence of categories and brands: concurrent renames, moves and deactivations made on
// several PCs end the same everywhere, whatever order the operations arrive in, and a rebuild
// from each PC's log gives the same rows again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "convergence_support.h"
#include "inv_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/inv/category_commands.h"
#include "vilo-core/inv/category_events.h"
#include "vilo-core/records/category_records.h"
#include "vilo-core/records/id_text.h"

namespace vilo::core::inv::testing {
namespace {

using engine::testing::exchange_everything;
using engine::testing::send_some;
using records::BrandFields;
using records::CategoryFields;
using Snapshot = std::vector<std::vector<std::string>>;

Snapshot snapshot(store::Connection& c) {
    return {
        rows_of(c, "SELECT * FROM categories ORDER BY id"),
        rows_of(c, "SELECT * FROM categories_lww ORDER BY entity_id, field"),
        rows_of(c, "SELECT * FROM brands ORDER BY id"),
        rows_of(c, "SELECT * FROM brands_lww ORDER BY entity_id, field"),
        rows_of(c, "SELECT COUNT(*) FROM pending_apply"),
        rows_of(c, "SELECT status, COUNT(*) FROM oplog GROUP BY status"),
    };
}

std::vector<TestPc> business() {
    std::vector<TestPc> pcs;
    pcs.push_back(inv_pc("", 1, admin_testing::kStart));
    pcs.push_back(inv_pc("", 2, admin_testing::kStart + 3));
    pcs.push_back(inv_pc("", 3, admin_testing::kStart - 2));
    sys::testing::form_business(pcs[0], {&pcs[1], &pcs[2]});
    return pcs;
}

TEST(InvCategoryMerges, ConcurrentRenamesMovesAndDeactivationsAllSurvive) {
    std::vector<TestPc> pcs = business();
    TestPc& a = pcs[0];
    TestPc& b = pcs[1];
    TestPc& c = pcs[2];
    const auto owner = as(kOwner);
    const types::Id food = make_category(a, "F", "Food");
    const types::Id drinks = make_category(a, "D", "Drinks");
    const types::Id bread = make_category(a, "B", "Bread", food);
    const types::Id acme = create_brand(*a.engine, a.connection, owner, "Acme").value();
    sys::testing::send_own_ops(a, b);
    sys::testing::send_own_ops(a, c);
    // A sub-category made on B under a category C has not heard of yet waits for it there.
    const types::Id bakery = make_category(a, "K", "Bakery");
    sys::testing::send_own_ops(a, b);
    ASSERT_TRUE(create_category(*b.engine, b.connection, owner, bakery, "R", "Rolls"));
    sys::testing::send_own_ops(b, c);
    EXPECT_EQ(rows_of(c.connection, "SELECT entity_key FROM pending_apply"),
              (std::vector<std::string>{"category:" + bakery.text()}));

    // Apart from each other: A renames the brand and Bread; later, B renames the brand again
    // and moves Bread under Drinks; C deactivates Bread and renames Drinks.
    ASSERT_TRUE(update_brand(*a.engine, a.connection, owner, acme, BrandFields{"Acme Ltd"}));
    CategoryFields loaves;
    loaves.name = "Loaves";
    ASSERT_TRUE(update_category(*a.engine, a.connection, owner, bread, loaves));
    b.clock->advance(1000);
    ASSERT_TRUE(update_brand(*b.engine, b.connection, owner, acme, BrandFields{"Acme Inc"}));
    CategoryFields moved;
    moved.parent_id = drinks;
    ASSERT_TRUE(update_category(*b.engine, b.connection, owner, bread, moved));
    ASSERT_TRUE(deactivate_category(*c.engine, c.connection, owner, bread));
    CategoryFields beverages;
    beverages.name = "Beverages";
    ASSERT_TRUE(update_category(*c.engine, c.connection, owner, drinks, beverages));

    std::mt19937 rng(19);
    exchange_everything(pcs, rng);
    const Snapshot first = snapshot(a.connection);
    EXPECT_EQ(rows_of(a.connection, "SELECT name FROM brands"),
              (std::vector<std::string>{"Acme Inc"}));
    EXPECT_EQ(rows_of(a.connection,
                      "SELECT c.code, c.name, p.name, c.active FROM categories c "
                      "LEFT JOIN categories p ON p.id = c.parent_id ORDER BY c.code"),
              (std::vector<std::string>{"B|Loaves|Beverages|0", "D|Beverages|NULL|1",
                                        "F|Food|NULL|1", "K|Bakery|NULL|1", "R|Rolls|Bakery|1"}));
    engine::testing::expect_same_everywhere_and_after_rebuilds(pcs, first, &snapshot);
}

// One random change this PC can make from what it holds, recorded without the commands'
// checks (as two PCs apart may break them).
engine::OpDraft random_change(TestPc& pc, std::mt19937& rng, std::uint64_t& next_id) {
    const auto categories = ids_in(pc, "SELECT id FROM categories ORDER BY id");
    const auto brands = ids_in(pc, "SELECT id FROM brands ORDER BY id");
    const auto pick = [&](const std::vector<types::Id>& list) { return list[rng() % list.size()]; };
    const std::string n = std::to_string(rng() % 100);
    switch (rng() % 6) {
        case 0:
        case 1: {
            std::optional<types::Id> parent;
            if (!categories.empty() && rng() % 2)
                parent = pick(categories);
            return engine::make_draft(
                       kCategoryCreatedOp,
                       records::CategoryCreated{types::Id(next_id++), parent, "C" + n, "Cat " + n})
                .value();
        }
        case 2:
            if (!categories.empty()) {
                CategoryFields fields;
                if (rng() % 2)
                    fields.name = "Name " + n;
                if (rng() % 2)
                    fields.code = "K" + n;
                if (rng() % 2)
                    fields.parent_id = rng() % 3 == 0 ? std::optional<types::Id>()
                                                      : std::optional(pick(categories));
                return engine::make_draft(kCategoryUpdatedOp,
                                          records::CategoryUpdated{pick(categories), fields})
                    .value();
            }
            [[fallthrough]];
        case 3:
            if (!categories.empty() && rng() % 3 == 0)
                return engine::make_draft(kCategoryDeactivatedOp,
                                          records::RecordRef{pick(categories)})
                    .value();
            [[fallthrough]];
        case 4:
            return engine::make_draft(kBrandCreatedOp,
                                      records::BrandCreated{types::Id(next_id++), "Brand " + n})
                .value();
        default:
            if (brands.empty())
                return engine::make_draft(kBrandCreatedOp,
                                          records::BrandCreated{types::Id(next_id++), "B " + n})
                    .value();
            return engine::make_draft(kBrandUpdatedOp,
                                      records::BrandUpdated{pick(brands), BrandFields{"R " + n}})
                .value();
    }
}

class InvCategoryConvergence : public ::testing::TestWithParam<unsigned> {};

TEST_P(InvCategoryConvergence, ShuffledExchangesAndRebuildsLeaveIdenticalTables) {
    std::mt19937 rng(GetParam());
    std::vector<TestPc> pcs = business();
    std::uint64_t next_id = 2'000'000;
    for (int round = 0; round < 60; ++round) {
        TestPc& pc = pcs[rng() % pcs.size()];
        pc.clock->advance(rng() % 3);
        std::vector<engine::OpDraft> drafts;
        drafts.push_back(random_change(pc, rng, next_id));
        pc.write(std::move(drafts), kOwner);
        if (rng() % 3 == 0) {
            TestPc& from = pcs[rng() % pcs.size()];
            TestPc& to = pcs[rng() % pcs.size()];
            if (&from != &to)
                send_some(from, to, rng);
        }
    }
    const std::size_t operations = exchange_everything(pcs, rng);
    const Snapshot first = snapshot(pcs[0].connection);
    EXPECT_GT(first[0].size(), 3U);
    EXPECT_FALSE(first[1].empty());
    EXPECT_FALSE(first[3].empty());
    EXPECT_EQ(first[4], (std::vector<std::string>{"0"}));
    EXPECT_EQ(first[5], (std::vector<std::string>{"applied|" + std::to_string(operations)}));
    engine::testing::expect_same_everywhere_and_after_rebuilds(pcs, first, &snapshot);
}

INSTANTIATE_TEST_SUITE_P(Seeds, InvCategoryConvergence, ::testing::Values(3u, 19u, 2026u));

}  // namespace
}  // namespace vilo::core::inv::testing
