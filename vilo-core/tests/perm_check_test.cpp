// Reading a user's role and a role's grants, and the checks an actor acting alone meets.
// (Checks with approvals attached are tested with the approver-PIN check that makes them.)

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "perm_test_db.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/perm/permission_check.h"

namespace vilo::core::perm {
namespace {

using testing::insert_user;
using testing::open_perm_db;
using testing::TestUser;

const types::Id kOwner{101};
const types::Id kManager{102};
const types::Id kCashier{103};
const types::Id kRetired{104};  // an inactive Manager
const types::Id kNobody{105};

store::Connection seeded_db() {
    store::Connection c = open_perm_db();
    insert_user(c, {kOwner, owner_role_id, "Olive"});
    insert_user(c, {kManager, manager_role_id, "Mark"});
    insert_user(c, {kCashier, cashier_role_id, "Cara"});
    insert_user(c, {kRetired, manager_role_id, "Rita", false});
    return c;
}

TEST(PermCheck, LoadUserRoleNeedsAnActiveUser) {
    store::Connection c = seeded_db();
    EXPECT_EQ(load_user_role(c, kCashier).value(), cashier_role_id);
    EXPECT_EQ(load_user_role(c, kRetired).value(), std::nullopt);
    EXPECT_EQ(load_user_role(c, kNobody).value(), std::nullopt);

    ASSERT_TRUE(c.execute("UPDATE users SET role_id = x'0102' WHERE id = ?1", kCashier));
    auto corrupt = load_user_role(c, kCashier);
    ASSERT_FALSE(corrupt);
    ASSERT_TRUE(corrupt.error().is<engine::CoreError::Types>());
    EXPECT_EQ(corrupt.error().get_if<engine::CoreError::Types>()->error,
              types::ValueError::invalid_id("2 bytes"));
}

TEST(PermCheck, RoleValuesOfFlagsAndLimits) {
    store::Connection c = seeded_db();
    struct Case {
        types::Id role;
        const char* key;
        bool holds;
        std::optional<std::int64_t> limit;
    };
    const std::vector<Case> cases = {
        {cashier_role_id, "pos.sale.create", true, std::nullopt},
        {cashier_role_id, "pos.sale.void", false, std::nullopt},
        {owner_role_id, "rep.sales.own_only", false, std::nullopt},
        {cashier_role_id, "pos.cash_move.max_amount", true, 500000},
        // A "—" default: the row exists but holds no limit, so the role lacks it.
        {cashier_role_id, "inv.stock.adjust.max_value", false, std::nullopt},
        // A zero percentage is still a limit the role holds.
        {cashier_role_id, "sal.discount.max_pct", true, 0},
        {manager_role_id, "pur.grn.max_value", true, 0},
        // A role nobody created holds nothing.
        {types::Id{99}, "pos.sale.create", false, std::nullopt},
    };
    for (const Case& k : cases) {
        auto holds = role_permission_value(c, k.role, k.key);
        ASSERT_TRUE(holds) << k.key;
        EXPECT_EQ(*holds, k.holds) << k.key << " " << k.role.text();
        auto limit = role_limit_value(c, k.role, k.key);
        ASSERT_TRUE(limit) << k.key;
        EXPECT_EQ(*limit, k.limit) << k.key << " " << k.role.text();
    }
    for (const char* unknown : {"pos.sale.teleport", "POS.SALE.CREATE", ""}) {
        const auto expected =
            engine::CoreError::validation("unknown permission " + std::string(unknown));
        EXPECT_EQ(role_permission_value(c, owner_role_id, unknown).error(), expected);
        EXPECT_EQ(role_limit_value(c, owner_role_id, unknown).error(), expected);
        EXPECT_EQ(check_permission(c, Actor{kOwner}, unknown).error(), expected);
    }
}

TEST(PermCheck, ActorActingAlone) {
    store::Connection c = seeded_db();
    struct Case {
        types::Id user;
        const char* key;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {kCashier, "pos.sale.create", true},    {kCashier, "pos.sale.void", false},
        {kManager, "pos.sale.void", true},      {kManager, "adm.user.manage", false},
        {kOwner, "adm.user.manage", true},      {kRetired, "pos.sale.create", false},
        {kNobody, "pos.sale.create", false},    {kCashier, "pos.cash_move.max_amount", true},
        {kCashier, "pur.grn.max_value", false},
    };
    for (const Case& k : cases) {
        auto allowed = check_permission(c, Actor{k.user}, k.key);
        ASSERT_TRUE(allowed) << k.key;
        EXPECT_EQ(*allowed, k.allowed) << k.key << " " << k.user.text();
        auto with_list = check_permission_with_approvals(c, Actor{k.user}, k.key, {});
        if (k.allowed) {
            ASSERT_TRUE(with_list);
            EXPECT_EQ(*with_list, std::nullopt);
        } else {
            ASSERT_FALSE(with_list);
            EXPECT_EQ(with_list.error(),
                      engine::CoreError(engine::CoreError::NeedsOverride{k.key, std::nullopt}));
        }
    }
}

TEST(PermCheck, LimitsActingAlone) {
    store::Connection c = seeded_db();
    struct Case {
        types::Id user;
        const char* key;
        std::int64_t amount;
        bool zero_means_unlimited;
        bool allowed;
        std::optional<std::int64_t> reported_limit;
    };
    const std::vector<Case> cases = {
        // 5,000.00 caps the Cashier's cash moves; the limit itself is allowed.
        {kCashier, "pos.cash_move.max_amount", 500000, true, true, std::nullopt},
        {kCashier, "pos.cash_move.max_amount", 500001, true, false, 500000},
        // Zero means no limit for money limits.
        {kManager, "pos.cash_move.max_amount", 9'000'000'000, true, true, std::nullopt},
        {kOwner, "csh.expense.max_amount", 1, true, true, std::nullopt},
        // ... and 0 % for a discount.
        {kCashier, "sal.discount.max_pct", 1, false, false, 0},
        {kCashier, "pos.discount.max_pct", 50000, false, true, std::nullopt},
        {kCashier, "pos.discount.max_pct", 50001, false, false, 50000},
        {kManager, "sal.discount.max_pct", 200000, false, false, 150000},
        // No limit row value: refused, and the refusal carries no limit.
        {kCashier, "pur.grn.max_value", 1, true, false, std::nullopt},
        {kRetired, "pos.cash_move.max_amount", 1, true, false, std::nullopt},
    };
    for (const Case& k : cases) {
        auto result = check_limit_with_approvals(c, Actor{k.user}, k.key, k.amount,
                                                 k.zero_means_unlimited, {});
        if (k.allowed) {
            ASSERT_TRUE(result) << k.key << " " << k.amount << ": " << result.error().message();
            EXPECT_EQ(*result, std::nullopt);
        } else {
            ASSERT_FALSE(result) << k.key << " " << k.amount;
            EXPECT_EQ(result.error(),
                      engine::CoreError(engine::CoreError::NeedsOverride{k.key, k.reported_limit}))
                << k.key << " " << k.amount;
        }
    }
}

}  // namespace
}  // namespace vilo::core::perm
