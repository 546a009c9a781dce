// The reads of the users component: the users list, the owner rescue list, the owner checks,
// the roles grid, the admin overview, the attention items about users, and the business row.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "adm_users_test_support.h"
#include "perm_test_db.h"
#include "vilo-core/adm_users/role_queries.h"
#include "vilo-core/adm_users/user_list.h"
#include "vilo-core/adm_users/user_record.h"
#include "vilo-core/adm_users/users_attention.h"
#include "vilo-core/sys/business_identity.h"

namespace vilo::core::adm_users {
namespace {

using engine::CoreError;
using engine::testing::tid;

class UserQueries : public ::testing::Test {
  protected:
    types::Id add(std::string_view name, const types::Id& role, bool active,
                  std::string_view norm = {}) {
        const auto id = tid(++next_);
        const std::array<std::uint8_t, 44> hlc{};
        auto done = db_.execute(
            "INSERT INTO users(id, username, username_norm, display_name, initials, role_id, "
            "pin_hash, pin_must_change, language, active, created_hlc) VALUES (?1, ?2, ?3, ?2, "
            "'X', ?4, 'h', 0, 'en', ?5, ?6)",
            id, name, norm.empty() ? name : norm, role, active ? 1 : 0, hlc);
        EXPECT_TRUE(done) << done.error().message;
        return id;
    }
    std::vector<types::Id> ids(const std::vector<UserListRow>& rows) {
        std::vector<types::Id> out;
        for (const auto& row : rows)
            out.push_back(row.id);
        return out;
    }

    store::Connection db_ = testing::open_perm_db();
    std::uint64_t next_ = 0;
};

TEST_F(UserQueries, TheListFlagsSharedUsernamesAndMissingRoles) {
    const auto owner = add("Zed", perm::owner_role_id, true);
    const auto cashier = add("amy", perm::cashier_role_id, true, "sam");
    const auto manager = add("Bob", perm::manager_role_id, true, "sam");
    const auto gone = add("Al", perm::cashier_role_id, false, "sam");
    const auto orphan = add("Cy", types::Id(99), true);

    const auto active = list_users(db_, false).value();
    EXPECT_EQ(ids(active), (std::vector<types::Id>{cashier, manager, orphan, owner}));
    EXPECT_EQ(active[0].role_name, "Cashier");
    EXPECT_TRUE(active[0].username_conflict);
    EXPECT_TRUE(active[1].username_conflict);
    EXPECT_EQ(active[2].role_name, "");
    EXPECT_FALSE(active[2].username_conflict);
    EXPECT_EQ(ids(list_users(db_, true).value()),
              (std::vector<types::Id>{cashier, manager, orphan, owner, gone}));
    // Once one of the two is deactivated, neither carries the flag.
    ASSERT_TRUE(db_.execute("UPDATE users SET active = 0 WHERE id = ?1", manager));
    const auto after = list_users(db_, true).value();
    EXPECT_FALSE(after[0].username_conflict);
    EXPECT_FALSE(after.back().username_conflict);

    // Ordered by display name as stored, then username.
    const auto records = list_active_users(db_, false).value();
    std::vector<types::Id> active_ids;
    for (const UserRecord& user : records)
        active_ids.push_back(user.id);
    EXPECT_EQ(active_ids, (std::vector<types::Id>{orphan, owner, cashier}));
    EXPECT_EQ(list_active_users(db_, true).value().size(), 5u);

    // A clock of the wrong length fails the whole list.
    ASSERT_TRUE(db_.execute("UPDATE users SET last_sign_in_hlc = X'00' WHERE id = ?1", owner));
    const auto broken = list_users(db_, false);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind(), CoreError::Kind::Types);
}

TEST_F(UserQueries, OwnerChecksAndTheRescueList) {
    const auto owner = add("Zed", perm::owner_role_id, true);
    const auto cashier = add("amy", perm::cashier_role_id, true);
    const auto inactive = add("Al", perm::manager_role_id, false);
    EXPECT_TRUE(owner_rescue_users(db_).value().empty());
    EXPECT_TRUE(require_owner(db_, testing::as_actor(owner)));
    EXPECT_EQ(require_owner(db_, testing::as_actor(cashier)).error(),
              CoreError::validation("adm-err-owner-only"));
    EXPECT_EQ(require_owner(db_, testing::as_actor(tid(999))).error(),
              CoreError::validation("adm-err-owner-only"));
    EXPECT_EQ(count_other_active_owners(db_, owner).value(), 0);
    EXPECT_EQ(count_other_active_owners(db_, cashier).value(), 1);
    EXPECT_EQ(read_user_role_id(db_, inactive).value(), perm::manager_role_id);
    EXPECT_EQ(read_user_role_id(db_, tid(999)).value(), std::nullopt);
    EXPECT_EQ(actor_for_active_user(db_, cashier).value().user_id, cashier);
    EXPECT_EQ(actor_for_active_user(db_, inactive).error(), CoreError::not_found("active user"));

    ASSERT_TRUE(db_.execute("UPDATE users SET active = 0 WHERE id = ?1", owner));
    EXPECT_EQ(ids(owner_rescue_users(db_).value()),
              (std::vector<types::Id>{cashier, inactive, owner}));
}

TEST_F(UserQueries, TheAttentionItemsAboutUsers) {
    EXPECT_TRUE(NoOwnerSource().collect(db_, 0).value().empty());
    const auto owner = add("Zed", perm::owner_role_id, false);
    const auto cashier = add("amy", perm::cashier_role_id, true);
    const auto gone = add("Al", perm::cashier_role_id, false);
    ASSERT_TRUE(
        db_.execute("UPDATE users SET pin_must_change = 1 WHERE id IN (?1, ?2)", cashier, gone));
    const auto no_owner = NoOwnerSource().collect(db_, 0).value();
    ASSERT_EQ(no_owner.size(), 1u);
    EXPECT_EQ(no_owner[0].key, "att-adm-no-owner");
    EXPECT_EQ(TemporaryPinSource().collect(db_, 0).value(),
              (attention::Items{attention::AttentionItem{{{"user", "amy"}},
                                                         "vilo://adm/users/" + cashier.text(),
                                                         std::nullopt,
                                                         "adm",
                                                         "adm-att-temporary-pin",
                                                         1}}));
    ASSERT_TRUE(db_.execute("UPDATE users SET active = 1 WHERE id = ?1", owner));
    EXPECT_TRUE(NoOwnerSource().collect(db_, 0).value().empty());
}

TEST(RoleQueries, TheGridListsActiveRolesAndEveryPermissionByArea) {
    auto pc = testing::make_shop_pc(81, 1'700'000'000'000);
    const types::Id zeta = tid(70), alpha = tid(71), retired = tid(72);
    testing::add_role(pc, zeta, {"pos.sale.void"});
    testing::add_role(pc, alpha, {});
    testing::add_role(pc, retired, {"pos.sale.void"});
    testing::write_op(pc, kRoleRenamedKind, records::RoleRenamed{zeta, "Zeta"});
    testing::write_op(pc, kRoleRenamedKind, records::RoleRenamed{alpha, "Alpha"});
    testing::write_op(pc, kRoleDeactivatedKind, records::RoleDeactivated{retired});

    const RolesGrid grid = list_roles_with_permissions(pc.connection).value();
    std::vector<std::string> names;
    for (const RoleRow& role : grid.roles)
        names.push_back(role.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Owner", "Manager", "Cashier", "Alpha", "Zeta"}));
    ASSERT_EQ(grid.permissions.size(), 162u);
    // Areas in the screens' order; inside an area, catalogue order.
    EXPECT_EQ(grid.permissions.front().permission.area, "shl");
    std::vector<std::string> areas;
    for (const auto& row : grid.permissions) {
        if (areas.empty() || areas.back() != row.permission.area)
            areas.push_back(row.permission.area);
        EXPECT_EQ(row.cells.size(), names.size());
    }
    EXPECT_EQ(areas, (std::vector<std::string>{"shl", "inv", "pos", "cus", "sal", "pur", "csh",
                                               "acc", "rep", "adm", "crm", "cat"}));
    for (const auto& row : grid.permissions) {
        if (row.permission.key == "pos.sale.void") {
            EXPECT_EQ(row.cells[3], records::PermValue(records::PermFlag{false}));
            EXPECT_EQ(row.cells[4], records::PermValue(records::PermFlag{true}));
        }
        if (row.permission.key == "pos.cash_move.max_amount") {
            EXPECT_EQ(row.permission.unit, "money");
            EXPECT_EQ(row.cells[4], records::PermValue(records::PermLimit{std::nullopt}));
        }
        if (row.permission.kind == "flag") {
            EXPECT_EQ(row.permission.unit, std::nullopt);
        }
    }
}

TEST(RoleQueries, TheOverviewCountsActiveUsersAndDevicesWithTheNewestAuditRows) {
    auto pc = testing::make_shop_pc(82, 1'700'000'000'000);
    for (std::uint64_t i = 0; i < 12; ++i) {
        testing::add_user(pc,
                          {tid(500 + i), perm::cashier_role_id, "u" + std::to_string(i), "1357"});
    }
    testing::write_op(pc, kUserDeactivatedKind, records::UserDeactivated{tid(500), ""});
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO devices(device_id, code, name, status) VALUES (?1, 'A', 'Till', 'active'), "
        "(?2, 'B', 'Old', 'revoked')",
        engine::testing::test_key(1).device_id(), engine::testing::test_key(2).device_id()));
    const AdminOverview overview =
        count_users_and_devices(pc.connection, pc.engine->registry()).value();
    EXPECT_EQ(overview.active_users, 11);
    EXPECT_EQ(overview.active_devices, 1);
    ASSERT_EQ(overview.recent_audit.size(), 10u);
    EXPECT_EQ(overview.recent_audit.front().action, "adm.user.deactivated");
}

TEST(BusinessIdentity, ReadsTheOneRowOrNone) {
    auto pc = testing::make_shop_pc(83, 1'700'000'000'000);
    EXPECT_EQ(sys::load_business_identity(pc.connection).value(), std::nullopt);
    const auto founder = engine::testing::test_key(9).device_id();
    testing::found_business(pc, founder, testing::root_secret(5));
    const auto identity = sys::load_business_identity(pc.connection).value();
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->business_id, types::Id(77));
    EXPECT_EQ(identity->founding_device, founder);
    EXPECT_EQ(identity->created_wall, 1'700'000'000'000);
    EXPECT_EQ(identity->root_pubkey,
              oplog::signing_key_from_seed(testing::root_secret(5).bytes()).public_key());
    ASSERT_TRUE(pc.connection.execute("UPDATE business SET root_pubkey = X'0102'"));
    EXPECT_EQ(sys::load_business_identity(pc.connection).error(),
              CoreError::encoding("root key length"));
    ASSERT_TRUE(pc.connection.execute(
        "UPDATE business SET root_pubkey = zeroblob(32), founding_device = X'01'"));
    EXPECT_EQ(sys::load_business_identity(pc.connection).error().kind(), CoreError::Kind::Types);
}

}  // namespace
}  // namespace vilo::core::adm_users
