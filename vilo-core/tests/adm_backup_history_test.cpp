// The history of backups and restores: the rows kept, their keys, and the three queries.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/engine/rebuild.h"

namespace vilo::core::adm_backup {
namespace {

using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;
using sys::testing::refusal;

constexpr std::uint64_t kNow = 1'700'000'000'000;

records::BackupCompleted completed(TestPc& pc, std::uint64_t id, const std::string& label,
                                   bool verified) {
    return records::BackupCompleted{tid(id),
                                    pc.engine->device_id(),
                                    "folder",
                                    label,
                                    label + ".vbk",
                                    4096,
                                    {7},
                                    types::Hlc{kNow, 1, pc.engine->device_id()},
                                    verified,
                                    "1.0.0",
                                    3};
}

records::BackupFailed failed(TestPc& pc, const std::string& label) {
    return records::BackupFailed{pc.engine->device_id(), "usb", label, "io", "write failed"};
}

struct History {
    TestPc pc = make_shop_pc(1, kNow);

    History() { sys::testing::form_business(pc); }

    void done(std::uint64_t id, const std::string& label, bool verified = true) {
        pc.clock->advance(10);
        ASSERT_TRUE(record_backup_completed(*pc.engine, pc.connection, std::nullopt,
                                            completed(pc, id, label, verified)));
    }
    void fail(const std::string& label) {
        pc.clock->advance(10);
        ASSERT_TRUE(record_backup_failed(*pc.engine, pc.connection, tid(1), failed(pc, label)));
    }
    // "label:ok" of the open failure, or "-".
    std::string open_failure() {
        const auto found = latest_open_backup_failure(pc.connection, pc.engine->device_id());
        EXPECT_TRUE(found) << found.error().message();
        return found && *found ? (*found)->destination_label : "-";
    }
};

TEST(BackupHistory, AttemptsAreKeptOncePerOperation) {
    History h;
    h.done(1, "A");
    h.fail("A");
    h.fail("A");
    // Two failures of one destination are two rows: their operations' hashes differ.
    EXPECT_EQ(count(h.pc.connection, "SELECT COUNT(*) FROM backup_history WHERE ok = 0"), 2);
    const auto ops = sys::testing::ops_by(h.pc, h.pc);
    const oplog::Envelope& last_failure = ops.back();
    EXPECT_EQ(
        rows_of(h.pc.connection,
                "SELECT lower(hex(backup_id)) FROM backup_history WHERE hlc = (SELECT "
                "MAX(hlc) FROM backup_history)"),
        (std::vector<std::string>{types::hex_encode(std::span(last_failure.hash).first(16))}));
    // Applied again (a replay), a failure adds nothing.
    const BackupHistoryProjection projection;
    ASSERT_TRUE(sys::testing::apply_directly(h.pc, projection, last_failure));
    EXPECT_EQ(count(h.pc.connection, "SELECT COUNT(*) FROM backup_history"), 3);

    const auto entries = list_backup_history(h.pc.connection, 10).value();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].backup_id, std::nullopt);
    EXPECT_EQ(entries[0].device_code, "A");
    EXPECT_EQ(entries[0].error_code, "io");
    EXPECT_EQ(entries[0].file_name, std::nullopt);
    EXPECT_FALSE(entries[0].verified);
    EXPECT_EQ(entries[2].backup_id, tid(1));
    EXPECT_EQ(entries[2].file_name, "A.vbk");
    EXPECT_EQ(entries[2].size_bytes, 4096);
    EXPECT_TRUE(entries[2].verified);
    EXPECT_TRUE(list_backup_history(h.pc.connection, 0).value().empty());
    EXPECT_EQ(list_backup_history(h.pc.connection, UINT64_MAX).value().size(), 3u);

    // A rebuild gives the same rows, failures under the same keys.
    const auto before = rows_of(h.pc.connection, "SELECT * FROM backup_history ORDER BY 1");
    ASSERT_TRUE(engine::rebuild_projections(*h.pc.engine, h.pc.connection));
    EXPECT_EQ(rows_of(h.pc.connection, "SELECT * FROM backup_history ORDER BY 1"), before);
}

TEST(BackupHistory, TwoCompletionsNamingOneBackupKeepTheEarlierInAnyOrder) {
    TestPc pc = make_shop_pc(1, kNow);
    const BackupHistoryProjection projection;
    const types::DeviceId device = pc.engine->device_id();
    auto first = completed(pc, 5, "early", true);
    auto second = completed(pc, 5, "late", false);
    const auto early =
        sys::testing::envelope_of(kBackupCompletedOpKind, first, types::Hlc{kNow + 1, 0, device});
    const auto late =
        sys::testing::envelope_of(kBackupCompletedOpKind, second, types::Hlc{kNow + 2, 0, device});
    for (const auto& order : {std::vector{early, late}, std::vector{late, early}}) {
        ASSERT_TRUE(pc.connection.exec("DELETE FROM backup_history"));
        for (const auto& op : order)
            ASSERT_TRUE(sys::testing::apply_directly(pc, projection, op));
        EXPECT_EQ(rows_of(pc.connection, "SELECT destination_label, verified FROM backup_history"),
                  (std::vector<std::string>{"early|1"}));
    }
}

TEST(BackupHistory, TheStillFailingDestinationAndTheLatestVerifiedBackup) {
    History h;
    EXPECT_EQ(h.open_failure(), "-");
    EXPECT_EQ(latest_verified_backup(h.pc.connection).value(), std::nullopt);
    h.fail("A");
    EXPECT_EQ(h.open_failure(), "A");
    h.done(1, "A");
    EXPECT_EQ(h.open_failure(), "-");
    h.fail("A");
    EXPECT_EQ(h.open_failure(), "A");
    h.fail("B");
    h.done(2, "A");
    EXPECT_EQ(h.open_failure(), "B");
    // Another PC's failures are not this PC's.
    EXPECT_EQ(latest_open_backup_failure(h.pc.connection, types::DeviceId{}).value(), std::nullopt);

    h.done(3, "C", false);
    const auto verified = latest_verified_backup(h.pc.connection).value();
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->backup_id, tid(2));
}

TEST(BackupHistory, RowsOfAnUnknownPcAndPayloadsThatDoNotRead) {
    TestPc pc = make_shop_pc(1, kNow);
    const BackupHistoryProjection projection;
    const types::Hlc hlc{kNow, 0, pc.engine->device_id()};
    records::BackupFailed elsewhere{types::DeviceId{}, "folder", "X", "full", "disk full"};
    ASSERT_TRUE(sys::testing::apply_directly(
        pc, projection, sys::testing::envelope_of(kBackupFailedOpKind, elsewhere, hlc)));
    const auto entries = list_backup_history(pc.connection, 5).value();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].device_id, types::DeviceId{});
    EXPECT_EQ(entries[0].device_code, std::nullopt);

    for (const engine::OpKind* kind : {&kBackupCompletedOpKind, &kBackupFailedOpKind}) {
        SCOPED_TRACE(kind->kind);
        auto op = sys::testing::envelope_of(*kind, elsewhere, hlc);
        op.schema_ver = 0;
        const CoreError v0 = CoreError::encoding(std::string(kind->kind) + ": no reader for v0");
        EXPECT_EQ(refusal(sys::testing::apply_directly(pc, projection, op)), v0);
        EXPECT_EQ(refusal(engine::testing::program_registry().describe_payload(kind->kind, 0,
                                                                               op.payload)),
                  v0);
    }
}

TEST(BackupHistory, RestoresAreRecordedInTheLogsOnly) {
    History h;
    ASSERT_TRUE(record_restore_refused(*h.pc.engine, h.pc.connection, tid(1), "owner-password"));
    const records::RestorePerformed restore{tid(7), types::Hlc{kNow, 0, types::DeviceId{}},
                                            std::nullopt, h.pc.engine->device_id(), "recover"};
    ASSERT_TRUE(record_restore_performed(*h.pc.engine, h.pc.connection, tid(1), restore));
    EXPECT_EQ(count(h.pc.connection, "SELECT COUNT(*) FROM backup_history"), 0);
    const std::string self = h.pc.engine->device_id().text();
    EXPECT_EQ(
        rows_of(h.pc.connection,
                "SELECT action, entity, details_json FROM audit_log WHERE action LIKE "
                "'adm.restore.%' ORDER BY seq"),
        (std::vector<std::string>{
            "adm.restore.refused|device:" + self + "|{\"device_id\":\"" + self +
                "\",\"reason\":\"owner-password\"}",
            "adm.restore.performed|backup:" + tid(7).text() + "|{\"backup_id\":\"" + tid(7).text() +
                "\",\"snapshot_hlc\":{\"wall_ms\":1700000000000,\"counter\":0,"
                "\"device\":\"" +
                std::string(64, '0') + "\"},\"old_device_id\":null,\"new_device_id\":\"" + self +
                "\",\"mode\":\"recover\"}"}));
}

}  // namespace
}  // namespace vilo::core::adm_backup
