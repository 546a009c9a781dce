// Changing one's own PIN: the current PIN is counted against the same lockout as sign-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adm_users_test_support.h"
#include "vilo-core/adm_users/user_record.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/session/sign_in.h"

namespace vilo::core::session {
namespace {

using adm_users::SecretText;
using engine::CoreError;
using engine::testing::rows_of;
using engine::testing::tid;

constexpr std::uint64_t kStart = 1'700'000'000'000;
const types::Id kCara = tid(201);

class ChangeOwnPin : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::add_user(pc_, {kCara, perm::cashier_role_id, "Cara", "9753"});
        ASSERT_TRUE(pc_.connection.execute("UPDATE users SET pin_must_change = 1"));
    }

    std::expected<void, CoreError> change(const char* current, const char* next) {
        return change_own_pin(*pc_.engine, pc_.connection, testing::as_actor(kCara),
                              SecretText(current), SecretText(next));
    }
    std::vector<std::string> kinds() {
        return rows_of(pc_.connection,
                       "SELECT kind FROM oplog WHERE kind != 'adm.user.created' ORDER BY rowid");
    }
    std::vector<std::string> attempts() {
        return rows_of(pc_.connection, "SELECT failures, locked_until FROM pin_attempts");
    }

    engine::testing::TestPc pc_ = testing::make_shop_pc(41, kStart);
};

TEST_F(ChangeOwnPin, WrongPinsCountAndLockLikeSignIn) {
    const CoreError wrong = CoreError::validation("current PIN is wrong");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(change("1111", "2580").error(), wrong) << i;
    }
    EXPECT_EQ(attempts(), (std::vector<std::string>{"4|NULL"}));
    // The fifth wrong PIN locks the user out for a minute, committed with its events.
    const std::int64_t until = static_cast<std::int64_t>(kStart) + kLockoutMs;
    EXPECT_EQ(change("1111", "2580").error(), CoreError(CoreError::LockedOut{until}));
    EXPECT_EQ(attempts(), (std::vector<std::string>{"0|" + std::to_string(until)}));
    // While locked even the right PIN is not checked, and nothing is counted.
    EXPECT_EQ(change("9753", "2580").error(), CoreError(CoreError::LockedOut{until}));
    std::vector<std::string> expected(5, "sys.session.pin_failed");
    expected.push_back("sys.session.locked_out");
    EXPECT_EQ(kinds(), expected);
    // Sign-in sees the same lockout.
    EXPECT_EQ(sign_in(*pc_.engine, pc_.connection, kCara, SignInMethod::Pin, SecretAttempt("9753"))
                  .error(),
              CoreError(CoreError::LockedOut{until}));

    pc_.clock->advance(kLockoutMs);
    // The right PIN clears the count even when the new PIN is refused.
    EXPECT_EQ(change("9753", "9753").error(),
              CoreError::validation("the new PIN must be different"));
    EXPECT_TRUE(attempts().empty());
    EXPECT_EQ(change("9753", "1234").error(),
              CoreError::validation("this PIN is too easy to guess"));
    EXPECT_EQ(change("9753", "12a4").error(), CoreError::validation("PIN must be 4 to 6 digits"));
    ASSERT_TRUE(change("9753", "2580"));
    expected.push_back("adm.user.pin_changed");
    EXPECT_EQ(kinds(), expected);
    const auto cara = adm_users::load_user(pc_.connection, kCara).value();
    EXPECT_FALSE(cara->pin_must_change);
    EXPECT_TRUE(adm_users::verify_secret(cara->pin_hash, "2580"));
}

TEST_F(ChangeOwnPin, ThroughTheStoreTheCheckIsMadeBeforeTheWrite) {
    auto opened = store::Store::open(std::nullopt);
    ASSERT_TRUE(opened);
    store::Store store = std::move(*opened);
    auto engine = std::make_shared<engine::Engine>(testing::program_registry(),
                                                   std::make_shared<types::FakeClock>(kStart),
                                                   engine::testing::test_key(42));
    const auto user = testing::user_created({kCara, perm::cashier_role_id, "Cara", "9753"});
    auto setup = store
                     .write([&](store::Connection& c) -> std::expected<void, CoreError> {
                         VILO_TRY(engine::migrate_engine(*engine, c));
                         VILO_TRY(engine::engine_write(
                             *engine, c, std::nullopt,
                             [&](engine::WriteContext&) -> engine::CommandResult<std::monostate> {
                                 engine::Drafts drafts;
                                 drafts.push_back(VILO_TRY(
                                     engine::make_draft(adm_users::kUserCreatedKind, user)));
                                 return std::pair{std::monostate{}, std::move(drafts)};
                             }));
                         return {};
                     })
                     .wait();
    ASSERT_TRUE(setup) << setup.error().message();
    const auto actor = testing::as_actor(kCara);
    EXPECT_EQ(change_own_pin(store, *engine, actor, SecretText("1111"), SecretText("2580")).error(),
              CoreError::validation("current PIN is wrong"));
    EXPECT_EQ(change_own_pin(store, *engine, actor, SecretText("9753"), SecretText("9753")).error(),
              CoreError::validation("the new PIN must be different"));
    ASSERT_TRUE(change_own_pin(store, *engine, actor, SecretText("9753"), SecretText("2580")));
    auto hash = store
                    .read([](store::Connection& c) {
                        return read_secret_hash(c, kCara, SignInMethod::Pin);
                    })
                    .wait();
    ASSERT_TRUE(hash && *hash);
    EXPECT_TRUE(adm_users::verify_secret(**hash, "2580"));
}

}  // namespace
}  // namespace vilo::core::session
