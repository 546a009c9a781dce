// Founding the business, admitting PCs, and revoking, retiring and wiping them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/sys/business_identity.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/sys/root_statement.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::sys {
namespace {

using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;
using testing::form_business;
using testing::refusal;

constexpr std::uint64_t kNow = 1'700'000'000'000;

template <class T>
T payload_of(const oplog::Envelope& op) {
    auto value = types::encoding::decode_payload_exact<T>(op.payload);
    EXPECT_TRUE(value) << op.kind;
    return value.value_or(T{});
}

std::int64_t op_count(TestPc& pc) {
    return count(pc.connection, "SELECT COUNT(*) FROM oplog");
}

TEST(SysCommands, FoundingEmitsTheBusinessThenTheFoundersAdmission) {
    TestPc pc = make_shop_pc(1, kNow);
    auto founded = found_business(*pc.engine, pc.connection, "Front till");
    ASSERT_TRUE(founded) << founded.error().message();
    const types::DeviceId self = pc.engine->device_id();

    const auto ops = testing::ops_by(pc, pc);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, records::kBusinessCreatedKind);
    EXPECT_EQ(ops[1].kind, records::kDeviceAdmittedKind);
    EXPECT_EQ(ops[0].actor_user_id, std::nullopt);
    EXPECT_EQ(ops[1].actor_user_id, std::nullopt);
    const auto created = payload_of<records::BusinessCreated>(ops[0]);
    EXPECT_EQ(created.business_id, founded->business_id);
    EXPECT_EQ(created.root_pubkey, founded->root_key.public_key());
    EXPECT_EQ(created.founding_device, self);
    EXPECT_EQ(created.created_wall, kNow);
    const auto admitted = payload_of<records::DeviceAdmitted>(ops[1]);
    EXPECT_EQ(admitted.device_id, self);
    EXPECT_EQ(admitted.code, "A");
    EXPECT_EQ(admitted.name, "Front till");
    EXPECT_EQ(admitted.admitted_by_user, std::nullopt);
    EXPECT_TRUE(root_statement_verifies(created.root_pubkey, admitted.root_sig,
                                        records::kDeviceAdmittedKind, founded->business_id, self,
                                        crypto::as_bytes("A")));
    // The business row holds the public half only; the secret half is nowhere in the database.
    EXPECT_EQ(load_business_identity(pc.connection).value()->root_pubkey,
              founded->root_key.public_key());
    const std::string seed = types::hex_encode(founded->root_key.seed());
    for (const char* table : {"oplog", "audit_log", "business", "devices"}) {
        for (const std::string& row :
             rows_of(pc.connection, std::string("SELECT * FROM ") + table)) {
            EXPECT_EQ(row.find(seed), std::string::npos) << table;
        }
    }
    const auto device = get_device(pc.connection, self).value();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->status, "active");
    EXPECT_EQ(device->code, "A");

    // Once per database.
    EXPECT_EQ(refusal(found_business(*pc.engine, pc.connection, "Again")),
              CoreError::validation("this PC already belongs to a business"));
    EXPECT_EQ(op_count(pc), 2);
}

TEST(SysCommands, AdmissionsTakeTheNextCodeAndNeverReadmit) {
    TestPc founder = make_shop_pc(1, kNow);
    const FoundedBusiness founded = form_business(founder);
    const auto admit = [&](std::uint8_t fill, std::optional<types::Id> actor = std::nullopt) {
        return admit_device(*founder.engine, founder.connection, founded.root_key, actor,
                            test_tools::device_of(fill), "PC");
    };
    const types::Id owner = engine::testing::tid(9);
    EXPECT_EQ(admit(0xB1, owner).value(), "B");
    const auto admission = testing::ops_by(founder, founder).back();
    EXPECT_EQ(admission.actor_user_id, owner);
    EXPECT_EQ(payload_of<records::DeviceAdmitted>(admission).admitted_by_user, owner);
    EXPECT_EQ(admit(0xC1).value(), "C");
    ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                              test_tools::device_of(0xC1), "stolen"));
    // The revoked PC still counts: no code is handed out twice on this PC.
    EXPECT_EQ(admit(0xD1).value(), "D");

    const std::int64_t before = op_count(founder);
    for (const types::DeviceId& known :
         {founder.engine->device_id(), test_tools::device_of(0xC1), test_tools::device_of(0xD1)}) {
        EXPECT_EQ(refusal(admit_device(*founder.engine, founder.connection, founded.root_key,
                                       std::nullopt, known, "again")),
                  CoreError::validation("device is already paired"));
    }
    EXPECT_EQ(op_count(founder), before);

    // A PC that has not received the business yet cannot admit anyone.
    TestPc joined = make_shop_pc(2, kNow);
    EXPECT_EQ(refusal(admit_device(*joined.engine, joined.connection, founded.root_key,
                                   std::nullopt, test_tools::device_of(0xE1), "PC")),
              CoreError::validation("no business on this PC"));
}

TEST(SysCommands, RevocationRetirementAndWipeRequests) {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc till = make_shop_pc(2, kNow);
    const FoundedBusiness founded = form_business(founder, {&till});
    const types::DeviceId target = till.engine->device_id();
    const types::DeviceId unknown = test_tools::device_of(0x77);
    const oplog::SigningKey& key = founded.root_key;

    // Refused before any transaction: not even a restore-pending engine answers differently.
    founder.engine->set_restore_pending(true);
    EXPECT_EQ(refusal(revoke_device(*founder.engine, founder.connection, key, std::nullopt,
                                    founder.engine->device_id(), "mine")),
              CoreError::validation("a PC cannot revoke itself"));
    founder.engine->set_restore_pending(false);
    const std::int64_t before = op_count(founder);
    EXPECT_EQ(refusal(revoke_device(*founder.engine, founder.connection, key, std::nullopt, unknown,
                                    "who")),
              CoreError::not_found("device"));
    EXPECT_EQ(op_count(founder), before);

    founder.clock->set(kNow + 500);
    ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, key, std::nullopt, target,
                              "lost in transit"));
    const auto revoked =
        payload_of<records::DeviceRevoked>(testing::ops_by(founder, founder).back());
    const types::Hlc first_cutoff{kNow + 500, 0, types::DeviceId{}};
    EXPECT_EQ(revoked.effective_hlc, first_cutoff);
    EXPECT_EQ(revoked.reason, "lost in transit");
    const types::HlcBytes cutoff_bytes = types::encode_hlc(first_cutoff);
    EXPECT_TRUE(root_statement_verifies(founded.root_key.public_key(), revoked.root_sig,
                                        records::kDeviceRevokedKind, founded.business_id, target,
                                        cutoff_bytes));

    // Revoked again later: a second operation; the earlier cut-off stays.
    founder.clock->set(kNow + 900);
    ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, key, std::nullopt, target,
                              "still lost"));
    auto row = get_device(founder.connection, target).value();
    EXPECT_EQ(row->status, "revoked");
    EXPECT_EQ(row->revoked_hlc, first_cutoff);

    // Retirement and wipe need no row: they wait for it where it is missing.
    const types::Hlc retired_at{kNow + 100, 3, types::DeviceId{}};
    ASSERT_TRUE(
        retire_device(*founder.engine, founder.connection, key, std::nullopt, target, retired_at));
    ASSERT_TRUE(
        retire_device(*founder.engine, founder.connection, key, std::nullopt, unknown, retired_at));
    ASSERT_TRUE(
        request_remote_wipe(*founder.engine, founder.connection, key, std::nullopt, target));
    ASSERT_TRUE(
        request_remote_wipe(*founder.engine, founder.connection, key, std::nullopt, unknown));
    row = get_device(founder.connection, target).value();
    EXPECT_EQ(row->status, "retired");
    EXPECT_EQ(row->revoked_hlc, retired_at);
    EXPECT_TRUE(row->wipe_requested);
    EXPECT_EQ(count(founder.connection, "SELECT COUNT(*) FROM pending_apply"), 2);

    const auto ops = testing::ops_by(founder, founder);
    const auto wipe = payload_of<records::DeviceWipeRequested>(ops.back());
    EXPECT_TRUE(root_statement_verifies(founded.root_key.public_key(), wipe.root_sig,
                                        records::kDeviceWipeRequestedKind, founded.business_id,
                                        unknown, {}));
}

TEST(SysCommands, EveryCommandNeedsTheBusinessAndNoPendingRestore) {
    using Command =
        std::function<std::expected<void, CoreError>(TestPc&, const oplog::SigningKey&)>;
    const types::DeviceId other = test_tools::device_of(0x42);
    const std::pair<const char*, Command> commands[] = {
        {"admit",
         [&](TestPc& pc, const oplog::SigningKey& key) -> std::expected<void, CoreError> {
             VILO_TRY(admit_device(*pc.engine, pc.connection, key, std::nullopt, other, "PC"));
             return {};
         }},
        {"revoke",
         [&](TestPc& pc, const oplog::SigningKey& key) {
             return revoke_device(*pc.engine, pc.connection, key, std::nullopt, other, "r");
         }},
        {"retire",
         [&](TestPc& pc, const oplog::SigningKey& key) {
             return retire_device(*pc.engine, pc.connection, key, std::nullopt, other,
                                  types::Hlc{kNow, 0, types::DeviceId{}});
         }},
        {"wipe",
         [&](TestPc& pc, const oplog::SigningKey& key) {
             return request_remote_wipe(*pc.engine, pc.connection, key, std::nullopt, other);
         }},
    };
    const oplog::SigningKey stray = engine::testing::test_key(0x33);
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        TestPc fresh = make_shop_pc(1, kNow);
        EXPECT_EQ(refusal(command(fresh, stray)), CoreError::validation("no business on this PC"));
        const FoundedBusiness founded = form_business(fresh);
        fresh.engine->set_restore_pending(true);
        EXPECT_EQ(refusal(command(fresh, founded.root_key)),
                  CoreError::validation("adm-err-restore-pending"));
        EXPECT_EQ(op_count(fresh), 2);
    }
    TestPc pending = make_shop_pc(1, kNow);
    pending.engine->set_restore_pending(true);
    EXPECT_EQ(refusal(found_business(*pending.engine, pending.connection, "PC")),
              CoreError::validation("adm-err-restore-pending"));
    EXPECT_EQ(op_count(pending), 0);
}

}  // namespace
}  // namespace vilo::core::sys
