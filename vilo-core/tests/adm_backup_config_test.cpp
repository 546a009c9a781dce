// This PC's backup destinations and schedule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_backup/backup_config.h"

namespace vilo::core::adm_backup {
namespace {

using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::TestPc;
using engine::testing::tid;
using sys::testing::refusal;

BackupDestination folder(std::uint64_t id, std::string label) {
    return BackupDestination{tid(id),          DestinationKind::Folder,
                             std::move(label), "/srv/backup",
                             std::nullopt,     true,
                             std::nullopt,     std::nullopt};
}

TEST(BackupConfig, DestinationsAreListedByLabelThenId) {
    TestPc pc = make_shop_pc(1, 1000);
    auto& c = pc.connection;
    BackupDestination stick{tid(3), DestinationKind::Usb, "a",         "/media/stick", "VOL-1234",
                            false,  std::nullopt,         std::nullopt};
    ASSERT_TRUE(save_backup_destination(c, folder(5, "b")));
    ASSERT_TRUE(save_backup_destination(c, folder(4, "a")));
    ASSERT_TRUE(save_backup_destination(c, stick));
    EXPECT_EQ(list_backup_destinations(c).value(),
              (std::vector<BackupDestination>{stick, folder(4, "a"), folder(5, "b")}));

    // A plain insert: the same id again fails and the first row stays as it was.
    BackupDestination again = folder(5, "changed");
    EXPECT_TRUE(refusal(save_backup_destination(c, again)).is<CoreError::Sqlite>());
    EXPECT_EQ(list_backup_destinations(c).value().back(), folder(5, "b"));

    // NULL texts read as empty, a NULL flag as off.
    ASSERT_TRUE(c.execute("INSERT INTO backup_destinations (id, kind) VALUES (?1, 'synced_folder')",
                          tid(1)));
    EXPECT_EQ(list_backup_destinations(c).value().front(),
              (BackupDestination{tid(1), DestinationKind::SyncedFolder, "", "", std::nullopt, false,
                                 std::nullopt, std::nullopt}));
    ASSERT_TRUE(c.exec("PRAGMA ignore_check_constraints = 1"));
    ASSERT_TRUE(c.execute("UPDATE backup_destinations SET kind = 'ftp' WHERE id = ?1", tid(1)));
    EXPECT_EQ(refusal(list_backup_destinations(c)), CoreError::encoding("destination kind ftp"));
}

TEST(BackupConfig, RunOutcomesPerDestination) {
    TestPc pc = make_shop_pc(1, 1000);
    auto& c = pc.connection;
    ASSERT_TRUE(save_backup_destination(c, folder(1, "main")));
    const auto row = [&] { return list_backup_destinations(c).value().front(); };
    ASSERT_TRUE(record_backup_destination_result(c, tid(1), DestinationSucceeded{500}));
    ASSERT_TRUE(record_backup_destination_result(c, tid(1), DestinationFailed{"disk full"}));
    EXPECT_EQ(row().last_ok_at, 500);
    EXPECT_EQ(row().last_error, "disk full");
    ASSERT_TRUE(record_backup_destination_result(c, tid(1), DestinationSucceeded{900}));
    EXPECT_EQ(row().last_ok_at, 900);
    EXPECT_EQ(row().last_error, std::nullopt);
    ASSERT_TRUE(record_backup_destination_result(c, tid(9), DestinationFailed{"no such"}));
}

TEST(BackupConfig, ScheduleDefaultsAndChecks) {
    TestPc pc = make_shop_pc(1, 1000);
    auto& c = pc.connection;
    const BackupSchedule defaults{true, 3, 7, 4, 12, true, std::nullopt};
    EXPECT_EQ(load_backup_schedule(c).value(), defaults);

    struct Case {
        std::uint8_t every_hours, daily, weekly, monthly;
        std::optional<std::string> refused;
    };
    const Case cases[] = {
        {1, 1, 1, 1, std::nullopt},           {12, 60, 60, 60, std::nullopt},
        {0, 7, 4, 12, "adm-err-every-hours"}, {13, 7, 4, 12, "adm-err-every-hours"},
        {3, 0, 4, 12, "adm-err-keep"},        {3, 7, 61, 12, "adm-err-keep"},
        {3, 7, 4, 0, "adm-err-keep"},         {0, 0, 0, 0, "adm-err-every-hours"},
    };
    BackupSchedule stored = defaults;
    for (const Case& c2 : cases) {
        SCOPED_TRACE(::testing::Message() << int(c2.every_hours) << " " << int(c2.daily) << " "
                                          << int(c2.weekly) << " " << int(c2.monthly));
        const BackupSchedule schedule{false,      c2.every_hours, c2.daily, c2.weekly,
                                      c2.monthly, false,          1234};
        auto saved = save_backup_schedule(c, schedule);
        if (c2.refused) {
            EXPECT_EQ(refusal(saved), CoreError::validation(*c2.refused));
        } else {
            EXPECT_TRUE(saved);
            stored = schedule;
        }
        EXPECT_EQ(load_backup_schedule(c).value(), stored);
    }
}

}  // namespace
}  // namespace vilo::core::adm_backup
