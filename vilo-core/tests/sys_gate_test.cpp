// The gate for received operations: owner-signed device events, the founding rule, and
// authors this PC does not know or has cut off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/records/backup_history.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/sys/remote_gate.h"
#include "vilo-core/sys/root_statement.h"
#include "vilo-core/sys/sys_events.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/transaction.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::sys {
namespace {

using core::testing::make_shop_pc;
using engine::OpDraft;
using engine::testing::TestPc;
using testing::form_business;
using testing::send_own_ops;

constexpr std::uint64_t kNow = 1'700'000'000'000;

template <class T>
OpDraft draft(const engine::OpKind& kind, const T& payload) {
    auto made = engine::make_draft(kind, payload);
    EXPECT_TRUE(made);
    return std::move(made).value_or(OpDraft{});
}

// An ordinary operation of the author: a failed backup, whose row shows it was applied.
OpDraft ordinary(TestPc& author, const std::string& label) {
    return draft(adm_backup::kBackupFailedOpKind,
                 records::BackupFailed{author.engine->device_id(), "folder", label, "io", "x"});
}

std::string status_of(TestPc& pc, const oplog::Envelope& op) {
    return pc.connection
        .query_value<std::string>("SELECT status FROM oplog WHERE device_id = ?1 AND seq = ?2",
                                  op.device_id, op.seq)
        .value()
        .value_or("missing");
}

TEST(SysGate, BusinessCreationFollowsTheFoundingRule) {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc joiner = make_shop_pc(2, kNow);
    TestPc rival = make_shop_pc(3, kNow);
    form_business(founder);
    form_business(rival);
    const auto founding = testing::ops_by(founder, founder);

    // An empty PC learns its business from the founding PC.
    joiner.receive(founding);
    EXPECT_EQ(status_of(joiner, founding[0]), "applied");
    EXPECT_EQ(status_of(joiner, founding[1]), "applied");
    // The same creation again (say, relayed by another PC after a rebuild): identical, applied.
    ASSERT_TRUE(engine::testing::count(joiner.connection, "SELECT COUNT(*) FROM business") == 1);
    {
        auto tx = store::Transaction::begin(joiner.connection);
        auto ctx = joiner.context();
        EXPECT_EQ(sys_remote_gate(ctx, founding[0]).value(), engine::Admission::Apply);
    }
    // Another business's creation is rejected by a PC of this one.
    const auto other = testing::ops_by(rival, rival);
    joiner.receive(other);
    EXPECT_EQ(status_of(joiner, other[0]), "rejected");

    // A creation whose founding PC is not its author is rejected, even on an empty PC.
    TestPc empty = make_shop_pc(4, kNow);
    TestPc forger = make_shop_pc(5, kNow);
    records::BusinessCreated claimed{types::new_id(), founder.engine->device_id().bytes(),
                                     founder.engine->device_id(), kNow};
    const auto forged = forger.write({draft(kBusinessCreatedOpKind, claimed)});
    empty.receive(forged);
    EXPECT_EQ(status_of(empty, forged[0]), "rejected");
    EXPECT_EQ(engine::testing::count(empty.connection, "SELECT COUNT(*) FROM business"), 0);
}

TEST(SysGate, DeviceEventsNeedTheRootSignatureOverTheirOwnStatement) {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc other = make_shop_pc(2, kNow);
    const FoundedBusiness founded = form_business(founder, {&other});
    const types::DeviceId newcomer = test_tools::device_of(0x51);
    const auto signed_for = [&](std::string_view kind, std::span<const std::uint8_t> extra) {
        return sign_root_statement(founded.root_key, kind, founded.business_id, newcomer, extra);
    };
    const types::Hlc cutoff{kNow, 0, types::DeviceId{}};
    const types::HlcBytes cutoff_bytes = types::encode_hlc(cutoff);
    const types::Hlc moved{kNow + 1, 0, types::DeviceId{}};
    const oplog::SigningKey stranger = engine::testing::test_key(0x99);

    struct Case {
        const char* name;
        OpDraft op;
        const char* status;
    };
    std::vector<Case> cases;
    cases.push_back({"admission as signed",
                     draft(kDeviceAdmittedOpKind,
                           records::DeviceAdmitted{
                               newcomer, "Q", "PC", std::nullopt,
                               signed_for(records::kDeviceAdmittedKind, crypto::as_bytes("Q"))}),
                     "applied"});
    cases.push_back({"admission whose code was changed",
                     draft(kDeviceAdmittedOpKind,
                           records::DeviceAdmitted{
                               newcomer, "R", "PC", std::nullopt,
                               signed_for(records::kDeviceAdmittedKind, crypto::as_bytes("Q"))}),
                     "rejected"});
    cases.push_back(
        {"revocation as signed",
         draft(kDeviceRevokedOpKind,
               records::DeviceRevoked{newcomer, "lost", cutoff,
                                      signed_for(records::kDeviceRevokedKind, cutoff_bytes)}),
         "applied"});
    cases.push_back(
        {"revocation carrying another cut-off",
         draft(kDeviceRevokedOpKind,
               records::DeviceRevoked{newcomer, "lost", moved,
                                      signed_for(records::kDeviceRevokedKind, cutoff_bytes)}),
         "rejected"});
    cases.push_back(
        {"retirement signed as a revocation",
         draft(kDeviceRetiredOpKind,
               records::DeviceRetired{newcomer, cutoff,
                                      signed_for(records::kDeviceRevokedKind, cutoff_bytes)}),
         "rejected"});
    cases.push_back(
        {"wipe signed by another key",
         draft(kDeviceWipeRequestedOpKind,
               records::DeviceWipeRequested{
                   newcomer, sign_root_statement(stranger, records::kDeviceWipeRequestedKind,
                                                 founded.business_id, newcomer, {})}),
         "rejected"});
    cases.push_back({"wipe as signed",
                     draft(kDeviceWipeRequestedOpKind,
                           records::DeviceWipeRequested{
                               newcomer, signed_for(records::kDeviceWipeRequestedKind, {})}),
                     "applied"});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any PC of the business may carry an owner-signed statement; the founder writes it
        // (its own writes pass no gate) and the other PC judges it.
        const auto written = founder.write([&] {
            std::vector<OpDraft> one;
            one.push_back(std::move(c.op));
            return one;
        }());
        ASSERT_EQ(written.size(), 1u);
        send_own_ops(founder, other);
        EXPECT_EQ(status_of(other, written[0]), c.status);
    }
    const auto row = get_device(other.connection, newcomer).value();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->code, "Q");
    EXPECT_EQ(row->status, "revoked");
    EXPECT_TRUE(row->wipe_requested);

    // Before the business row exists, the same admission is parked, and applied once it is.
    TestPc late = make_shop_pc(3, kNow);
    const auto all = testing::ops_by(founder, founder);
    const std::vector<oplog::Envelope> admission_only(all.begin() + 3, all.begin() + 4);
    EXPECT_EQ(admission_only[0].kind, records::kDeviceAdmittedKind);
    {
        auto tx = store::Transaction::begin(late.connection);
        auto ctx = late.context();
        EXPECT_EQ(sys_remote_gate(ctx, admission_only[0]).value(), engine::Admission::Park);
    }
    late.receive(all);
    EXPECT_EQ(status_of(late, admission_only[0]), "applied");
}

TEST(SysGate, AuthorsMustBeKnownAndNotCutOff) {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc till = make_shop_pc(2, kNow);
    TestPc office = make_shop_pc(3, kNow);
    const FoundedBusiness founded = form_business(founder, {&office});

    // The till is not admitted yet: what it made is parked, and applied after its admission.
    const auto early = till.write({ordinary(till, "early")});
    office.receive(early);
    EXPECT_EQ(status_of(office, early[0]), "parked");
    ASSERT_TRUE(admit_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                             till.engine->device_id(), "Till"));
    send_own_ops(founder, office);
    EXPECT_EQ(status_of(office, early[0]), "applied");

    // Revoked at millisecond T: (T, 0, the till) is after the cut-off (T, 0, zero device);
    // (T - 1, 5, the till) is before it.
    constexpr std::uint64_t kT = kNow + 10'000;
    till.clock->set(kT - 1);
    std::vector<oplog::Envelope> before;
    for (int i = 0; i < 6; ++i) {
        before = till.write({ordinary(till, "before " + std::to_string(i))});
    }
    ASSERT_EQ(before[0].hlc, (types::Hlc{kT - 1, 5, till.engine->device_id()}));
    till.clock->set(kT);
    const auto at_cutoff = till.write({ordinary(till, "at")});
    ASSERT_EQ(at_cutoff[0].hlc, (types::Hlc{kT, 0, till.engine->device_id()}));

    founder.clock->set(kT);
    ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                              till.engine->device_id(), "stolen"));
    send_own_ops(founder, office);
    send_own_ops(till, office);
    EXPECT_EQ(status_of(office, before[0]), "applied");
    EXPECT_EQ(status_of(office, at_cutoff[0]), "rejected");

    // A retired PC: its operations behind the cut-off are rejected too.
    ASSERT_TRUE(retire_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                              till.engine->device_id(), types::Hlc{kT - 1, 2, types::DeviceId{}}));
    send_own_ops(founder, office);
    EXPECT_EQ(status_of(office, before[0]), "rejected");
    till.clock->set(kT + 5);
    const auto later = till.write({ordinary(till, "later")});
    send_own_ops(till, office);
    EXPECT_EQ(status_of(office, later[0]), "rejected");
    // What stays of the till: "early" and the two at (T - 1, 0) and (T - 1, 1); the one at
    // (T - 1, 2, the till) sorts after the cut-off (T - 1, 2, zero device).
    EXPECT_EQ(
        office.connection
            .query_value<std::int64_t>("SELECT COUNT(*) FROM backup_history WHERE device_id = ?1",
                                       till.engine->device_id())
            .value(),
        3);
}

}  // namespace
}  // namespace vilo::core::sys
