// The users, roles and session projections, and where their components sit in the registry.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "perm_test_db.h"
#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_users/role_events.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/session/session_events.h"
#include "vilo-core/session/sign_in.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::adm_users {
namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::tid;
using records::PermFlag;
using records::PermLimit;
using records::PermValue;

constexpr std::uint64_t kStart = 1'700'000'000'000;

// An operation as a projection sees it, with a chosen clock.
template <class T>
oplog::Envelope op_of(const engine::OpKind& kind, const T& record, std::uint64_t wall_ms,
                      std::uint16_t schema_ver = 0) {
    oplog::Envelope op;
    op.kind = std::string(kind.kind);
    op.schema_ver = schema_ver == 0 ? kind.schema_ver : schema_ver;
    op.hlc = types::Hlc{wall_ms, 0, engine::testing::test_key(5).device_id()};
    op.payload = types::encoding::encode_payload(record).value();
    op.actor_user_id = tid(1);
    return op;
}

std::expected<ProjectionOutcome, CoreError> apply(const engine::Projection& projection,
                                                  store::Connection& c, const oplog::Envelope& op) {
    auto tx = store::Transaction::begin(c);
    EXPECT_TRUE(tx);
    auto ctx = engine::testing::test_context(c);
    auto outcome = projection.apply(ctx, op);
    EXPECT_TRUE(tx->commit());
    return outcome;
}

std::string grant_of(store::Connection& c, const types::Id& role, const std::string& key) {
    auto statement = c.prepare(
        "SELECT coalesce(flag, 'null') || '/' || coalesce(limit_value, 'null') FROM "
        "role_permissions WHERE role_id = ?1 AND permission_key = ?2");
    EXPECT_TRUE(statement);
    EXPECT_TRUE(statement->bind_all(role, key));
    if (!statement->step().value_or(false))
        return "none";
    return statement->column_value<std::string>(0).value();
}

TEST(ComponentRegistration, PermUsersRolesAndSessionInTheirPlaces) {
    const engine::ComponentRegistry registry = components::build_component_registry();
    std::vector<std::string> steps;
    for (const auto& m : registry.migrations()) {
        steps.push_back(m.component + " " + std::to_string(m.version));
    }
    auto at = [&](const std::string& step) {
        return std::find(steps.begin(), steps.end(), step) - steps.begin();
    };
    ASSERT_GE(steps.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 8),
              (std::vector<std::string>{"oplog 1", "oplog 2", "oplog 3", "core 1", "perm 1",
                                        "perm 2", "perm 3", "perm 4"}));
    EXPECT_LT(at("perm 4"), at("users 1"));
    EXPECT_LT(at("users 1"), at("session 1"));
    EXPECT_LT(at("session 1"), static_cast<std::ptrdiff_t>(steps.size()));

    for (const char* kind : {"sys.session.signed_in", "sys.session.signed_out",
                             "sys.session.pin_failed", "sys.session.locked_out"}) {
        const engine::OpKind* registered = registry.op_kind(kind);
        ASSERT_NE(registered, nullptr) << kind;
        EXPECT_EQ(registered->permission, std::nullopt);
        EXPECT_TRUE(registered->audit);
        EXPECT_EQ(registered->schema_ver, 1);
    }
    EXPECT_NE(registry.projection_for("sys.session.signed_in"), nullptr);
    EXPECT_EQ(registry.projection_for("sys.session.signed_out"), nullptr);
    EXPECT_EQ(registry.op_kind("adm.user.created")->schema_ver, 2);
    EXPECT_EQ(registry.op_kind("adm.role.permission_set")->permission, "adm.role.manage");

    // Describing a session payload of version 0 fails with the reader's text.
    auto v0 = registry.describe_payload("sys.session.pin_failed", 0, {});
    ASSERT_FALSE(v0);
    EXPECT_EQ(v0.error(), CoreError::encoding("sys.session.pin_failed: no reader for v0"));
    auto cut =
        registry.describe_payload("sys.session.pin_failed", 1, std::vector<std::uint8_t>{0x80});
    ASSERT_FALSE(cut);
    EXPECT_TRUE(cut.error().message().starts_with("encoding: sys.session.pin_failed: "))
        << cut.error().message();
}

TEST(UsersProjection, CreationWritesOnceAndReleasesTheUser) {
    store::Connection c = testing::open_perm_db();
    UsersProjection projection;
    const UserCreated v2{tid(50),          "Anna.B",     "Anna B", "AB", perm::manager_role_id,
                         "$argon2id$fake", std::nullopt, true,     "en", std::uint16_t{7}};
    auto first = apply(projection, c, op_of(kUserCreatedKind, v2, kStart));
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(*first, ProjectionOutcome::release("user:" + tid(50).text()));

    // A replay, even with other values, leaves the row as it was.
    UserCreated other = v2;
    other.display_name = "Someone Else";
    auto again = apply(projection, c, op_of(kUserCreatedKind, other, kStart + 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, ProjectionOutcome::release("user:" + tid(50).text()));
    EXPECT_EQ(rows_of(c,
                      "SELECT username, username_norm, display_name, pin_must_change, "
                      "auto_lock_min, active FROM users"),
              (std::vector<std::string>{"Anna.B|anna.b|Anna B|1|7|1"}));
    // The author of the operation is recorded as the creator.
    EXPECT_EQ(c.query_value<bool>("SELECT created_by = ?1 FROM users", tid(1)).value(), true);

    // The version-1 layout has no auto-lock time; version 0 has no reader.
    const UserCreatedV1 v1{tid(51),       "cara",       "Cara", "C", perm::cashier_role_id,
                           "$argon2id$x", std::nullopt, false,  "en"};
    ASSERT_TRUE(apply(projection, c, op_of(kUserCreatedKind, v1, kStart, 1)));
    EXPECT_EQ(rows_of(c, "SELECT auto_lock_min IS NULL FROM users WHERE username = 'cara'"),
              (std::vector<std::string>{"1"}));
    oplog::Envelope zero = op_of(kUserCreatedKind, v1, kStart);
    zero.schema_ver = 0;
    EXPECT_EQ(apply(projection, c, zero).error(),
              CoreError::encoding("adm.user.created: no reader for v0"));
}

TEST(UsersProjection, ChangesMergeColumnByColumnAndWaitForTheirUser) {
    store::Connection c = testing::open_perm_db();
    UsersProjection projection;
    const types::Id user = tid(52);
    const auto run = [&](const oplog::Envelope& op) {
        auto outcome = apply(projection, c, op);
        EXPECT_TRUE(outcome) << op.kind << ": " << outcome.error().message();
        return outcome.value_or(ProjectionOutcome::applied());
    };
    const auto row = [&] {
        return rows_of(c,
                       "SELECT display_name, initials, language, auto_lock_min, pin_hash, "
                       "pin_must_change, password_hash, active, theme FROM users");
    };
    records::UserFields name;
    name.display_name = "Late Name";
    name.auto_lock_min = std::optional<std::uint16_t>{};
    // A change for a user not created yet waits for the user.
    EXPECT_EQ(run(op_of(kUserUpdatedKind, records::UserUpdated{user, name}, kStart + 20)),
              ProjectionOutcome::wait("user:" + user.text()));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM users_lww"), 0);
    const UserCreated created{user,  "bea",        "Bea", "B",  perm::cashier_role_id,
                              "$h0", std::nullopt, true,  "en", std::uint16_t{10}};
    run(op_of(kUserCreatedKind, created, kStart));

    struct Case {
        const char* name;
        oplog::Envelope op;
        std::string row;
    };
    records::UserFields older_initials;
    older_initials.initials = "XB";
    records::UserPrefs prefs;
    prefs.language = "si";
    prefs.theme = "dark";
    records::UserFields same_clock_language;
    same_clock_language.language = "ta";
    const std::vector<Case> cases = {
        {"the waiting change, replayed",
         op_of(kUserUpdatedKind, records::UserUpdated{user, name}, kStart + 20),
         "Late Name|B|en|NULL|$h0|1|NULL|1|NULL"},
        {"an older change of another field",
         op_of(kUserUpdatedKind, records::UserUpdated{user, older_initials}, kStart + 5),
         "Late Name|XB|en|NULL|$h0|1|NULL|1|NULL"},
        {"preferences share the language",
         op_of(kUserPrefsSetKind, records::UserPrefsSet{user, prefs}, kStart + 30),
         "Late Name|XB|si|NULL|$h0|1|NULL|1|dark"},
        {"an equal clock loses",
         op_of(kUserUpdatedKind, records::UserUpdated{user, same_clock_language}, kStart + 30),
         "Late Name|XB|si|NULL|$h0|1|NULL|1|dark"},
        {"the user's own PIN",
         op_of(kUserPinChangedKind, records::UserPinChanged{user, "$h1"}, kStart + 40),
         "Late Name|XB|si|NULL|$h1|0|NULL|1|dark"},
        {"an older reset loses both columns",
         op_of(kUserPinResetKind, records::UserPinReset{user, "$h2"}, kStart + 35),
         "Late Name|XB|si|NULL|$h1|0|NULL|1|dark"},
        {"a password",
         op_of(kUserPasswordSetKind, records::UserPasswordSet{user, "$p"}, kStart + 41),
         "Late Name|XB|si|NULL|$h1|0|$p|1|dark"},
        {"deactivated",
         op_of(kUserDeactivatedKind, records::UserDeactivated{user, "left"}, kStart + 50),
         "Late Name|XB|si|NULL|$h1|0|$p|0|dark"},
        {"an older reactivation",
         op_of(kUserReactivatedKind, records::UserReactivated{user}, kStart + 45),
         "Late Name|XB|si|NULL|$h1|0|$p|0|dark"},
        {"the password removed",
         op_of(kUserPasswordSetKind, records::UserPasswordSet{user, std::nullopt}, kStart + 60),
         "Late Name|XB|si|NULL|$h1|0|NULL|0|dark"},
    };
    for (const Case& k : cases) {
        run(k.op);
        EXPECT_EQ(row(), (std::vector<std::string>{k.row})) << k.name;
    }

    // Escrows merge on their row's clock and never wait for their user.
    records::RootEscrow first;
    first.ciphertext.assign(48, 1);
    records::RootEscrow second = first;
    second.ciphertext.assign(48, 2);
    const types::Id stranger = tid(53);
    EXPECT_EQ(
        run(op_of(kUserRootEscrowSetKind, records::RootEscrowSet{stranger, second}, kStart + 9)),
        ProjectionOutcome::applied());
    run(op_of(kUserRootEscrowSetKind, records::RootEscrowSet{stranger, first}, kStart + 8));
    EXPECT_EQ(rows_of(c, "SELECT hex(substr(escrow, -1)) FROM root_escrows"),
              (std::vector<std::string>{"02"}));

    oplog::Envelope unknown = op_of(kUserReactivatedKind, records::UserReactivated{user}, kStart);
    unknown.kind = "adm.user.teleported";
    EXPECT_EQ(apply(projection, c, unknown).error(),
              CoreError::not_found("users projector cannot apply adm.user.teleported"));

    // The reset empties the users' tables and keeps the recorded mismatches.
    ASSERT_TRUE(
        c.execute("INSERT INTO permission_mismatches VALUES (X'00', 1, X'00', 'k', X'00')"));
    auto tx = store::Transaction::begin(c);
    auto ctx = engine::testing::test_context(c);
    ASSERT_TRUE(projection.reset(ctx));
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(count(c,
                    "SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM users_lww) + "
                    "(SELECT COUNT(*) FROM root_escrows)"),
              0);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM permission_mismatches"), 1);
}

TEST(UsersProjection, PayloadReadersNameTheFieldsAndKindsCarryTheirRegistration) {
    const engine::ComponentRegistry& registry = engine::testing::program_registry();
    const types::Id user = tid(54);
    const auto describe = [&](const engine::OpKind& kind, const auto& record) {
        const auto bytes = types::encoding::encode_payload(record).value();
        return registry.describe_payload(kind.kind, kind.schema_ver, bytes).value().dump();
    };
    EXPECT_EQ(describe(kUserDeactivatedKind, records::UserDeactivated{user, "left"}),
              "{\"user_id\":\"" + user.text() + "\",\"reason\":\"left\"}");
    records::UserPrefs prefs;
    prefs.touch_layout = true;
    EXPECT_EQ(describe(kUserPrefsSetKind, records::UserPrefsSet{user, prefs}),
              "{\"user_id\":\"" + user.text() +
                  "\",\"fields\":{\"theme\":null,\"font_scale\":null,\"touch_layout\":true,"
                  "\"language\":null}}");
    for (const char* kind :
         {"adm.user.created", "adm.user.updated", "adm.user.role_assigned", "adm.user.pin_reset",
          "adm.user.deactivated", "adm.user.reactivated"}) {
        EXPECT_EQ(registry.op_kind(kind)->permission, "adm.user.manage") << kind;
    }
    for (const char* kind :
         {"adm.user.pin_changed", "adm.user.password_set", "adm.user.root_escrow_set"}) {
        EXPECT_EQ(registry.op_kind(kind)->permission, std::nullopt) << kind;
    }
    EXPECT_FALSE(registry.op_kind("adm.user.prefs_set")->audit);
    EXPECT_EQ(registry.op_kind("adm.user.prefs_set")->permission, "shl.settings.appearance");
}

TEST(RolesProjection, GrantsMergeOnTheirClock) {
    store::Connection c = testing::open_perm_db();
    RolesProjection projection;
    const types::Id custom = tid(60);
    const auto grant = [&](const types::Id& role, const char* key, PermValue value,
                           std::uint64_t at) {
        return apply(projection, c,
                     op_of(kRolePermissionSetKind, RolePermissionSet{role, key, value}, at));
    };

    // A grant for a role that is not here yet waits for it.
    EXPECT_EQ(grant(custom, "pos.sale.void", PermFlag{true}, kStart).value(),
              ProjectionOutcome::wait("role:" + custom.text()));
    EXPECT_EQ(
        apply(projection, c,
              op_of(kRoleCreatedKind, RoleCreated{custom, "Senior", perm::cashier_role_id}, kStart))
            .value(),
        ProjectionOutcome::release("role:" + custom.text()));

    struct Case {
        const char* name;
        const char* key;
        PermValue value;
        std::uint64_t at;
        std::optional<ProjectionOutcome> outcome;  // none: applied
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"a flag", "pos.sale.void", PermFlag{true}, kStart + 10, std::nullopt, "1/null"},
        {"an older grant arriving late", "pos.sale.void", PermFlag{false}, kStart + 5, std::nullopt,
         "1/null"},
        {"the same clock again", "pos.sale.void", PermFlag{false}, kStart + 10, std::nullopt,
         "1/null"},
        {"a later grant", "pos.sale.void", PermFlag{false}, kStart + 20, std::nullopt, "0/null"},
        {"a limit", "pos.cash_move.max_amount", PermLimit{250000}, kStart, std::nullopt,
         "null/250000"},
        {"no limit", "pos.cash_move.max_amount", PermLimit{std::nullopt}, kStart + 1, std::nullopt,
         "null/null"},
        {"a flag for a limit permission", "pur.grn.max_value", PermFlag{true}, kStart, std::nullopt,
         "none"},
        {"a limit for a flag permission", "pos.line.void", PermLimit{5}, kStart, std::nullopt,
         "none"},
        {"a key this catalogue lacks", "pos.sale.teleport", PermFlag{true}, kStart,
         ProjectionOutcome::wait("perm:pos.sale.teleport"), "none"},
    };
    for (const Case& k : cases) {
        auto outcome = grant(custom, k.key, k.value, k.at);
        ASSERT_TRUE(outcome) << k.name << ": " << outcome.error().message();
        EXPECT_EQ(*outcome, k.outcome.value_or(ProjectionOutcome::applied())) << k.name;
        EXPECT_EQ(grant_of(c, custom, k.key), k.stored) << k.name;
    }

    // The preset roles never change through operations.
    ASSERT_TRUE(grant(perm::owner_role_id, "adm.user.manage", PermFlag{false}, kStart + 99));
    EXPECT_EQ(grant_of(c, perm::owner_role_id, "adm.user.manage"), "1/null");
    ASSERT_TRUE(apply(projection, c,
                      op_of(kRoleRenamedKind, RoleRenamed{perm::owner_role_id, "Boss"}, kStart)));
    ASSERT_TRUE(apply(projection, c, op_of(kRoleRenamedKind, RoleRenamed{custom, "Lead"}, kStart)));
    ASSERT_TRUE(
        apply(projection, c, op_of(kRoleDeactivatedKind, RoleDeactivated{custom}, kStart + 1)));
    EXPECT_EQ(rows_of(c, "SELECT name, coalesce(preset, '-'), active FROM roles ORDER BY id"),
              (std::vector<std::string>{"Owner|owner|1", "Manager|manager|1", "Cashier|cashier|1",
                                        "Lead|-|0"}));

    // A rebuild's reset removes custom roles and their grants, and keeps the presets'.
    auto tx = store::Transaction::begin(c);
    auto ctx = engine::testing::test_context(c);
    ASSERT_TRUE(projection.reset(ctx));
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM roles"), 3);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM role_permissions"), 3 * 162);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM roles_lww"), 0);
}

TEST(SessionProjection, SignInStampOnlyMovesForward) {
    store::Connection c = testing::open_perm_db();
    session::SessionProjection projection;
    const types::Id user = tid(70);
    const auto signed_in = [&](std::uint64_t at) {
        return apply(projection, c,
                     op_of(session::kSignedInKind,
                           records::SessionSignedIn{user, types::DeviceId{}, "pin"}, at));
    };
    EXPECT_EQ(signed_in(kStart + 10).value(), ProjectionOutcome::wait("user:" + user.text()));
    testing::insert_user(c, {user, perm::cashier_role_id, "Cara"});
    const auto stamp = [&] {
        return rows_of(c, "SELECT substr(hex(last_sign_in_hlc), 1, 16) FROM users");
    };
    EXPECT_EQ(signed_in(kStart + 10).value(), ProjectionOutcome::applied());
    const auto newer = stamp();
    EXPECT_EQ(signed_in(kStart + 5).value(), ProjectionOutcome::applied());
    EXPECT_EQ(stamp(), newer);
    EXPECT_EQ(signed_in(kStart + 20).value(), ProjectionOutcome::applied());
    EXPECT_NE(stamp(), newer);

    auto tx = store::Transaction::begin(c);
    auto ctx = engine::testing::test_context(c);
    ASSERT_TRUE(projection.reset(ctx));
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM users WHERE last_sign_in_hlc IS NULL"), 1);
}

TEST(SessionProjection, ASignInReceivedBeforeItsUserWaitsForTheUser) {
    using engine::testing::TestPc;
    TestPc creator = testing::make_shop_pc(21, kStart);
    TestPc till = testing::make_shop_pc(22, kStart + 1'000);
    TestPc office = testing::make_shop_pc(23, kStart + 2'000);
    sys::testing::form_business(creator, {&till, &office});
    const types::Id user = tid(80);

    std::vector<oplog::Envelope> created;
    {
        auto draft = engine::make_draft(
            kUserCreatedKind, testing::user_created({user, perm::cashier_role_id, "Cara", "9753"}));
        ASSERT_TRUE(draft);
        std::vector<engine::OpDraft> drafts;
        drafts.push_back(std::move(*draft));
        created = creator.write(std::move(drafts));
        ASSERT_EQ(created.size(), 1u);
    }
    ASSERT_TRUE(engine::apply_remote_ops(*till.engine, till.connection, created));
    auto record = session::sign_in(*till.engine, till.connection, user, session::SignInMethod::Pin,
                                   session::SecretAttempt("9753"));
    ASSERT_TRUE(record) << record.error().message();
    // The till's own chain: its one operation, the sign-in.
    auto chain = oplog::ops_after_seq(till.connection, till.engine->device_id(), 0, 10);
    ASSERT_TRUE(chain) << chain.error().message();
    ASSERT_EQ(chain->size(), 1u);
    EXPECT_EQ((*chain)[0].kind, "sys.session.signed_in");

    auto parked = engine::apply_remote_ops(*office.engine, office.connection, *chain);
    ASSERT_TRUE(parked) << parked.error().message();
    EXPECT_EQ(
        count(office.connection,
              "SELECT COUNT(*) FROM pending_apply WHERE entity_key = 'user:" + user.text() + "'"),
        1);
    auto applied = engine::apply_remote_ops(*office.engine, office.connection, created);
    ASSERT_TRUE(applied) << applied.error().message();
    EXPECT_EQ(count(office.connection, "SELECT COUNT(*) FROM pending_apply"), 0);
    EXPECT_EQ(count(office.connection,
                    "SELECT COUNT(*) FROM users u JOIN oplog o ON o.kind = "
                    "'sys.session.signed_in' AND u.last_sign_in_hlc = o.hlc"),
              1);
}

}  // namespace
}  // namespace vilo::core::adm_users
