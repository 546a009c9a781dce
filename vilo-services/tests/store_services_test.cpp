// Services over the store: settings readers, setup and PIN checks, the wipe, backup age, the
// status calls, the clock tasks and the row readers.

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include <fmt/format.h>

#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/local_settings.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/records/user_created.h"
#include "vilo-crypto/argon2id.h"
#include "vilo-services/lib/clock_tasks.h"
#include "vilo-services/lib/query_rows.h"
#include "vilo-services/lib/status_calls.h"
#include "vilo-services/lib/tasks.h"
#include "vilo-services/sessions/pin_change.h"
#include "vilo-services/setup/database_wipe.h"
#include "vilo-services/setup/setup_checks.h"
#include "vilo-services/tests/services_test_support.h"

namespace vilo::services {
namespace {

namespace fs = std::filesystem;
using core::engine::CoreError;
using testing::exec;
using testing::run;

template <class F>
auto on_writer(const Svc& svc, F job) {
    return svc.store.write(std::move(job)).wait();
}

TEST(SettingsReaders, DecodeStrictlyAndNeverFallBack) {
    auto t = testing::make_services(1000);
    exec(t->svc, "INSERT INTO local_settings(key, value_json) VALUES ('only.local', '1')");
    const auto read = [&](const std::string& stored, auto wanted) {
        using T = decltype(wanted);
        exec(t->svc,
             "INSERT INTO settings(key, value_json, hlc) VALUES ('k', '" + stored +
                 "', x'00') ON CONFLICT(key) DO UPDATE SET value_json = excluded.value_json");
        return on_writer(t->svc, [](store::Connection& c) {
            return core::adm_settings::read_setting_json<T>(c, "k");
        });
    };
    EXPECT_EQ(read("\"file\"", std::string()).value(), "file");
    EXPECT_EQ(read("true ", bool()).value(), true);
    EXPECT_EQ(read("-5", std::int64_t()).value(), -5);
    EXPECT_EQ(read("9223372036854775808", std::uint64_t()).value(), 9223372036854775808ull);
    const struct {
        std::string stored;
        int type;  // 0 text, 1 bool, 2 signed, 3 unsigned
    } refused[] = {{"file", 0}, {"true x", 1}, {"null", 0},
                   {"null", 1}, {"null", 2},   {"2.0", 2},
                   {"1e3", 2},  {"-5", 3},     {"9223372036854775808", 2}};
    for (const auto& c : refused) {
        const auto failed = [&]() -> std::optional<CoreError> {
            switch (c.type) {
                case 0: {
                    auto r = read(c.stored, std::string());
                    return r ? std::nullopt : std::optional(r.error());
                }
                case 1: {
                    auto r = read(c.stored, bool());
                    return r ? std::nullopt : std::optional(r.error());
                }
                case 2: {
                    auto r = read(c.stored, std::int64_t());
                    return r ? std::nullopt : std::optional(r.error());
                }
                default: {
                    auto r = read(c.stored, std::uint64_t());
                    return r ? std::nullopt : std::optional(r.error());
                }
            }
        }();
        ASSERT_TRUE(failed) << c.stored << " as " << c.type;
        EXPECT_EQ(failed->kind(), CoreError::Kind::Encoding) << c.stored;
    }
    // Each key lives in one table only.
    auto missing = on_writer(t->svc, [](store::Connection& c) {
        return core::adm_settings::read_setting_json<std::int64_t>(c, "only.local");
    });
    EXPECT_EQ(missing.value(), std::nullopt);
    auto local_missing = on_writer(t->svc, [](store::Connection& c) {
        return core::engine::read_local_setting<std::string>(c, "k");
    });
    EXPECT_EQ(local_missing.value(), std::nullopt);

    // Written compactly: a text in quotes, an integer as its digits.
    auto written =
        on_writer(t->svc, [](store::Connection& c) -> std::expected<std::string, CoreError> {
            VILO_TRY(
                core::engine::write_local_setting<std::string>(c, "update.source.1.0.1", "online"));
            VILO_TRY(core::engine::write_local_setting<std::uint64_t>(c, "time.heartbeat",
                                                                      1700000000000));
            return VILO_TRY(
                       c.query_value<std::string>(
                           "SELECT group_concat(value_json, ' ') FROM (SELECT value_json FROM "
                           "local_settings WHERE key IN ('update.source.1.0.1', 'time.heartbeat') "
                           "ORDER BY key)"))
                .value_or("");
        });
    EXPECT_EQ(written.value(), "1700000000000 \"online\"");
}

TEST(SetupChecks, StopAtTheFirstFaultyField) {
    setup::SetupInput good;
    good.device_name = "Till 1";
    good.business_name = "Shop";
    good.country = " lk ";
    good.currency = "usd";
    good.time_zone = "Asia/Colombo";
    good.owner_name = "Owner";
    good.username = "owner";
    good.pin = "1357";
    good.pin_confirm = "1357";
    good.password = "ääääääääää";  // ten two-byte characters
    good.password_confirm = good.password;
    good.backup_password = "another-password";
    good.backup_password_confirm = good.backup_password;
    ASSERT_TRUE(setup::validate_business_step(good));
    ASSERT_TRUE(setup::validate_owner_step(good));
    ASSERT_TRUE(setup::validate_backup_step(good, false));

    using Edit = std::function<void(setup::SetupInput&)>;
    const struct {
        Edit edit;
        std::string field;
        std::string msg_id;
    } cases[] = {
        {[](auto& s) { s.business_name = "   "; }, "business_name", "err-required"},
        {[](auto& s) { s.device_name = "\u3000\u00a0"; }, "device_name", "err-required"},
        {[](auto& s) { s.country = "L1"; }, "country", "err-required"},
        {[](auto& s) { s.country = "LKA"; }, "country", "err-required"},
        {[](auto& s) { s.currency = "US"; }, "currency", "err-required"},
        {[](auto& s) { s.time_zone = " Asia/Colombo"; }, "time_zone", "err-required"},
        {[](auto& s) { s.time_zone = "asia/colombo"; }, "time_zone", "err-required"},
        {[](auto& s) {
             s.tax_registered = true;
             s.tax_number = "  ";
         },
         "tax_number", "err-required"},
        {[](auto& s) { s.fy_start_month = 0; }, "fy_start_month", "err-required"},
        {[](auto& s) { s.fy_start_month = 13; }, "fy_start_month", "err-required"},
        {[](auto& s) { s.pin = "123"; }, "pin", "err-pin-format"},
        {[](auto& s) { s.pin = "1234567"; }, "pin", "err-pin-format"},
        {[](auto& s) { s.pin = "12a4"; }, "pin", "err-pin-format"},
        {[](auto& s) { s.pin = "１２３４"; }, "pin", "err-pin-format"},
        {[](auto& s) { s.pin = "1111"; }, "pin", "err-pin-easy"},
        {[](auto& s) { s.pin = "0123"; }, "pin", "err-pin-easy"},
        {[](auto& s) { s.pin = "6789"; }, "pin", "err-pin-easy"},
        {[](auto& s) { s.pin = "987654"; }, "pin", "err-pin-easy"},
        {[](auto& s) { s.pin_confirm = "1358"; }, "pin_confirm", "err-mismatch"},
        {[](auto& s) {
             s.password = "ääääää";
             s.password_confirm = s.password;
         },
         "password", "wiz-password-hint"},
        {[](auto& s) {
             s.password = "123456789";
             s.password_confirm = s.password;
         },
         "password", "wiz-password-hint"},
        {[](auto& s) { s.password_confirm = "x"; }, "password_confirm", "err-mismatch"},
        {[](auto& s) { s.backup_password = "short"; }, "backup_password", "wiz-password-hint"},
        {[](auto& s) {
             s.backup_password = s.password;
             s.backup_password_confirm = "x";
         },
         "backup_password", "err-backup-same"},
        {[](auto& s) { s.backup_password_confirm = "x"; }, "backup_password_confirm",
         "err-mismatch"},
    };
    for (const auto& c : cases) {
        setup::SetupInput in = good;
        c.edit(in);
        auto result = setup::validate_business_step(in);
        if (result)
            result = setup::validate_owner_step(in);
        if (result)
            result = setup::validate_backup_step(in, false);
        ASSERT_FALSE(result) << c.field;
        EXPECT_EQ(result.error(), ServiceError::input(c.field, c.msg_id)) << result.error().debug();
    }
    for (const char* pin : {"2468", "8901", "2109", "7890"}) {
        setup::SetupInput in = good;
        in.pin = in.pin_confirm = pin;
        EXPECT_TRUE(setup::validate_owner_step(in)) << pin;
    }
    setup::SetupInput untaxed = good;
    untaxed.tax_number.reset();
    EXPECT_TRUE(setup::validate_business_step(untaxed));
}

TEST(SetupChecks, TheFolderTestWritesNothingLastingAndFollowsNoLink) {
    test_tools::TempDir tmp;
    const fs::path fresh = tmp.path() / "new" / "backups";
    ASSERT_TRUE(setup::validate_backup_folder(fresh.string()));
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_FALSE(fs::exists(fresh / "vilo-write-test.tmp"));
    std::ofstream(tmp.path() / "file") << "x";
    const auto refused = ServiceError::input("backup_folder", "err-folder");
    EXPECT_EQ(setup::validate_backup_folder((tmp.path() / "file").string()).error(), refused);
    // A link planted under the test file's name is never followed.
    fs::create_directories(tmp.path() / "linked");
    fs::create_symlink(tmp.path() / "target", tmp.path() / "linked" / "vilo-write-test.tmp");
    EXPECT_EQ(setup::validate_backup_folder((tmp.path() / "linked").string()).error(), refused);
    EXPECT_FALSE(fs::exists(tmp.path() / "target"));
}

class CountingSync final : public SyncProvider {
  public:
    void notify_local_change() override { ++notices; }
    int notices = 0;
};

// A cashier whose PIN is `pin`, made through the users core's own operation.
void add_cashier(const Svc& svc, const types::Id& id, const std::string& pin) {
    auto add = [engine = svc.engine, id,
                pin](store::Connection& c) -> std::expected<void, CoreError> {
        // Cheap hashing costs: the test checks the flow, not the hash's strength.
        const std::string hash =
            crypto::argon2id_hash_encoded(pin, crypto::Argon2Params{8, 1, 1}).value();
        const core::records::UserCreated created{
            id,   "cara",       "Cara", "C",  core::perm::cashier_role_id,
            hash, std::nullopt, false,  "en", std::nullopt};
        std::vector<core::engine::OpDraft> drafts;
        drafts.push_back(
            VILO_TRY(core::engine::make_draft(core::adm_users::kUserCreatedKind, created)));
        VILO_TRY(core::engine::engine_write(
            *engine, c, std::nullopt,
            [&](core::engine::WriteContext&) -> core::engine::CommandResult<std::monostate> {
                return std::pair{std::monostate{}, std::move(drafts)};
            }));
        return {};
    };
    ASSERT_TRUE(svc.store.write(add).wait());
}

TEST(PinChange, ChecksInputBeforeAnyStoreCallAndReturnsTheCoresErrorsUnchanged) {
    auto t = testing::make_services(1'700'000'000'000);
    auto sync = std::make_shared<CountingSync>();
    t->svc.sync = sync;
    const types::Id cara(201);
    add_cashier(t->svc, cara, "1357");
    const core::perm::Actor actor{cara, std::nullopt};
    const auto failures = [&] {
        auto count = [](store::Connection& c) -> std::expected<std::int64_t, CoreError> {
            return VILO_TRY(c.query_value<std::int64_t>(
                                "SELECT COALESCE(SUM(failures), 0) FROM pin_attempts"))
                .value_or(0);
        };
        return t->svc.store.read(count).wait().value();
    };
    // Refused input never reaches the core, even with a wrong current PIN: nothing is counted.
    EXPECT_EQ(run(sessions::check_pin_change(t->svc, actor, "0000", "12a4", "12a4")).error(),
              ServiceError::input("pin", "err-pin-format"));
    EXPECT_EQ(run(sessions::check_pin_change(t->svc, actor, "0000", "2468", "2469")).error(),
              ServiceError::input("pin_confirm", "err-mismatch"));
    EXPECT_EQ(failures(), 0);
    // The core's refusals come back as its own texts, and a wrong PIN counts as at sign-in.
    EXPECT_EQ(run(sessions::check_pin_change(t->svc, actor, "0000", "2468", "2468")).error(),
              ServiceError(CoreError::validation("current PIN is wrong")));
    EXPECT_EQ(failures(), 1);
    EXPECT_EQ(run(sessions::check_pin_change(t->svc, actor, "1357", "1234", "1234")).error(),
              ServiceError(CoreError::validation("this PIN is too easy to guess")));
    EXPECT_EQ(sync->notices, 0);
    EXPECT_TRUE(run(sessions::check_pin_change(t->svc, actor, "1357", "2468", "2468")));
    EXPECT_EQ(sync->notices, 1);
    // The new PIN is the one now asked for.
    EXPECT_EQ(run(sessions::check_pin_change(t->svc, actor, "1357", "9753", "9753")).error(),
              ServiceError(CoreError::validation("current PIN is wrong")));
    EXPECT_TRUE(run(sessions::check_pin_change(t->svc, actor, "2468", "9753", "9753")));
    EXPECT_EQ(sync->notices, 2);
}

TEST(DatabaseWipe, DropsEverythingOrNothingAndForeignKeysStayOn) {
    auto t = testing::make_services(1000);
    exec(t->svc,
         "CREATE TABLE \"we\"\"ird\" (id INTEGER PRIMARY KEY);"
         "CREATE TABLE child (p INTEGER REFERENCES \"we\"\"ird\"(id));"
         "CREATE VIEW v AS SELECT * FROM child;"
         "CREATE VIRTUAL TABLE fts USING fts5(x);");
    const auto fk_on = [&] {
        return on_writer(
                   t->svc,
                   [](store::Connection& c) -> std::expected<bool, CoreError> {
                       return VILO_TRY(c.query_value<bool>("PRAGMA foreign_keys")).value_or(false);
                   })
            .value();
    };
    const auto count_objects = [&] {
        return on_writer(t->svc,
                         [](store::Connection& c) -> std::expected<std::int64_t, CoreError> {
                             return VILO_TRY(c.query_value<std::int64_t>(
                                                 "SELECT COUNT(*) FROM sqlite_master WHERE type IN "
                                                 "('table','view') AND name NOT LIKE 'sqlite_%'"))
                                 .value_or(-1);
                         })
            .value();
    };
    // A failing drop (the connection refuses writes) leaves every table and view.
    exec(t->svc, "PRAGMA query_only = 1");
    const auto before = count_objects();
    auto failed = on_writer(t->svc, [](store::Connection& c) -> std::expected<void, ServiceError> {
        return setup::wipe_database(c);
    });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind(), ServiceError::Kind::Core);
    EXPECT_EQ(count_objects(), before);
    EXPECT_TRUE(fk_on());
    exec(t->svc, "PRAGMA query_only = 0");
    ASSERT_TRUE(on_writer(t->svc, [](store::Connection& c) -> std::expected<void, ServiceError> {
        return setup::wipe_database(c);
    }));
    EXPECT_EQ(count_objects(), 0);
    EXPECT_TRUE(fk_on());
    // An empty database wipes too.
    ASSERT_TRUE(on_writer(t->svc, [](store::Connection& c) -> std::expected<void, ServiceError> {
        return setup::wipe_database(c);
    }));
    EXPECT_EQ(setup::quote_identifier("a\"b"), "\"a\"\"b\"");
}

std::string hlc_hex(std::uint64_t wall_ms) {
    types::Hlc hlc;
    hlc.wall_ms = wall_ms;
    std::string out;
    for (std::uint8_t b : types::encode_hlc(hlc)) {
        out += fmt::format("{:02x}", b);
    }
    return out;
}

TEST(BackupAge, CountsWholeDaysAgainstTheSetting) {
    auto t = testing::make_services(1000);
    const std::uint64_t hour = 3'600'000;
    const std::uint64_t now = 1000 * hour;
    const auto age = [&](std::optional<std::string> setting) {
        exec(t->svc, "DELETE FROM settings WHERE key = 'shl.backup_warn_days'");
        if (setting) {
            exec(t->svc,
                 "INSERT INTO settings VALUES ('shl.backup_warn_days', '" + *setting + "', x'00')");
        }
        return on_writer(t->svc, [now](store::Connection& c) { return backup_age(c, now); });
    };
    EXPECT_EQ(age(std::nullopt).value(), BackupAge{});
    const auto backup = [&](std::uint64_t at, int ok, int verified) {
        exec(t->svc,
             fmt::format("DELETE FROM backup_history; INSERT INTO backup_history(backup_id, "
                         "device_id, ok, verified, hlc) VALUES (x'{}', x'{}', {}, {}, x'{}')",
                         test_tools::repeat("01", 16), test_tools::repeat("02", 32), ok, verified,
                         hlc_hex(at)));
    };
    backup(now - 47 * hour, 1, 0);
    EXPECT_EQ(age(std::nullopt).value().status, BackupAge::Never);
    const struct {
        std::uint64_t at;
        std::optional<std::string> setting;
        std::uint32_t status;
        std::uint32_t days;
    } cases[] = {
        {now - 47 * hour, std::nullopt, BackupAge::Ok, 1},
        {now - 48 * hour, std::nullopt, BackupAge::Stale, 2},
        {now - 7 * 24 * hour, "7", BackupAge::Stale, 7},
        {now - 7 * 24 * hour + 1, "7", BackupAge::Ok, 6},
        {now + hour, std::nullopt, BackupAge::Ok, 0},
        {now + hour, "0", BackupAge::Stale, 0},
        {now - 30 * 24 * hour, "-1", BackupAge::Ok, 30},
    };
    for (const auto& c : cases) {
        backup(c.at, 1, 1);
        const auto got = age(c.setting).value();
        EXPECT_EQ(got, (BackupAge{c.status, c.days, c.at})) << c.days;
    }
    for (const char* bad : {"\"7\"", "2.5"}) {
        auto failed = age(bad);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().get_if<ServiceError::Core>()->error.kind(),
                  CoreError::Kind::Encoding);
    }
}

TEST(StatusCalls, DraftsAndSetupStatus) {
    auto t = testing::make_services(1000);
    types::Id::Bytes raw{};
    raw[15] = 1;
    const types::Id user = types::Id::from_bytes(raw);
    EXPECT_TRUE(run(load_user_drafts(t->svc, user)).value().empty());
    exec(t->svc, "INSERT INTO drafts VALUES (x'" + std::string(30, '0') +
                     "01', 'sales', 'q1', 'quote', '{}', 5),"
                     "(x'" +
                     std::string(30, '0') +
                     "01', 'pos', 'b', 'bill', '{}', 9),"
                     "(x'" +
                     std::string(30, '0') + "02', 'pos', 'c', 'bill', '{}', 7)");
    const auto drafts = run(load_user_drafts(t->svc, user)).value();
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0], (core::local::DraftSummary{"pos", "b", "bill", 9}));
    EXPECT_EQ(drafts[1].draft_key, "q1");

    EXPECT_EQ(run(load_setup_status(t->svc)).value(), std::nullopt);  // no business yet
    exec(t->svc, testing::kBusinessRow);
    EXPECT_EQ(run(load_setup_status(t->svc)).value(), std::nullopt);  // interrupted setup
    exec(t->svc, "DELETE FROM shell_state");
    auto no_row = run(load_setup_status(t->svc));
    ASSERT_FALSE(no_row);
    EXPECT_EQ(no_row.error().get_if<ServiceError::Core>()->error.kind(), CoreError::Kind::Sqlite);
    exec(t->svc,
         "INSERT INTO shell_state(id, setup_completed_at) VALUES (1, 5); "
         "UPDATE company SET name = 'Shop'");
    const auto status = run(load_setup_status(t->svc)).value();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->name, "Shop");
}

TEST(ClockTasks, MirrorParsing) {
    const struct {
        std::string_view text;
        std::uint64_t value;
    } cases[] = {{"1700000000000", 1700000000000},
                 {"+7", 7},
                 {"-5", 0},
                 {"abc", 0},
                 {"", 0},
                 {"+", 0},
                 {"-", 0},
                 {" 5", 0},
                 {"123456789012345678901", 0},
                 {"18446744073709551615", UINT64_MAX},
                 {"18446744073709551616", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(parse_last_seen_wall(c.text), c.value) << c.text;
    }
}

TEST(ClockTasks, StartRaisesTheHeartbeatAndMirrorsOnlyAFineClock) {
    const std::uint64_t now = 1'700'000'000'000;
    auto t = testing::make_services(now);
    const auto heartbeat = [&] {
        return on_writer(t->svc,
                         [](store::Connection& c) {
                             return core::engine::read_local_setting<std::uint64_t>(
                                 c, "time.heartbeat");
                         })
            .value();
    };
    // No mirror, no heartbeat: the guard finds the clock fine, both move to now.
    EXPECT_EQ(run(check_clock_at_start(t->svc)).value(), std::nullopt);
    EXPECT_EQ(heartbeat(), now);
    EXPECT_EQ(t->secrets->entries["last_seen_wall"], std::to_string(now));

    // A mirror far ahead (a restored database): the clock counts as set back; no mirror write.
    t->secrets->entries["last_seen_wall"] = std::to_string(now + 3'600'000);
    const int sets = t->secrets->sets;
    const auto behind = run(check_clock_at_start(t->svc)).value();
    ASSERT_TRUE(behind);
    EXPECT_EQ(*behind, 3'600'000u);
    EXPECT_EQ(t->secrets->sets, sets);
    // Once the clock has caught up, the minute check moves the mirror.
    t->clock->set(now + 3'700'000);
    EXPECT_EQ(run(check_clock(t->svc)).value(), std::nullopt);
    EXPECT_EQ(t->secrets->entries["last_seen_wall"], std::to_string(now + 3'700'000));
    // A store that refuses writes: the check still answers fine.
    t->secrets->fail_set = secrets::SecretError{secrets::SecretError::Kind::Secret, "locked"};
    t->clock->set(now + 3'800'000);
    EXPECT_EQ(run(check_clock(t->svc)).value(), std::nullopt);
}

TEST(QueryRows, ReadWholeListsOrNone) {
    auto t = testing::make_services(1000);
    const std::string a = "x'" + std::string(30, '0') + "0a'";
    const std::string b = "x'" + std::string(30, '0') + "0b'";
    const std::string c = "x'" + std::string(30, '0') + "0c'";
    exec(t->svc, "INSERT INTO categories(id, parent_id, code, name, active) VALUES (" + a +
                     ", NULL, 'A', 'Alpha', 1), (" + b + ", " + a + ", 'B', 'beta', 1), (" + c +
                     ", NULL, 'C', 'gone', 0)");
    const auto read = [&](auto reader) {
        return on_writer(t->svc, [reader](store::Connection& c) { return reader(c); });
    };
    const auto cats = read([](store::Connection& c) { return list_active_categories(c); }).value();
    ASSERT_EQ(cats.size(), 2u);
    EXPECT_EQ(cats[0].name, "Alpha");
    EXPECT_EQ(cats[1].parent_id, cats[0].id);
    // A parent id of the wrong length (written past the foreign key) fails the whole list.
    exec(t->svc,
         "PRAGMA foreign_keys = OFF; UPDATE categories SET parent_id = "
         "x'0102030405060708', active = 1 WHERE id = " +
             c + "; PRAGMA foreign_keys = ON");
    auto bad = read([](store::Connection& c) { return list_active_categories(c); });
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind(), CoreError::Kind::Sqlite);
    EXPECT_EQ(bad.error().message(), "invalid id: 8 bytes");
    EXPECT_TRUE(read([](store::Connection& c) { return list_active_brands(c); }).value().empty());
    exec(t->svc, "INSERT INTO brands(id, name, active) VALUES (" + a + ", x'41', 1)");  // no text
    EXPECT_EQ(read([](store::Connection& c) { return list_active_brands(c); }).error().kind(),
              CoreError::Kind::Sqlite);
    const auto tables =
        read([](store::Connection& c) { return diagnostics_table_names(c); }).value();
    EXPECT_TRUE(std::is_sorted(tables.begin(), tables.end()));
    EXPECT_NE(std::find(tables.begin(), tables.end(), "categories"), tables.end());
    EXPECT_TRUE(
        read([](store::Connection& c) { return operations_per_device(c); }).value().empty());
    EXPECT_EQ(read([](store::Connection& c) { return integrity_rows(c); }).value(),
              std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace vilo::services
