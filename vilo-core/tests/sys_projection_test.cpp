// The business and device events as applied: the earliest admission, the earliest cut-off,
// "retired" over "revoked", the latest revocation's reason, waiting for the admission, and a
// revocation that takes back what the revoked PC did after its cut-off.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/sys/sys_events.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::sys {
namespace {

using core::testing::make_shop_pc;
using engine::CoreError;
using engine::ProjectionOutcome;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;
using testing::apply_directly;
using testing::envelope_of;
using testing::form_business;
using testing::send_own_ops;

constexpr std::uint64_t kNow = 1'700'000'000'000;
const types::DeviceId kPc = test_tools::device_of(0x50);
const types::DeviceId kAuthor = test_tools::device_of(0x0A);

types::Hlc at(std::uint64_t wall_ms) {
    return types::Hlc{wall_ms, 0, kAuthor};
}

oplog::Envelope admitted(std::uint64_t wall_ms, const std::string& code, const std::string& name,
                         std::optional<types::Id> by) {
    return envelope_of(kDeviceAdmittedOpKind, records::DeviceAdmitted{kPc, code, name, by, {}},
                       at(wall_ms));
}

oplog::Envelope revoked(std::uint64_t wall_ms, std::uint64_t cutoff, const std::string& reason) {
    return envelope_of(
        kDeviceRevokedOpKind,
        records::DeviceRevoked{kPc, reason, types::Hlc{cutoff, 0, types::DeviceId{}}, {}},
        at(wall_ms));
}

oplog::Envelope retired(std::uint64_t wall_ms, std::uint64_t cutoff) {
    return envelope_of(kDeviceRetiredOpKind,
                       records::DeviceRetired{kPc, types::Hlc{cutoff, 0, types::DeviceId{}}, {}},
                       at(wall_ms));
}

std::vector<std::string> device_row(TestPc& pc) {
    return rows_of(pc.connection,
                   "SELECT code, name, status, hex(substr(admitted_hlc, 1, 8)), hex(admitted_by), "
                   "hex(substr(revoked_hlc, 1, 8)), revoke_reason, wipe_requested FROM devices",
                   {.null_text = "-"});
}

// The wall part of a stored clock as SQL's hex() shows it.
std::string wall_hex(std::uint64_t wall_ms) {
    return fmt::format("{:016X}", wall_ms);
}

TEST(SysProjection, TheBusinessRowIsWrittenOnce) {
    TestPc pc = make_shop_pc(1, kNow);
    const SysProjection projection;
    const records::BusinessCreated first{tid(1), {1}, kAuthor, 100};
    const records::BusinessCreated second{tid(2), {2}, kPc, 200};
    for (const auto& created : {first, second, first}) {
        EXPECT_EQ(
            apply_directly(pc, projection, envelope_of(kBusinessCreatedOpKind, created, at(kNow)))
                .value(),
            ProjectionOutcome::applied());
    }
    EXPECT_EQ(rows_of(pc.connection, "SELECT hex(business_id), created_wall FROM business"),
              (std::vector<std::string>{types::hex_encode(tid(1).bytes()) + "|100"}));
}

TEST(SysProjection, TheEarliestAdmissionKeepsCodeNameAndAdmitterButNeverTheStatus) {
    TestPc pc = make_shop_pc(1, kNow);
    const SysProjection projection;
    const ProjectionOutcome released = ProjectionOutcome::release("device:" + kPc.text());
    EXPECT_EQ(apply_directly(pc, projection, admitted(20, "B", "Till", tid(1))).value(), released);
    EXPECT_EQ(apply_directly(pc, projection, admitted(20, "B", "Till", tid(1))).value(), released);
    EXPECT_EQ(apply_directly(pc, projection, revoked(25, 15, "lost")).value(),
              ProjectionOutcome::applied());
    // An earlier admission (another PC admitted the same PC) takes over code, name and
    // admitter; a later one changes nothing; neither brings the PC back.
    EXPECT_EQ(apply_directly(pc, projection, admitted(10, "C", "Back room", std::nullopt)).value(),
              released);
    EXPECT_EQ(apply_directly(pc, projection, admitted(30, "D", "Late", tid(3))).value(), released);
    EXPECT_EQ(device_row(pc), (std::vector<std::string>{"C|Back room|revoked|" + wall_hex(10) +
                                                        "||" + wall_hex(15) + "|lost|0"}));
}

TEST(SysProjection, CutOffsWaitForTheAdmissionAndMergeInAnyOrder) {
    // Retired wins over revoked, the earliest cut-off wins, and the reason is the one of the
    // revocation with the latest clock, in whichever order the PC hears of them.
    const std::vector<oplog::Envelope> events = {
        revoked(50, 40, "first reason"),
        retired(60, 30),
        revoked(70, 45, "last reason"),
        envelope_of(kDeviceWipeRequestedOpKind, records::DeviceWipeRequested{kPc, {}}, at(80)),
    };
    std::vector<std::size_t> order = {0, 1, 2, 3};
    std::vector<std::string> first_rows;
    do {
        TestPc pc = make_shop_pc(1, kNow);
        const SysProjection projection;
        // Before the admission every event waits for it.
        for (std::size_t i : order) {
            EXPECT_EQ(apply_directly(pc, projection, events[i]).value(),
                      ProjectionOutcome::wait("device:" + kPc.text()));
        }
        EXPECT_TRUE(device_row(pc).empty());
        ASSERT_TRUE(apply_directly(pc, projection, admitted(10, "B", "Till", std::nullopt)));
        for (std::size_t i : order) {
            EXPECT_EQ(apply_directly(pc, projection, events[i]).value(),
                      ProjectionOutcome::applied());
        }
        const auto rows = device_row(pc);
        if (first_rows.empty()) {
            first_rows = rows;
            EXPECT_EQ(rows.size(), 1u);
            EXPECT_NE(rows.front().find("|retired|"), std::string::npos);
            EXPECT_NE(rows.front().find("|last reason|1"), std::string::npos);
            EXPECT_NE(rows.front().find("|" + wall_hex(30) + "|"), std::string::npos);
        }
        EXPECT_EQ(rows, first_rows);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SysProjection, PayloadsThatDoNotReadAndKindsItDoesNotApply) {
    TestPc pc = make_shop_pc(1, kNow);
    const SysProjection projection;
    oplog::Envelope v0 = revoked(50, 40, "r");
    v0.schema_ver = 0;
    EXPECT_EQ(testing::refusal(apply_directly(pc, projection, v0)),
              CoreError::encoding("sys.device.revoked: no reader for v0"));
    oplog::Envelope cut = admitted(10, "B", "Till", std::nullopt);
    cut.payload.resize(20);
    EXPECT_EQ(testing::refusal(apply_directly(pc, projection, cut)),
              CoreError::encoding("sys.device.admitted: unexpected end of input"));
    oplog::Envelope other = cut;
    other.kind = "sys.device.renamed";
    EXPECT_EQ(testing::refusal(apply_directly(pc, projection, other)),
              CoreError::not_found("sys projector cannot apply sys.device.renamed"));
}

// A PC whose work after its cut-off must be taken back everywhere.
struct Shop {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc till = make_shop_pc(2, kNow);
    TestPc office = make_shop_pc(3, kNow);
    FoundedBusiness founded = form_business(founder, {&till, &office});
    int rebuilds = 0;

    Shop() {
        office.engine->set_rebuild_progress(
            [this](std::uint64_t done, std::uint64_t) { rebuilds += done == 0 ? 1 : 0; });
    }

    void backup_failed(std::uint64_t wall_ms, const std::string& label) {
        till.clock->set(wall_ms);
        ASSERT_TRUE(adm_backup::record_backup_failed(
            *till.engine, till.connection, std::nullopt,
            records::BackupFailed{till.engine->device_id(), "folder", label, "io", "disk"}));
    }

    void revoke_till(std::uint64_t wall_ms) {
        founder.clock->set(wall_ms);
        ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, founded.root_key,
                                  std::nullopt, till.engine->device_id(), "stolen"));
    }

    std::vector<std::string> history() {
        return rows_of(office.connection,
                       "SELECT destination_label FROM backup_history ORDER BY destination_label");
    }
};

TEST(SysProjection, ARevocationTakesBackWhatTheRevokedPcDidLaterWithOneRebuild) {
    Shop shop;
    shop.backup_failed(kNow + 100, "before");
    shop.backup_failed(kNow + 300, "after 1");
    shop.backup_failed(kNow + 400, "after 2");
    send_own_ops(shop.till, shop.office);
    EXPECT_EQ(shop.history(), (std::vector<std::string>{"after 1", "after 2", "before"}));
    const auto audit_before = count(shop.office.connection, "SELECT COUNT(*) FROM audit_log");

    shop.revoke_till(kNow + 200);
    send_own_ops(shop.founder, shop.office);
    EXPECT_EQ(shop.rebuilds, 1);
    EXPECT_EQ(shop.history(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(count(shop.office.connection, "SELECT COUNT(*) FROM oplog WHERE status = 'rejected'"),
              2);
    // The two taken back leave the audit log too; the revocation adds its own row.
    EXPECT_EQ(count(shop.office.connection, "SELECT COUNT(*) FROM audit_log"), audit_before - 1);
    EXPECT_EQ(count(shop.office.connection, "SELECT COUNT(*) FROM engine_flags"), 0);

    // A rebuild replays the revocation, which marks nothing new and gives the same rows.
    const auto devices = rows_of(shop.office.connection, "SELECT * FROM devices ORDER BY 1");
    ASSERT_TRUE(engine::rebuild_projections(*shop.office.engine, shop.office.connection));
    EXPECT_EQ(shop.rebuilds, 2);
    EXPECT_EQ(count(shop.office.connection, "SELECT COUNT(*) FROM engine_flags"), 0);
    EXPECT_EQ(shop.history(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(rows_of(shop.office.connection, "SELECT * FROM devices ORDER BY 1"), devices);
}

TEST(SysProjection, ARevocationAfterEverythingThePcDidCausesNoRebuild) {
    Shop shop;
    shop.backup_failed(kNow + 100, "before");
    send_own_ops(shop.till, shop.office);
    shop.revoke_till(kNow + 200);
    send_own_ops(shop.founder, shop.office);
    EXPECT_EQ(shop.rebuilds, 0);
    EXPECT_EQ(shop.history(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(get_device(shop.office.connection, shop.till.engine->device_id()).value()->status,
              "revoked");
}

}  // namespace
}  // namespace vilo::core::sys
