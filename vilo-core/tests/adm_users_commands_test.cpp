// The user commands: their checks in order, what they emit, and that a refused command leaves
// nothing behind.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adm_users_test_support.h"
#include "vilo-core/adm_users/credentials.h"
#include "vilo-core/adm_users/root_escrow_store.h"
#include "vilo-core/adm_users/user_commands.h"
#include "vilo-core/adm_users/user_record.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/sys/business_identity.h"

namespace vilo::core::adm_users {
namespace {

using engine::CoreError;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::tid;
using testing::as_actor;

constexpr std::uint64_t kStart = 1'700'000'000'000;
const types::Id kOwner = tid(101);
const types::Id kOwner2 = tid(102);
const types::Id kManager = tid(103);
const types::Id kCashier = tid(104);
const types::Id kAdmin = tid(105);  // a custom role with "adm.user.manage" only
const types::Id kAdminRole = tid(900);
const types::Id kRoleAdminRole = tid(901);  // holds "adm.role.manage"
const types::Id kRetiredRole = tid(902);

std::optional<SecretText> secret(const char* text) {
    return SecretText(text);
}

NewUser new_user(const types::Id& role, std::string username, std::string display,
                 std::optional<SecretText> pin = std::nullopt,
                 std::optional<SecretText> password = std::nullopt) {
    return NewUser{role, std::move(username), std::move(display),
                   "en", std::move(pin),      std::move(password)};
}

class UserCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::add_user(pc_, {kOwner, perm::owner_role_id, "Olive", "1357", "owner-pass-1"});
        testing::add_user(pc_, {kManager, perm::manager_role_id, "Mona", "2468"});
        testing::add_user(pc_, {kCashier, perm::cashier_role_id, "Cara", "9753", "cashier-pw"});
        testing::add_role(pc_, kAdminRole, {"adm.user.manage"});
        testing::add_role(pc_, kRoleAdminRole, {"adm.user.manage", "adm.role.manage"});
        testing::add_role(pc_, kRetiredRole, {});
        testing::write_op(pc_, kRoleDeactivatedKind, records::RoleDeactivated{kRetiredRole});
        testing::add_user(pc_, {kAdmin, kAdminRole, "Adam", "8642"});
    }

    std::int64_t ops() { return count(pc_.connection, "SELECT COUNT(*) FROM oplog"); }
    std::int64_t audits() { return count(pc_.connection, "SELECT COUNT(*) FROM audit_log"); }
    std::vector<std::string> kinds_after(std::int64_t seen) {
        return rows_of(pc_.connection, "SELECT kind FROM oplog ORDER BY rowid LIMIT -1 OFFSET " +
                                           std::to_string(seen));
    }
    UserRecord user(const types::Id& id) { return *load_user(pc_.connection, id).value(); }
    void expect_refused(const std::expected<void, CoreError>& done, const CoreError& error,
                        const std::string& name) {
        ASSERT_FALSE(done) << name;
        EXPECT_EQ(done.error(), error) << name;
    }
    void give_escrow(const types::Id& owner, const char* password) {
        ASSERT_TRUE(set_root_escrow(*pc_.engine, pc_.connection, as_actor(owner), root_,
                                    SecretText(password), owner));
    }

    engine::testing::TestPc pc_ = testing::make_shop_pc(31, kStart);
    escrow::RootSecret root_ = testing::root_secret(0x21);
};

TEST_F(UserCommands, TheFirstOwnerIsMadeWithoutActorOnlyOnTheFoundingPc) {
    auto fresh = testing::make_shop_pc(32, kStart);
    const auto first_owner = [] {
        return new_user(perm::owner_role_id, "owner", "Olive Owner", secret("1357"),
                        secret("owner-pass-1"));
    };
    const auto forbidden = CoreError::forbidden("adm.user.manage");
    // No business row yet, then one founded by another PC: a PC that joined a business has no
    // users until they arrive, and must not make an owner of its own.
    EXPECT_EQ(create_user(*fresh.engine, fresh.connection, std::nullopt, first_owner()).error(),
              forbidden);
    testing::found_business(fresh, engine::testing::test_key(99).device_id(), root_);
    EXPECT_EQ(create_user(*fresh.engine, fresh.connection, std::nullopt, first_owner()).error(),
              forbidden);
    ASSERT_TRUE(fresh.connection.execute("UPDATE business SET founding_device = ?1",
                                         fresh.engine->device_id()));
    struct Case {
        const char* name;
        NewUser input;
    };
    std::vector<Case> cases;
    cases.push_back({"a manager", new_user(perm::manager_role_id, "#bad", "M", secret("1357"),
                                           secret("owner-pass-1"))});
    cases.push_back({"no PIN", new_user(perm::owner_role_id, "#bad", "O", std::nullopt,
                                        secret("owner-pass-1"))});
    cases.push_back(
        {"no password", new_user(perm::owner_role_id, "#bad", "O", secret("1357"), std::nullopt)});
    for (Case& c : cases) {
        auto made = create_user(*fresh.engine, fresh.connection, std::nullopt, std::move(c.input));
        ASSERT_FALSE(made) << c.name;
        EXPECT_EQ(made.error(), forbidden) << c.name;
    }
    EXPECT_EQ(count(fresh.connection, "SELECT COUNT(*) FROM oplog"), 0);

    auto made = create_user(*fresh.engine, fresh.connection, std::nullopt, first_owner());
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_FALSE(made->temporary_pin);
    EXPECT_EQ(rows_of(fresh.connection,
                      "SELECT username, initials, pin_must_change, auto_lock_min IS NULL, "
                      "created_by = id FROM users"),
              (std::vector<std::string>{"owner|OO|0|1|1"}));
    const UserRecord owner = *load_user(fresh.connection, made->user_id).value();
    EXPECT_TRUE(verify_secret(owner.pin_hash, "1357"));
    EXPECT_TRUE(verify_secret(*owner.password_hash, "owner-pass-1"));
    EXPECT_EQ(create_user(*fresh.engine, fresh.connection, std::nullopt, first_owner()).error(),
              forbidden);
}

TEST_F(UserCommands, CreationChecksInOrderAndLeavesNothingWhenRefused) {
    ASSERT_TRUE(create_user(*pc_.engine, pc_.connection, as_actor(kOwner),
                            new_user(perm::cashier_role_id, "Anna", "Anna", secret("1357"))));
    const std::int64_t ops_before = ops();
    const std::int64_t audits_before = audits();
    struct Case {
        const char* name;
        types::Id actor;
        NewUser input;
        CoreError error;
    };
    std::vector<Case> cases;
    cases.push_back({"a cashier", kCashier, new_user(perm::cashier_role_id, "ok1", "N"),
                     CoreError::forbidden("adm.user.manage")});
    cases.push_back({"an owner by a non-owner, before the username", kAdmin,
                     new_user(perm::owner_role_id, "#bad", "N"),
                     CoreError::validation("adm-err-owner-only")});
    cases.push_back({"a bad username", kAdmin, new_user(perm::cashier_role_id, "a b", "N"),
                     CoreError::validation("username must be 3-32 letters, digits, '.', '_' "
                                           "or '-'")});
    cases.push_back({"a taken username", kAdmin, new_user(perm::cashier_role_id, "anna ", "N"),
                     CoreError::validation("that username is already in use")});
    cases.push_back({"a blank name", kAdmin, new_user(perm::cashier_role_id, "free1", "   "),
                     CoreError::validation("name is required")});
    cases.push_back({"an unknown role", kAdmin, new_user(tid(999), "free2", "N"),
                     CoreError::validation("adm-err-role-unknown")});
    cases.push_back({"an inactive role", kAdmin, new_user(kRetiredRole, "free3", "N"),
                     CoreError::validation("adm-err-role-unknown")});
    cases.push_back({"an easy PIN", kAdmin,
                     new_user(perm::cashier_role_id, "free4", "N", secret("1111")),
                     CoreError::validation("this PIN is too easy to guess")});
    cases.push_back({"a short password", kAdmin,
                     new_user(perm::manager_role_id, "free5", "N", secret("1357"), secret("short")),
                     CoreError::validation("password must be at least 8 characters")});
    for (Case& c : cases) {
        auto made = create_user(*pc_.engine, pc_.connection, as_actor(c.actor), std::move(c.input));
        ASSERT_FALSE(made) << c.name;
        EXPECT_EQ(made.error(), c.error) << c.name;
    }
    EXPECT_EQ(ops(), ops_before);
    EXPECT_EQ(audits(), audits_before);
}

TEST_F(UserCommands, ACashierWithoutPinGetsATemporaryOneAndAnAutoLock) {
    auto made = create_user(*pc_.engine, pc_.connection, as_actor(kAdmin),
                            new_user(perm::cashier_role_id, " Bea ", " Bea Brown ", std::nullopt));
    ASSERT_TRUE(made) << made.error().message();
    ASSERT_TRUE(made->temporary_pin);
    EXPECT_EQ(made->temporary_pin->view().size(), 6u);
    const UserRecord bea = user(made->user_id);
    EXPECT_EQ(bea.username, "Bea");
    EXPECT_EQ(bea.display_name, "Bea Brown");
    EXPECT_EQ(bea.initials, "BB");
    EXPECT_TRUE(bea.pin_must_change);
    EXPECT_EQ(bea.auto_lock_min, std::uint16_t{10});
    EXPECT_FALSE(bea.password_hash);
    EXPECT_TRUE(verify_secret(bea.pin_hash, made->temporary_pin->view()));
    // The audit row shows the hash masked, never the PIN or its hash.
    const auto details = rows_of(pc_.connection,
                                 "SELECT details_json FROM audit_log WHERE action = "
                                 "'adm.user.created' ORDER BY hlc DESC LIMIT 1");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_NE(details[0].find("\"pin_hash\":\"***\""), std::string::npos) << details[0];
    EXPECT_EQ(details[0].find("argon2"), std::string::npos);
}

TEST_F(UserCommands, UpdatesGoAsGivenForAnyUserTheActorMayManage) {
    const std::int64_t before = ops();
    ASSERT_TRUE(update_user(*pc_.engine, pc_.connection, as_actor(kAdmin), kOwner, {}));
    records::UserFields fields;
    fields.display_name = "Olive O.";
    fields.auto_lock_min = std::optional<std::uint16_t>{};
    ASSERT_TRUE(update_user(*pc_.engine, pc_.connection, as_actor(kAdmin), kOwner, fields));
    EXPECT_EQ(kinds_after(before),
              (std::vector<std::string>{"adm.user.updated", "adm.user.updated"}));
    EXPECT_EQ(user(kOwner).display_name, "Olive O.");
    expect_refused(update_user(*pc_.engine, pc_.connection, as_actor(kAdmin), tid(999), fields),
                   CoreError::not_found("user"), "unknown");
    expect_refused(update_user(*pc_.engine, pc_.connection, as_actor(kManager), kOwner, fields),
                   CoreError::forbidden("adm.user.manage"), "manager");
    EXPECT_EQ(ops(), before + 2);
}

TEST_F(UserCommands, RoleAssignmentChecksInOrder) {
    testing::add_user(pc_, {kOwner2, perm::owner_role_id, "Otto", "1470"});
    struct Case {
        const char* name;
        types::Id actor;
        types::Id user;
        types::Id role;
        std::optional<CoreError> error;
    };
    const std::vector<Case> cases = {
        {"no permission", kManager, kCashier, perm::manager_role_id,
         CoreError::forbidden("adm.user.manage")},
        {"no such user", kOwner, tid(999), perm::manager_role_id, CoreError::not_found("user")},
        {"an inactive role, before the owner test", kAdmin, kOwner, kRetiredRole,
         CoreError::validation("adm-err-role-unknown")},
        {"no such role", kAdmin, kCashier, tid(998), CoreError::validation("adm-err-role-unknown")},
        {"the Owner role by a non-owner", kAdmin, kCashier, perm::owner_role_id,
         CoreError::validation("adm-err-owner-only")},
        {"an owner's role by a non-owner", kAdmin, kOwner2, perm::manager_role_id,
         CoreError::validation("adm-err-owner-only")},
        {"a role that manages roles", kAdmin, kCashier, kRoleAdminRole,
         CoreError::forbidden("adm.role.manage")},
        {"a role that does not", kAdmin, kCashier, perm::manager_role_id, std::nullopt},
        {"the same role again", kAdmin, kCashier, perm::manager_role_id, std::nullopt},
        {"an owner demotes the other", kOwner, kOwner2, perm::manager_role_id, std::nullopt},
        {"then the last owner demotes themselves", kOwner, kOwner, perm::manager_role_id,
         CoreError::validation("adm-err-last-owner")},
    };
    for (const Case& c : cases) {
        const std::int64_t before = ops();
        const auto done =
            assign_user_role(*pc_.engine, pc_.connection, as_actor(c.actor), c.user, c.role);
        if (c.error) {
            expect_refused(done, *c.error, c.name);
            EXPECT_EQ(ops(), before) << c.name;
        } else {
            ASSERT_TRUE(done) << c.name << ": " << done.error().message();
            EXPECT_EQ(user(c.user).role_id, c.role) << c.name;
        }
    }
}

TEST_F(UserCommands, DeactivationKeepsAnActiveOwner) {
    expect_refused(deactivate_user(*pc_.engine, pc_.connection, as_actor(kOwner), kOwner, "bye"),
                   CoreError::validation("adm-err-last-owner"), "the only owner");
    testing::add_user(pc_, {kOwner2, perm::owner_role_id, "Otto", "1470"});
    expect_refused(deactivate_user(*pc_.engine, pc_.connection, as_actor(kAdmin), kOwner2, "x"),
                   CoreError::validation("adm-err-owner-only"), "by a non-owner");
    expect_refused(deactivate_user(*pc_.engine, pc_.connection, as_actor(kCashier), kManager, ""),
                   CoreError::forbidden("adm.user.manage"), "by a cashier");
    ASSERT_TRUE(deactivate_user(*pc_.engine, pc_.connection, as_actor(kOwner), kOwner2, ""));
    EXPECT_FALSE(user(kOwner2).active);
    ASSERT_TRUE(deactivate_user(*pc_.engine, pc_.connection, as_actor(kAdmin), kCashier, "left"));
    EXPECT_FALSE(user(kCashier).active);
}

TEST_F(UserCommands, TheOwnerRescueOpensTheEscrowInsteadOfAskingAPermission) {
    give_escrow(kOwner, "owner-pass-1");
    testing::add_user(pc_, {kOwner2, perm::owner_role_id, "Otto", "1470"});
    testing::write_op(pc_, kUserDeactivatedKind, records::UserDeactivated{kOwner, "away"});
    testing::write_op(pc_, kUserDeactivatedKind, records::UserDeactivated{kManager, "away"});

    // One owner still active: the password is not looked at.
    expect_refused(reactivate_user(*pc_.engine, pc_.connection, as_actor(kCashier), kOwner,
                                   secret("owner-pass-1")),
                   CoreError::forbidden("adm.user.manage"), "another owner active");
    testing::write_op(pc_, kUserDeactivatedKind, records::UserDeactivated{kOwner2, "away"});
    struct Case {
        const char* name;
        types::Id user;
        std::optional<SecretText> password;
        CoreError error;
    };
    std::vector<Case> cases;
    cases.push_back({"a wrong password", kOwner, secret("owner-pass-2"),
                     CoreError::validation("adm-err-wrong-password")});
    cases.push_back({"no password", kOwner, std::nullopt, CoreError::forbidden("adm.user.manage")});
    cases.push_back({"an owner without escrow", kOwner2, secret("owner-pass-1"),
                     CoreError::not_found("root key escrow")});
    cases.push_back({"a manager is no owner to rescue", kManager, secret("owner-pass-1"),
                     CoreError::forbidden("adm.user.manage")});
    cases.push_back({"no such user", tid(999), secret("x"), CoreError::not_found("user")});
    const std::int64_t before = ops();
    for (Case& c : cases) {
        expect_refused(reactivate_user(*pc_.engine, pc_.connection, as_actor(kCashier), c.user,
                                       std::move(c.password)),
                       c.error, c.name);
    }
    EXPECT_EQ(ops(), before);

    // The right password reactivates the owner; the cashier is the operation's author.
    ASSERT_TRUE(reactivate_user(*pc_.engine, pc_.connection, as_actor(kCashier), kOwner,
                                secret("owner-pass-1")));
    EXPECT_TRUE(user(kOwner).active);
    EXPECT_EQ(count(pc_.connection,
                    "SELECT COUNT(*) FROM oplog WHERE kind = "
                    "'adm.user.reactivated' AND actor_user_id = X'" +
                        types::hex_encode(kCashier.bytes()) + "'"),
              1);
}

TEST_F(UserCommands, PinResetsReturnATemporaryPinOnce) {
    EXPECT_EQ(reset_user_pin(*pc_.engine, pc_.connection, as_actor(kAdmin), kOwner).error(),
              CoreError::validation("adm-err-owner-only"));
    EXPECT_EQ(reset_user_pin(*pc_.engine, pc_.connection, as_actor(kManager), kCashier).error(),
              CoreError::forbidden("adm.user.manage"));
    EXPECT_EQ(reset_user_pin(*pc_.engine, pc_.connection, as_actor(kOwner), tid(999)).error(),
              CoreError::not_found("user"));
    auto pin = reset_user_pin(*pc_.engine, pc_.connection, as_actor(kOwner), kOwner);
    ASSERT_TRUE(pin) << pin.error().message();
    EXPECT_EQ(pin->view().size(), 6u);
    const UserRecord owner = user(kOwner);
    EXPECT_TRUE(owner.pin_must_change);
    EXPECT_TRUE(verify_secret(owner.pin_hash, pin->view()));
}

TEST_F(UserCommands, PasswordChecksInOrder) {
    give_escrow(kOwner, "owner-pass-1");
    testing::add_user(pc_, {kOwner2, perm::owner_role_id, "Otto", "1470", "otto-pass-1"});
    struct Case {
        const char* name;
        types::Id actor;
        types::Id user;
        std::optional<SecretText> next;
        std::optional<SecretText> current;
        std::optional<CoreError> error;
        std::vector<std::string> kinds;
    };
    std::vector<Case> cases;
    cases.push_back({"another's without permission",
                     kManager,
                     kCashier,
                     secret("new-password"),
                     std::nullopt,
                     CoreError::forbidden("adm.user.manage"),
                     {}});
    cases.push_back({"an owner's by a non-owner",
                     kAdmin,
                     kOwner2,
                     secret("new-password"),
                     std::nullopt,
                     CoreError::validation("adm-err-owner-only"),
                     {}});
    cases.push_back({"no such user",
                     kAdmin,
                     tid(999),
                     secret("x"),
                     std::nullopt,
                     CoreError::not_found("user"),
                     {}});
    cases.push_back({"nine characters for an owner",
                     kOwner2,
                     kOwner2,
                     secret("ninechars"),
                     std::nullopt,
                     CoreError::validation("password must be at least 10 characters"),
                     {}});
    cases.push_back({"an escrow holder without the current password",
                     kOwner,
                     kOwner,
                     secret("owner-pass-2"),
                     std::nullopt,
                     CoreError::validation("the current password is required"),
                     {}});
    cases.push_back({"an escrow holder's password removed",
                     kOwner,
                     kOwner,
                     std::nullopt,
                     secret("owner-pass-1"),
                     CoreError::validation("the current password is required"),
                     {}});
    cases.push_back({"a wrong current password",
                     kOwner,
                     kOwner,
                     secret("owner-pass-2"),
                     secret("owner-pass-9"),
                     CoreError::validation("current password is wrong"),
                     {}});
    cases.push_back({"another owner's escrow needs that owner's password",
                     kOwner2,
                     kOwner,
                     secret("owner-pass-2"),
                     secret("otto-pass-1"),
                     CoreError::validation("current password is wrong"),
                     {}});
    cases.push_back({"a cashier's own, no current password asked",
                     kCashier,
                     kCashier,
                     secret("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
                     std::nullopt,
                     std::nullopt,
                     {"adm.user.password_set"}});
    cases.push_back({"a manager's, by an owner",
                     kOwner,
                     kManager,
                     secret("ninechars"),
                     std::nullopt,
                     std::nullopt,
                     {"adm.user.password_set"}});
    cases.push_back({"an escrow holder's own",
                     kOwner,
                     kOwner,
                     secret("owner-pass-2"),
                     secret("owner-pass-1"),
                     std::nullopt,
                     {"adm.user.password_set", "adm.user.root_escrow_set"}});
    for (Case& c : cases) {
        const std::int64_t before = ops();
        const auto done = set_user_password(*pc_.engine, pc_.connection, as_actor(c.actor), c.user,
                                            std::move(c.next), std::move(c.current));
        if (c.error) {
            expect_refused(done, *c.error, c.name);
        } else {
            ASSERT_TRUE(done) << c.name << ": " << done.error().message();
        }
        EXPECT_EQ(kinds_after(before), c.kinds) << c.name;
    }
    EXPECT_TRUE(verify_secret(*user(kCashier).password_hash,
                              "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"));
    EXPECT_TRUE(verify_secret(*user(kOwner).password_hash, "owner-pass-2"));
    EXPECT_EQ(read_root_escrow(pc_.connection, kOwner, "owner-pass-1").error(),
              CoreError::validation("wrong password"));
}

TEST_F(UserCommands, AnEscrowChangedThroughTheStoreOpensOnlyWithTheNewPassword) {
    auto opened = store::Store::open(std::nullopt);
    ASSERT_TRUE(opened);
    store::Store store = std::move(*opened);
    auto engine = std::make_shared<engine::Engine>(testing::program_registry(),
                                                   std::make_shared<types::FakeClock>(kStart),
                                                   engine::testing::test_key(33));
    const auto root = oplog::signing_key_from_seed(root_.bytes());
    auto setup =
        store
            .write([&](store::Connection& c) -> std::expected<void, CoreError> {
                VILO_TRY(engine::migrate_engine(*engine, c));
                VILO_TRY(c.execute(
                    "INSERT INTO business(id, business_id, root_pubkey, "
                    "founding_device, created_wall) VALUES (1, ?1, ?2, ?3, 0)",
                    types::Id(7),
                    std::vector<std::uint8_t>(root.public_key().begin(), root.public_key().end()),
                    engine->device_id()));
                return {};
            })
            .wait();
    ASSERT_TRUE(setup) << setup.error().message();

    auto owner = create_user(
        store, *engine, std::nullopt,
        new_user(perm::owner_role_id, "olive", "Olive", secret("1357"), secret("owner-pass-1")));
    ASSERT_TRUE(owner) << owner.error().message();
    const perm::Actor actor = as_actor(owner->user_id);
    ASSERT_TRUE(
        set_root_escrow(store, *engine, actor, root_, SecretText("owner-pass-1"), owner->user_id));
    EXPECT_EQ(set_user_password(store, *engine, actor, owner->user_id, secret("owner-pass-2"),
                                secret("owner-pass-3"))
                  .error(),
              CoreError::validation("current password is wrong"));
    ASSERT_TRUE(set_user_password(store, *engine, actor, owner->user_id, secret("owner-pass-2"),
                                  secret("owner-pass-1")));

    auto check = store
                     .read([&](store::Connection& c) -> std::expected<void, CoreError> {
                         EXPECT_EQ(read_root_escrow(c, owner->user_id, "owner-pass-1").error(),
                                   CoreError::validation("wrong password"));
                         const auto key =
                             VILO_TRY(read_root_escrow(c, owner->user_id, "owner-pass-2"));
                         const auto business = VILO_TRY(sys::load_business_identity(c));
                         EXPECT_TRUE(business);
                         EXPECT_TRUE(std::equal(key.public_key().begin(), key.public_key().end(),
                                                business->root_pubkey.begin()));
                         return {};
                     })
                     .wait();
    ASSERT_TRUE(check) << check.error().message();
}

TEST_F(UserCommands, OwnEscrowNeedsNoPermissionAndOnlyAnOwnerWithAPasswordHoldsOne) {
    testing::add_user(pc_, {kOwner2, perm::owner_role_id, "Otto", "1470"});
    const auto store_escrow = [&](const types::Id& actor, const types::Id& target) {
        return set_root_escrow(*pc_.engine, pc_.connection, as_actor(actor), root_,
                               SecretText("owner-pass-1"), target);
    };
    expect_refused(store_escrow(kManager, kManager),
                   CoreError::validation("only owners hold the root key"), "a manager");
    expect_refused(store_escrow(kOwner2, kOwner2),
                   CoreError::validation("owner must have a password"), "no password");
    expect_refused(store_escrow(kManager, kOwner), CoreError::forbidden("adm.user.manage"),
                   "another's");
    expect_refused(store_escrow(kOwner, tid(999)), CoreError::not_found("user"), "unknown");
    EXPECT_EQ(read_root_escrow(pc_.connection, kOwner, "owner-pass-1").error(),
              CoreError::not_found("root key escrow"));
    ASSERT_TRUE(store_escrow(kOwner, kOwner));
    const auto key = read_root_escrow(pc_.connection, kOwner, "owner-pass-1");
    ASSERT_TRUE(key) << key.error().message();
    EXPECT_EQ(key->public_key(), oplog::signing_key_from_seed(root_.bytes()).public_key());
    // The escrow's ciphertext is masked in the audit log.
    const auto details = rows_of(pc_.connection,
                                 "SELECT details_json FROM audit_log WHERE action = "
                                 "'adm.user.root_escrow_set'");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_NE(details[0].find("\"ciphertext\":\"***\""), std::string::npos) << details[0];
}

TEST_F(UserCommands, PreferencesAreCheckedBeforeTheWriteAndNotAudited) {
    struct Case {
        const char* name;
        types::Id actor;
        std::optional<std::string> theme;
        std::optional<std::uint16_t> font;
        std::optional<CoreError> error;
    };
    const std::vector<Case> cases = {
        {"Dark", kCashier, "Dark", std::nullopt,
         CoreError::validation("theme must be light, dark or system")},
        {"120", kCashier, "dark", 120, CoreError::validation("font size must be 100, 115 or 130")},
        {"both wrong", kCashier, "Dark", 120,
         CoreError::validation("theme must be light, dark or system")},
        {"a role without appearance", kAdmin, "dark", std::nullopt,
         CoreError::forbidden("shl.settings.appearance")},
        {"dark", kCashier, "dark", 115, std::nullopt},
        {"nothing", kCashier, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::int64_t before = ops();
        records::UserPrefs prefs;
        prefs.theme = c.theme;
        prefs.font_scale = c.font;
        const auto done = set_user_prefs(*pc_.engine, pc_.connection, as_actor(c.actor), prefs);
        if (c.error) {
            expect_refused(done, *c.error, c.name);
            EXPECT_EQ(ops(), before) << c.name;
        } else {
            ASSERT_TRUE(done) << c.name;
            EXPECT_EQ(kinds_after(before), (std::vector<std::string>{"adm.user.prefs_set"}));
        }
    }
    records::UserPrefs touch;
    touch.touch_layout = false;
    ASSERT_TRUE(set_user_prefs(*pc_.engine, pc_.connection, as_actor(kCashier), touch));
    const UserRecord cara = user(kCashier);
    EXPECT_EQ(cara.theme, "dark");
    EXPECT_EQ(cara.font_scale, std::uint16_t{115});
    EXPECT_FALSE(cara.touch_layout);
    EXPECT_EQ(
        count(pc_.connection, "SELECT COUNT(*) FROM audit_log WHERE action = 'adm.user.prefs_set'"),
        0);
}

}  // namespace
}  // namespace vilo::core::adm_users
