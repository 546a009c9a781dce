// Approvals: made only by the approver-PIN check, then weighed by the permission checks.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session_test_support.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/session/sign_in.h"

namespace vilo::core::perm {
namespace {

using engine::CoreError;
using engine::testing::tid;
using testing::add_user;

constexpr std::uint64_t kStart = 1'700'000'000'000;
const types::Id kOwner = tid(31);
const types::Id kManager = tid(32);
const types::Id kCashier = tid(33);
const types::Id kCashier2 = tid(34);

struct Shop {
    engine::testing::TestPc pc = testing::make_shop_pc(9, kStart);

    Shop() {
        add_user(pc, {kOwner, owner_role_id, "Olive", "1357"});
        add_user(pc, {kManager, manager_role_id, "Mark", "2468"});
        add_user(pc, {kCashier, cashier_role_id, "Cara", "9753"});
        add_user(pc, {kCashier2, cashier_role_id, "Cody", "8642"});
    }

    std::expected<OverrideProof, CoreError> approve(const types::Id& approver,
                                                    const std::string& key,
                                                    const std::string& pin) {
        return session::verify_approver_pin(*pc.engine, pc.connection, approver, key,
                                            session::SecretAttempt(pin));
    }
    OverrideProof proof(const types::Id& approver, const std::string& key, const std::string& pin) {
        auto made = approve(approver, key, pin);
        EXPECT_TRUE(made) << key << ": " << made.error().message();
        return *made;
    }
};

TEST(Approval, MadeOnlyForAnApproverWhoHoldsThePermission) {
    Shop shop;
    shop.pc.clock->set(kStart + 42);
    auto operations = [&] {
        return engine::testing::count(shop.pc.connection, "SELECT COUNT(*) FROM oplog");
    };
    const auto before = operations();
    auto made = shop.approve(kManager, "pos.sale.void", "2468");
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_EQ(made->user_id(), kManager);
    EXPECT_EQ(made->permission(), "pos.sale.void");
    EXPECT_EQ(made->at_ms(), static_cast<std::int64_t>(kStart + 42));
    // A successful approval writes no operation.
    EXPECT_EQ(operations(), before);

    struct Case {
        types::Id approver;
        const char* key;
        const char* pin;
        CoreError error;
    };
    const std::vector<Case> refused = {
        {kCashier, "pos.sale.void", "9753", CoreError::forbidden("pos.sale.void")},
        // A "—" limit is not held, a limit of 0 is.
        {kCashier, "pur.grn.max_value", "9753", CoreError::forbidden("pur.grn.max_value")},
        {kManager, "pos.sale.void", "0000", CoreError::WrongSecret{4}},
        {tid(99), "pos.sale.void", "2468", CoreError::not_found("active user")},
        {kOwner, "pos.sale.teleport", "1357",
         CoreError::validation("unknown permission pos.sale.teleport")},
    };
    for (const Case& k : refused) {
        auto result = shop.approve(k.approver, k.key, k.pin);
        ASSERT_FALSE(result) << k.key;
        EXPECT_EQ(result.error(), k.error) << k.key;
    }
    EXPECT_TRUE(shop.approve(kManager, "pur.grn.max_value", "2468"));
}

TEST(Approval, ApproverWrongPinsLockTheApproverOutOfSigningIn) {
    Shop shop;
    for (std::uint32_t remaining : {4u, 3u, 2u, 1u}) {
        EXPECT_EQ(shop.approve(kManager, "pos.sale.void", "0000").error(),
                  CoreError(CoreError::WrongSecret{remaining}));
    }
    const auto until = static_cast<std::int64_t>(kStart) + 60'000;
    EXPECT_EQ(shop.approve(kManager, "pos.sale.void", "0000").error(),
              CoreError(CoreError::LockedOut{until}));
    EXPECT_EQ(shop.approve(kManager, "pos.sale.void", "2468").error(),
              CoreError(CoreError::LockedOut{until}));
    auto sign_in = session::sign_in(*shop.pc.engine, shop.pc.connection, kManager,
                                    session::SignInMethod::Pin, session::SecretAttempt("2468"));
    ASSERT_FALSE(sign_in);
    EXPECT_EQ(sign_in.error(), CoreError(CoreError::LockedOut{until}));
}

TEST(Approval, WeighedByTheChecks) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    const OverrideProof manager_void = shop.proof(kManager, "pos.sale.void", "2468");
    const OverrideProof owner_void = shop.proof(kOwner, "pos.sale.void", "1357");
    const OverrideProof manager_price = shop.proof(kManager, "pos.price.override", "2468");

    struct Case {
        const char* name;
        std::optional<OverrideProof> approval;
        const char* key;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"the actor holds it", std::nullopt, "pos.sale.create", true},
        {"the actor lacks it", std::nullopt, "pos.sale.void", false},
        {"approval for exactly that key", manager_void, "pos.sale.void", true},
        {"approval for another key", manager_price, "pos.sale.void", false},
        {"approval for this key, asked for another", manager_void, "pos.price.override", false},
    };
    for (const Case& k : cases) {
        auto allowed = check_permission(c, Actor{kCashier, k.approval}, k.key);
        ASSERT_TRUE(allowed) << k.name;
        EXPECT_EQ(*allowed, k.allowed) << k.name;
    }

    using Approvals = std::vector<OverrideProof>;
    struct ListCase {
        const char* name;
        Approvals approvals;
        std::optional<types::Id> approver;  // none: refused
    };
    const std::vector<ListCase> list_cases = {
        {"no approvals", {}, std::nullopt},
        {"approval for another key", {manager_price}, std::nullopt},
        {"the first qualifying approval wins", {manager_price, owner_void, manager_void}, kOwner},
        {"in list order", {manager_void, owner_void}, kManager},
    };
    for (const ListCase& k : list_cases) {
        auto result =
            check_permission_with_approvals(c, Actor{kCashier}, "pos.sale.void", k.approvals);
        if (k.approver) {
            ASSERT_TRUE(result) << k.name;
            EXPECT_EQ(*result, k.approver) << k.name;
        } else {
            ASSERT_FALSE(result) << k.name;
            EXPECT_EQ(result.error(),
                      CoreError(CoreError::NeedsOverride{"pos.sale.void", std::nullopt}))
                << k.name;
        }
    }

    // An approver who no longer holds the permission (deactivated, or moved to a role
    // without it) approves nothing.
    ASSERT_TRUE(
        c.execute("UPDATE users SET role_id = ?2 WHERE id = ?1", kManager, cashier_role_id));
    EXPECT_FALSE(check_permission(c, Actor{kCashier, manager_void}, "pos.sale.void").value());
    EXPECT_FALSE(check_permission_with_approvals(c, Actor{kCashier}, "pos.sale.void",
                                                 Approvals{manager_void}));
    ASSERT_TRUE(c.execute("UPDATE users SET role_id = ?2, active = 0 WHERE id = ?1", kManager,
                          manager_role_id));
    EXPECT_FALSE(check_permission(c, Actor{kCashier, manager_void}, "pos.sale.void").value());
    ASSERT_TRUE(c.execute("UPDATE users SET active = 1 WHERE id = ?1", kManager));
    EXPECT_TRUE(check_permission(c, Actor{kCashier, manager_void}, "pos.sale.void").value());

    // The list variants ignore an approval by the acting user themself: a manager demoted
    // after approving cannot approve their own action.
    ASSERT_TRUE(
        c.execute("UPDATE users SET role_id = ?2 WHERE id = ?1", kManager, cashier_role_id));
    EXPECT_FALSE(check_permission_with_approvals(c, Actor{kManager}, "pos.sale.void",
                                                 Approvals{manager_void}));
}

TEST(Approval, LimitsWithApprovals) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    const OverrideProof manager_cash = shop.proof(kManager, "pos.cash_move.max_amount", "2468");
    const OverrideProof manager_discount = shop.proof(kManager, "sal.discount.max_pct", "2468");
    const OverrideProof owner_discount = shop.proof(kOwner, "sal.discount.max_pct", "1357");
    const OverrideProof cashier2_cash = shop.proof(kCashier2, "pos.cash_move.max_amount", "8642");

    using Approvals = std::vector<OverrideProof>;
    struct Case {
        const char* name;
        const char* key;
        std::int64_t amount;
        bool zero_means_unlimited;
        Approvals approvals;
        std::optional<types::Id> approver;
        bool allowed;
        std::optional<std::int64_t> reported_limit;
    };
    const std::vector<Case> cases = {
        {"within the cashier's own limit",
         "pos.cash_move.max_amount",
         500000,
         true,
         {},
         std::nullopt,
         true,
         std::nullopt},
        {"over it, approved by a manager whose 0 means unlimited",
         "pos.cash_move.max_amount",
         900000,
         true,
         {manager_cash},
         kManager,
         true,
         std::nullopt},
        {"another cashier's approval does not cover it",
         "pos.cash_move.max_amount",
         900000,
         true,
         {cashier2_cash},
         std::nullopt,
         false,
         500000},
        {"a manager's 15% does not cover 16%",
         "sal.discount.max_pct",
         160000,
         false,
         {manager_discount},
         std::nullopt,
         false,
         0},
        {"the owner's 100% does",
         "sal.discount.max_pct",
         160000,
         false,
         {manager_discount, owner_discount},
         kOwner,
         true,
         std::nullopt},
        {"an approval for another limit counts for nothing",
         "sal.discount.max_pct",
         10000,
         false,
         {manager_cash},
         std::nullopt,
         false,
         0},
    };
    for (const Case& k : cases) {
        auto result = check_limit_with_approvals(c, Actor{kCashier}, k.key, k.amount,
                                                 k.zero_means_unlimited, k.approvals);
        if (k.allowed) {
            ASSERT_TRUE(result) << k.name << ": " << result.error().message();
            EXPECT_EQ(*result, k.approver) << k.name;
        } else {
            ASSERT_FALSE(result) << k.name;
            EXPECT_EQ(result.error(), CoreError(CoreError::NeedsOverride{k.key, k.reported_limit}))
                << k.name;
        }
    }
}

}  // namespace
}  // namespace vilo::core::perm
