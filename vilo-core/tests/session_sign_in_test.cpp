// Sign-in, wrong-secret counting, lockout, sessions and auto-lock.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session_test_support.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/session/sign_in.h"
#include "vilo-store/store.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::session {
namespace {

using engine::CoreError;
using engine::testing::count;
using engine::testing::make_pc;
using engine::testing::TestPc;
using engine::testing::tid;
using testing::add_user;
using testing::make_shop_pc;
using testing::quick_hash;

constexpr std::uint64_t kStart = 1'700'000'000'000;

const types::Id kOwner = tid(11);
const types::Id kManager = tid(12);
const types::Id kCashier = tid(13);

struct Shop {
    TestPc pc = make_shop_pc(7, kStart);

    Shop() {
        add_user(pc, {kOwner, perm::owner_role_id, "Olive", "1357", std::string("owner-password")});
        add_user(pc, {kManager, perm::manager_role_id, "Mark", "2468", std::string("manager-pw")});
        add_user(pc, {kCashier, perm::cashier_role_id, "Cara", "9753"});
    }

    std::expected<SessionRecord, CoreError> pin(const types::Id& user, const std::string& secret) {
        return sign_in(*pc.engine, pc.connection, user, SignInMethod::Pin, SecretAttempt(secret));
    }

    std::int64_t ops(const std::string& kind) {
        return count(pc.connection, "SELECT COUNT(*) FROM oplog WHERE kind = '" + kind + "'");
    }
    std::int64_t audits(const std::string& kind) {
        return count(pc.connection, "SELECT COUNT(*) FROM audit_log WHERE action = '" + kind + "'");
    }
    std::optional<std::int64_t> failures(const types::Id& user) {
        return pc.connection
            .query_value<std::int64_t>("SELECT failures FROM pin_attempts WHERE user_id = ?1", user)
            .value();
    }
};

CoreError wrong(std::uint32_t remaining) {
    return CoreError::WrongSecret{remaining};
}
CoreError locked(std::int64_t until) {
    return CoreError::LockedOut{until};
}

TEST(SignIn, WrongPinsCountDownThenLockForAMinute) {
    Shop shop;
    const auto now = static_cast<std::int64_t>(kStart);
    for (std::uint32_t remaining : {4u, 3u, 2u, 1u}) {
        auto result = shop.pin(kCashier, "0000");
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), wrong(remaining));
    }
    EXPECT_EQ(shop.failures(kCashier), 4);

    auto fifth = shop.pin(kCashier, "0000");
    ASSERT_FALSE(fifth);
    EXPECT_EQ(fifth.error(), locked(now + 60'000));
    EXPECT_EQ(shop.failures(kCashier), 0);

    // The failed attempts are stored and audited although every command reported an error.
    EXPECT_EQ(shop.ops("sys.session.pin_failed"), 5);
    EXPECT_EQ(shop.audits("sys.session.pin_failed"), 5);
    EXPECT_EQ(shop.ops("sys.session.locked_out"), 1);
    EXPECT_EQ(shop.audits("sys.session.locked_out"), 1);
    auto attempts = engine::testing::rows_of(
        shop.pc.connection,
        "SELECT json_extract(details_json, '$.attempt') FROM audit_log WHERE action = "
        "'sys.session.pin_failed' ORDER BY seq");
    EXPECT_EQ(attempts, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    auto until = shop.pc.connection.query_value<std::int64_t>(
        "SELECT json_extract(details_json, '$.until') FROM audit_log WHERE action = "
        "'sys.session.locked_out'");
    EXPECT_EQ(until.value(), now + 60'000);

    // While the lockout runs even the right PIN is refused, and nothing is counted.
    shop.pc.clock->set(kStart + 59'999);
    auto during = shop.pin(kCashier, "9753");
    ASSERT_FALSE(during);
    EXPECT_EQ(during.error(), locked(now + 60'000));
    EXPECT_EQ(shop.ops("sys.session.pin_failed"), 5);

    // From the lockout's end on, the right PIN signs in and clears the row.
    shop.pc.clock->set(kStart + 60'000);
    auto after = shop.pin(kCashier, "9753");
    ASSERT_TRUE(after) << after.error().message();
    EXPECT_EQ(shop.failures(kCashier), std::nullopt);
}

TEST(SignIn, CountingStartsAgainAfterALockoutOrARightPin) {
    Shop shop;
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(shop.pin(kManager, "1111"));
    ASSERT_TRUE(shop.pin(kManager, "2468"));
    EXPECT_EQ(shop.pin(kManager, "1111").error(), wrong(4));

    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(shop.pin(kManager, "1111"));
    shop.pc.clock->advance(60'000);
    EXPECT_EQ(shop.pin(kManager, "1111").error(), wrong(4));
    // Another user's count is their own.
    EXPECT_EQ(shop.pin(kOwner, "1111").error(), wrong(4));
}

TEST(SignIn, OpensASessionAndRecordsTheSignIn) {
    Shop shop;
    shop.pc.clock->set(kStart + 5'000);
    auto record = shop.pin(kManager, "2468");
    ASSERT_TRUE(record) << record.error().message();
    EXPECT_EQ(record->user_id, kManager);
    EXPECT_EQ(record->role_id, perm::manager_role_id);
    EXPECT_EQ(record->started_at, static_cast<std::int64_t>(kStart + 5'000));
    EXPECT_FALSE(record->pin_must_change);

    auto rows = engine::testing::rows_of(
        shop.pc.connection,
        "SELECT hex(user_id), started_at, last_activity_at, state FROM sessions");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("1700000005000|1700000005000|active"), std::string::npos) << rows[0];

    auto payload = shop.pc.connection.query_value<std::vector<std::uint8_t>>(
        "SELECT payload FROM oplog WHERE kind = 'sys.session.signed_in'");
    ASSERT_TRUE(payload && *payload);
    auto signed_in = types::encoding::decode_payload_exact<records::SessionSignedIn>(**payload);
    ASSERT_TRUE(signed_in);
    EXPECT_EQ(*signed_in, (records::SessionSignedIn{kManager, shop.pc.engine->device_id(), "pin"}));
    // The projection stamped the user's latest sign-in with the operation's clock.
    EXPECT_EQ(count(shop.pc.connection,
                    "SELECT COUNT(*) FROM users u JOIN oplog o ON o.kind = "
                    "'sys.session.signed_in' AND u.last_sign_in_hlc = o.hlc"),
              1);

    auto second = shop.pin(kManager, "2468");
    ASSERT_TRUE(second);
    EXPECT_NE(second->session_id, record->session_id);
}

TEST(SignIn, PasswordsAndRefusals) {
    Shop shop;
    auto pw = [&](const types::Id& user, const std::string& secret) {
        return sign_in(*shop.pc.engine, shop.pc.connection, user, SignInMethod::Password,
                       SecretAttempt(secret));
    };
    auto manager = pw(kManager, "manager-pw");
    ASSERT_TRUE(manager) << manager.error().message();
    EXPECT_EQ(count(shop.pc.connection,
                    "SELECT COUNT(*) FROM oplog WHERE kind = 'sys.session.signed_in' AND "
                    "instr(payload, CAST('password' AS BLOB)) > 0"),
              1);
    // The PIN is not a password.
    EXPECT_EQ(pw(kManager, "2468").error(), wrong(4));

    // A role without password sign-in is refused before any check, and nothing is counted.
    const auto before = count(shop.pc.connection, "SELECT COUNT(*) FROM oplog");
    EXPECT_EQ(pw(kCashier, "9753").error(), CoreError::forbidden("shl.sign_in.password"));
    EXPECT_EQ(shop.failures(kCashier), std::nullopt);
    EXPECT_EQ(count(shop.pc.connection, "SELECT COUNT(*) FROM oplog"), before);

    // A user without a password fails the check like a wrong one.
    testing::add_user(shop.pc, {tid(14), perm::manager_role_id, "Nell", "8642"});
    EXPECT_EQ(pw(tid(14), "anything").error(), wrong(4));

    // Unknown and deactivated users.
    EXPECT_EQ(shop.pin(tid(99), "1357").error(), CoreError::not_found("active user"));
    ASSERT_TRUE(shop.pc.connection.execute("UPDATE users SET active = 0 WHERE id = ?1", kOwner));
    EXPECT_EQ(shop.pin(kOwner, "1357").error(), CoreError::not_found("active user"));
}

TEST(SignIn, SecretCheckedBeforeTheWriteIsRecheckedWhenTheHashChanged) {
    struct Case {
        const char* name;
        std::string checked_against;  // the hash the early check saw
        std::string stored;           // the hash in the row when the write runs
        std::string secret;
        bool signs_in;
    };
    const std::string old_hash = quick_hash("1111");
    const std::string new_hash = quick_hash("2222");
    const std::vector<Case> cases = {
        {"unchanged, right", new_hash, new_hash, "2222", true},
        {"unchanged, wrong", new_hash, new_hash, "1111", false},
        {"changed, matched only the old hash", old_hash, new_hash, "1111", false},
        {"changed, matches the new hash", old_hash, new_hash, "2222", true},
    };
    for (const Case& k : cases) {
        Shop shop;
        ASSERT_TRUE(shop.pc.connection.execute("UPDATE users SET pin_hash = ?2 WHERE id = ?1",
                                               kCashier, k.stored));
        auto attempt = SecretAttempt::checked(k.secret, k.checked_against);
        auto result =
            sign_in(*shop.pc.engine, shop.pc.connection, kCashier, SignInMethod::Pin, attempt);
        EXPECT_EQ(result.has_value(), k.signs_in) << k.name;
    }
}

TEST(SignIn, ThroughTheStoreTheHashIsCheckedBeforeTheWrite) {
    auto store = store::Store::open(std::nullopt);
    ASSERT_TRUE(store);
    auto clock = std::make_shared<types::FakeClock>(kStart);
    engine::Engine engine(testing::program_registry(), clock, engine::testing::test_key(3));
    auto ready =
        store
            ->write([&](store::Connection& c) -> std::expected<void, CoreError> {
                VILO_TRY(engine::migrate_engine(engine, c));
                auto draft = engine::make_draft(
                    adm_users::kUserCreatedKind,
                    testing::user_created({kCashier, perm::cashier_role_id, "Cara", "9753"}));
                if (!draft)
                    return std::unexpected(draft.error());
                std::vector<engine::OpDraft> drafts;
                drafts.push_back(std::move(*draft));
                VILO_TRY(engine::engine_write(
                    engine, c, std::nullopt,
                    [&](engine::WriteContext&) -> engine::CommandResult<std::monostate> {
                        return std::pair{std::monostate{}, std::move(drafts)};
                    }));
                return {};
            })
            .wait();
    ASSERT_TRUE(ready) << ready.error().message();

    EXPECT_EQ(sign_in(*store, engine, kCashier, SignInMethod::Pin, "1234").error(), wrong(4));
    auto record = sign_in(*store, engine, kCashier, SignInMethod::Pin, "9753");
    ASSERT_TRUE(record) << record.error().message();
    EXPECT_EQ(record->role_id, perm::cashier_role_id);
    EXPECT_EQ(sign_in(*store, engine, tid(99), SignInMethod::Pin, "9753").error(),
              CoreError::not_found("active user"));
    store->close();
}

TEST(Sessions, CloseLocksOrEndsAndRecordsTheReason) {
    Shop shop;
    auto record = shop.pin(kCashier, "9753");
    ASSERT_TRUE(record);
    auto state = [&] {
        return shop.pc.connection
            .query_value<std::string>("SELECT state FROM sessions WHERE id = ?1",
                                      record->session_id)
            .value()
            .value_or("");
    };
    ASSERT_TRUE(close_session(*shop.pc.engine, shop.pc.connection, record->session_id, kCashier,
                              SignOutReason::AutoLock, false));
    EXPECT_EQ(state(), "locked");
    ASSERT_TRUE(close_session(*shop.pc.engine, shop.pc.connection, record->session_id, kCashier,
                              SignOutReason::Exit, true));
    EXPECT_EQ(state(), "ended");
    auto reasons = engine::testing::rows_of(
        shop.pc.connection,
        "SELECT json_extract(details_json, '$.reason') FROM audit_log WHERE action = "
        "'sys.session.signed_out' ORDER BY seq");
    EXPECT_EQ(reasons, (std::vector<std::string>{"auto_lock", "exit"}));

    EXPECT_EQ(close_session(*shop.pc.engine, shop.pc.connection, tid(77), kCashier,
                            SignOutReason::Lock, true)
                  .error(),
              CoreError::not_found("session"));
    // A real session paired with a user who does not hold it: the sign-out would be recorded
    // under the wrong user, so nothing changes.
    auto other = shop.pin(kCashier, "9753");
    ASSERT_TRUE(other);
    EXPECT_EQ(close_session(*shop.pc.engine, shop.pc.connection, other->session_id, kOwner,
                            SignOutReason::Lock, false)
                  .error(),
              CoreError::not_found("session"));
    EXPECT_EQ(
        shop.pc.connection
            .query_value<std::string>("SELECT state FROM sessions WHERE id = ?1", other->session_id)
            .value()
            .value_or(""),
        "active");
    EXPECT_EQ(shop.ops("sys.session.signed_out"), 2);
}

TEST(Sessions, AutoLockMinutesByRoleAndSetting) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    add_user(shop.pc, {tid(21), perm::owner_role_id, "Otto", "1357", std::nullopt, 5});
    add_user(shop.pc, {tid(22), perm::manager_role_id, "Max", "1357", std::nullopt, 5});
    add_user(shop.pc, {tid(23), types::Id{42}, "Rolf", "1357"});  // a role that is missing

    struct Case {
        types::Id user;
        const char* setting_key;
        const char* setting_value;
        std::uint16_t minutes;
    };
    const std::vector<Case> cases = {
        {kOwner, nullptr, nullptr, 0},
        {tid(21), nullptr, nullptr, 5},
        {tid(21), "shl.autolock_minutes.owner", "9", 5},
        {kOwner, "shl.autolock_minutes.owner", "9", 9},
        {tid(22), nullptr, nullptr, 30},
        {tid(22), "shl.autolock_minutes.manager", "12", 12},
        {kCashier, nullptr, nullptr, 10},
        {kCashier, "shl.autolock_minutes.cashier", "0", 0},
        {tid(23), "shl.autolock_minutes.cashier", "3", 3},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(c.exec("DELETE FROM settings"));
        if (k.setting_key != nullptr) {
            ASSERT_TRUE(c.execute(
                "INSERT INTO settings(key, value_json, hlc) VALUES (?1, ?2, zeroblob(44))",
                k.setting_key, k.setting_value));
        }
        auto minutes = auto_lock_minutes(c, k.user);
        ASSERT_TRUE(minutes) << minutes.error().message();
        EXPECT_EQ(*minutes, k.minutes)
            << k.user.text() << " " << (k.setting_key ? k.setting_key : "");
    }
    EXPECT_EQ(auto_lock_minutes(c, tid(99)).error(), CoreError::not_found("user"));
    ASSERT_TRUE(
        c.execute("INSERT INTO settings(key, value_json, hlc) VALUES (?1, ?2, zeroblob(44))",
                  "shl.autolock_minutes.manager", "\"soon\""));
    EXPECT_TRUE(auto_lock_minutes(c, kManager).error().is<CoreError::Encoding>());
}

TEST(Sessions, AutoLockIsDueAfterTheIdleMinutes) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    auto session = shop.pin(kCashier, "9753");
    ASSERT_TRUE(session);
    const auto start = static_cast<std::int64_t>(kStart);
    ASSERT_TRUE(touch_session(c, session->session_id, start + 1'000));
    struct Case {
        std::int64_t now;
        bool due;
    };
    for (const Case& k : {Case{start, false}, Case{start + 1'000 + 599'999, false},
                          Case{start + 1'000 + 600'000, true}}) {
        EXPECT_EQ(auto_lock_due(c, session->session_id, kCashier, k.now).value(), k.due) << k.now;
    }
    // An owner without a time of their own never locks.
    auto owner = shop.pin(kOwner, "1357");
    ASSERT_TRUE(owner);
    EXPECT_FALSE(auto_lock_due(c, owner->session_id, kOwner, start + 86'400'000).value());
    EXPECT_EQ(auto_lock_due(c, tid(77), kCashier, start).error(), CoreError::not_found("session"));
}

TEST(SignInLists, TilesAndApprovers) {
    Shop shop;
    store::Connection& c = shop.pc.connection;
    add_user(shop.pc, {tid(24), types::Id{42}, "Adam", "1357"});  // a role that is missing
    add_user(shop.pc, {tid(25), perm::owner_role_id, "Zed", "1357"});
    ASSERT_TRUE(c.execute("UPDATE users SET active = 0 WHERE id = ?1", tid(25)));
    for (int i = 0; i < 5; ++i)
        ASSERT_FALSE(shop.pin(kCashier, "0000"));
    const auto now = static_cast<std::int64_t>(kStart);

    auto tiles = list_sign_in_users(c, now);
    ASSERT_TRUE(tiles) << tiles.error().message();
    std::vector<std::string> seen;
    for (const SignInTile& tile : *tiles) {
        seen.push_back(tile.display_name + "|" + tile.role_name + "|" +
                       (tile.locked ? "locked " + std::to_string(*tile.locked_until) : "open") +
                       "|" + (tile.password_allowed ? "password" : "pin"));
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "Adam||open|pin", "Cara|Cashier|locked " + std::to_string(now + 60'000) + "|pin",
                  "Mark|Manager|open|password", "Olive|Owner|open|password"}));
    auto later = list_sign_in_users(c, now + 60'000);
    ASSERT_TRUE(later);
    EXPECT_FALSE((*later)[1].locked);

    struct Case {
        const char* key;
        std::vector<std::string> names;
    };
    for (const Case& k : {Case{"pos.sale.void", {"Mark", "Olive"}},
                          Case{"adm.user.manage", {"Olive"}}, Case{"rep.sales.own_only", {"Cara"}},
                          Case{"pos.cash_move.max_amount", {"Cara", "Mark", "Olive"}},
                          Case{"pur.grn.max_value", {"Mark", "Olive"}}}) {
        auto approvers = list_approvers(c, k.key);
        ASSERT_TRUE(approvers) << k.key;
        std::vector<std::string> names;
        for (const auto& a : *approvers)
            names.push_back(a.display_name);
        EXPECT_EQ(names, k.names) << k.key;
    }
    EXPECT_EQ(list_approvers(c, "pos.sale.teleport").error(),
              CoreError::validation("unknown permission pos.sale.teleport"));
}

}  // namespace
}  // namespace vilo::core::session
