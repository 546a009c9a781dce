// Convergence of the business and device events: PCs that hear of a double admission,
// concurrent renames, two revocations, a wipe request and the revoked PC's own work in any
// order, with duplicates, end with the same rows; the revoked PC's work after the earliest
// cut-off is gone everywhere, and a rebuild gives the same rows again.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "perm_test_db.h"
#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/sys/device_rename.h"
#include "vilo-core/sys/devices.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::sys {
namespace {

using core::testing::make_shop_pc;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;
using testing::form_business;
using testing::send_own_ops;

constexpr std::uint64_t kNow = 1'700'000'000'000;
using Snapshot = std::vector<std::vector<std::string>>;

Snapshot snapshot(TestPc& pc) {
    return {
        rows_of(pc.connection, "SELECT * FROM business"),
        rows_of(pc.connection, "SELECT * FROM devices ORDER BY device_id"),
        rows_of(pc.connection, "SELECT * FROM devices_lww ORDER BY entity_id, field"),
        rows_of(pc.connection, "SELECT * FROM backup_history ORDER BY backup_id"),
        engine::testing::audit_rows(pc.connection),
        engine::testing::oplog_rows(pc.connection),
        rows_of(pc.connection, "SELECT * FROM pending_apply"),
    };
}

void backup(TestPc& pc, std::uint64_t wall_ms, const std::string& label, bool ok) {
    pc.clock->set(wall_ms);
    const types::DeviceId self = pc.engine->device_id();
    if (ok) {
        records::BackupCompleted done{types::Id(types::Uint128(wall_ms) << 64 | self.bytes()[0]),
                                      self,
                                      "folder",
                                      label,
                                      label + ".vbk",
                                      1000,
                                      {},
                                      types::Hlc{wall_ms, 0, self},
                                      true,
                                      "1.0.0",
                                      1};
        ASSERT_TRUE(
            adm_backup::record_backup_completed(*pc.engine, pc.connection, std::nullopt, done));
    } else {
        ASSERT_TRUE(adm_backup::record_backup_failed(
            *pc.engine, pc.connection, std::nullopt,
            records::BackupFailed{self, "usb", label, "io", "gone"}));
    }
}

// Shuffled, about one in four sent twice, in batches of 1 to 8; an operation that arrives
// before the one its author made just before it is dropped and comes again in the next pass,
// as the sync service sends it again.
void deliver(TestPc& to, std::vector<oplog::Envelope> ops, std::mt19937& rng) {
    const std::size_t n = ops.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (rng() % 4 == 0) {
            ops.push_back(ops[i]);
        }
    }
    std::shuffle(ops.begin(), ops.end(), rng);
    for (std::size_t at = 0; at < ops.size();) {
        const std::size_t size = std::min<std::size_t>(ops.size() - at, 1 + rng() % 8);
        to.receive(std::vector<oplog::Envelope>(ops.begin() + at, ops.begin() + at + size));
        at += size;
    }
}

class SysConvergence : public ::testing::TestWithParam<unsigned> {};

TEST_P(SysConvergence, EveryOrderOfArrivalLeavesTheSameRows) {
    std::mt19937 rng(GetParam());
    TestPc founder = make_shop_pc(1, kNow);
    TestPc second = make_shop_pc(2, kNow);
    TestPc lost = make_shop_pc(3, kNow);
    TestPc watcher = make_shop_pc(4, kNow);
    const FoundedBusiness founded = form_business(founder, {&second});
    const types::DeviceId target = lost.engine->device_id();
    core::testing::insert_user(founder.connection, {tid(1), perm::owner_role_id, "Olga"});
    core::testing::insert_user(second.connection, {tid(1), perm::owner_role_id, "Olga"});

    // Both PCs admit the lost PC at about the same time; the second's admission is earlier.
    second.clock->set(kNow + 5);
    ASSERT_TRUE(admit_device(*second.engine, second.connection, founded.root_key, tid(1), target,
                             "Dee two"));
    founder.clock->set(kNow + 10);
    ASSERT_TRUE(admit_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                             target, "Dee"));
    // The lost PC works, partly after the cut-off that comes.
    backup(lost, kNow + 20, "d1", true);
    backup(lost, kNow + 30, "d2", false);
    backup(lost, kNow + 40, "d3", true);
    backup(lost, kNow + 50, "d4", false);
    // The second PC renames it, revokes it at +35 and asks for its wipe; the founder, not yet
    // aware, renames it later and revokes it again, later, with another reason.
    second.clock->set(kNow + 33);
    ASSERT_TRUE(rename_device(*second.engine, second.connection, perm::Actor{tid(1)}, target,
                              "Side D", std::nullopt));
    second.clock->set(kNow + 35);
    ASSERT_TRUE(revoke_device(*second.engine, second.connection, founded.root_key, tid(1), target,
                              "stolen"));
    founder.clock->set(kNow + 60);
    ASSERT_TRUE(rename_device(*founder.engine, founder.connection, perm::Actor{tid(1)}, target,
                              "Front D", "spare"));
    founder.clock->set(kNow + 70);
    ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, founded.root_key, tid(1), target,
                              "really stolen"));
    second.clock->set(kNow + 80);
    ASSERT_TRUE(
        request_remote_wipe(*second.engine, second.connection, founded.root_key, tid(1), target));
    backup(founder, kNow + 90, "f1", true);
    backup(second, kNow + 95, "s1", false);
    backup(lost, kNow + 100, "d5", true);

    std::vector<oplog::Envelope> everything;
    for (TestPc* author : {&founder, &second, &lost}) {
        const auto own = testing::ops_by(*author, *author);
        everything.insert(everything.end(), own.begin(), own.end());
    }
    std::vector<TestPc*> pcs = {&founder, &second, &lost, &watcher};
    std::vector<int> rebuilds(pcs.size(), 0);
    for (std::size_t i = 0; i < pcs.size(); ++i) {
        pcs[i]->engine->set_rebuild_progress([&rebuilds, i](std::uint64_t done, std::uint64_t) {
            rebuilds[i] += done == 0 ? 1 : 0;
        });
        const auto total = static_cast<std::int64_t>(everything.size());
        for (int pass = 0;
             pass < 50 && count(pcs[i]->connection, "SELECT COUNT(*) FROM oplog") < total; ++pass) {
            deliver(*pcs[i], everything, rng);
        }
        ASSERT_EQ(count(pcs[i]->connection, "SELECT COUNT(*) FROM oplog"), total);
        // One rebuild at most for each of the two revocations a PC applies.
        EXPECT_LE(rebuilds[i], 2) << "pc " << i;
    }

    const Snapshot first = snapshot(founder);
    EXPECT_EQ(first[0].size(), 1u);
    // The earlier admission's code and admitter, the later rename's name and label, the
    // earliest cut-off and the later revocation's reason.
    EXPECT_EQ(rows_of(founder.connection,
                      "SELECT code, name, role_label, status, revoke_reason, wipe_requested, "
                      "hex(substr(revoked_hlc, 1, 8)), hex(admitted_by) FROM devices "
                      "WHERE status <> 'active'"),
              (std::vector<std::string>{"C|Front D|spare|revoked|really stolen|1|" +
                                        fmt::format("{:016X}", kNow + 35) + "|" +
                                        types::hex_encode(tid(1).bytes())}));
    // The lost PC's work after the earliest cut-off is gone; everything else stays.
    EXPECT_EQ(rows_of(founder.connection,
                      "SELECT destination_label FROM backup_history ORDER BY destination_label"),
              (std::vector<std::string>{"d1", "d2", "f1", "s1"}));
    EXPECT_EQ(rows_of(founder.connection,
                      "SELECT status, COUNT(*) FROM oplog GROUP BY status ORDER BY status"),
              (std::vector<std::string>{"applied|" + std::to_string(everything.size() - 3),
                                        "rejected|3"}));
    for (std::size_t i = 1; i < pcs.size(); ++i) {
        EXPECT_EQ(snapshot(*pcs[i]), first) << "pc " << i;
    }
    for (TestPc* pc : pcs) {
        ASSERT_TRUE(engine::rebuild_projections(*pc->engine, pc->connection));
        EXPECT_EQ(snapshot(*pc), first);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SysConvergence, ::testing::Values(1u, 7u, 42u, 2024u, 31337u));

}  // namespace
}  // namespace vilo::core::sys
