// The owner password check and the hand-over of a restored backup to this PC.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "perm_test_db.h"
#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/adm_backup/backup_history.h"
#include "vilo-core/adm_backup/restore_handover.h"
#include "vilo-core/escrow/root_escrow.h"
#include "vilo-core/local/drafts.h"
#include "vilo-core/local/hardware.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/records/backup_history.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/sys/devices.h"
#include "vilo-crypto/aead.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::adm_backup {
namespace {

using core::testing::insert_user;
using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;
using sys::testing::refusal;

constexpr std::uint64_t kNow = 1'700'000'000'000;
const types::Id kOwner = tid(1);
const types::Id kPartner = tid(2);
const types::Id kRetired = tid(3);
const types::Id kManager = tid(4);

// An escrow sealed as the program seals one, at the smallest costs, so the tests stay quick.
void store_escrow(TestPc& pc, const types::Id& user, std::span<const std::uint8_t> secret,
                  std::string_view password) {
    records::RootEscrow escrow;
    escrow.salt.fill(static_cast<std::uint8_t>(user.value()));
    escrow.nonce.fill(0xA5);
    escrow.m_kib = 8;
    escrow.t = 1;
    escrow.p = 1;
    auto key = escrow::derive_argon2_key(password, escrow.salt, 8, 1, 1);
    ASSERT_TRUE(key);
    escrow.ciphertext = *crypto::xchacha20poly1305_seal(key->bytes(), escrow.nonce, secret);
    ASSERT_TRUE(pc.connection.execute(
        "INSERT INTO root_escrows(user_id, escrow, hlc) VALUES (?1, ?2, zeroblob(44))", user,
        types::encoding::encode_payload(escrow).value()));
}

// A restored business: the old PC founded it; its owners are in the staged database with their
// escrows, and so are the old PC's own device-local rows.
struct Staged {
    TestPc old_pc = make_shop_pc(1, kNow);
    TestPc staged = make_shop_pc(2, kNow + 10'000);
    sys::FoundedBusiness founded = sys::testing::form_business(old_pc);

    Staged() {
        old_pc.clock->set(kNow + 500);
        EXPECT_TRUE(record_backup_failed(
            *old_pc.engine, old_pc.connection, std::nullopt,
            records::BackupFailed{old_pc.engine->device_id(), "usb", "Stick", "io", "gone"}));
        sys::testing::send_own_ops(old_pc, staged);
        const auto seed = founded.root_key.seed();
        insert_user(staged.connection, {kOwner, perm::owner_role_id, "Olga"});
        insert_user(staged.connection, {kPartner, perm::owner_role_id, "Pia"});
        insert_user(staged.connection, {kRetired, perm::owner_role_id, "Rolf", false});
        insert_user(staged.connection, {kManager, perm::manager_role_id, "Max"});
        store_escrow(staged, kOwner, seed, "olga secret");
        store_escrow(staged, kPartner, seed, "pia secret");
        store_escrow(staged, kRetired, seed, "rolf secret");
        store_escrow(staged, kManager, seed, "max secret");
        // The old PC's own configuration came along in the backup.
        auto& c = staged.connection;
        EXPECT_TRUE(save_backup_destination(
            c, BackupDestination{
                   tid(90), DestinationKind::Folder, "Old folder", "/old", {}, true, {}, {}}));
        EXPECT_TRUE(save_backup_schedule(c, BackupSchedule{false, 6, 5, 5, 5, false, 777}));
        local::Hardware printer;
        printer.id = tid(91);
        printer.name = "Old printer";
        printer.connection = "usb";
        EXPECT_TRUE(local::save_hardware(c, printer));
        EXPECT_TRUE(local::save_draft(c, kOwner, "pos", "bill", "pos_bill", "{}", 1));
        EXPECT_TRUE(local::save_tab_state(c, kOwner, {{"pos", 0, "billing", "{}", true}}));
        EXPECT_TRUE(c.exec("INSERT INTO local_settings VALUES ('time.heartbeat', '5')"));
    }

    std::int64_t rows(const std::string& table) {
        return count(staged.connection, "SELECT COUNT(*) FROM \"" + table + "\"");
    }
};

TEST(RestoreHandover, TheOwnerPasswordOpensTheRootKey) {
    Staged s;
    struct Case {
        const char* password;
        std::optional<types::Id> owner;
        std::optional<types::Id> verified;  // none: refused
    };
    const Case cases[] = {
        {"olga secret", std::nullopt, kOwner},
        {"pia secret", std::nullopt, kPartner},
        {"pia secret", kPartner, kPartner},
        {"olga secret", kPartner, std::nullopt},      // only the given owner counts
        {"rolf secret", std::nullopt, std::nullopt},  // a deactivated owner
        {"max secret", std::nullopt, std::nullopt},   // not an owner
        {"wrong", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        auto verified = verify_owner_password(s.staged.connection, c.password, c.owner);
        if (c.verified) {
            ASSERT_TRUE(verified) << verified.error().message();
            EXPECT_EQ(verified->owner_id, *c.verified);
            EXPECT_EQ(verified->root_key.public_key(), s.founded.root_key.public_key());
        } else {
            EXPECT_EQ(refusal(verified), CoreError::validation("adm-err-wrong-password"));
        }
    }
    // An owner without an escrow, or with a damaged one, only moves the check on.
    ASSERT_TRUE(s.staged.connection.execute("DELETE FROM root_escrows WHERE user_id = ?1", kOwner));
    ASSERT_TRUE(s.staged.connection.execute(
        "UPDATE root_escrows SET escrow = x'0102' WHERE user_id = ?1", kRetired));
    EXPECT_EQ(verify_owner_password(s.staged.connection, "pia secret", std::nullopt)->owner_id,
              kPartner);
    EXPECT_EQ(refusal(verify_owner_password(s.staged.connection, "olga secret", std::nullopt)),
              CoreError::validation("adm-err-wrong-password"));
    // A database that cannot be read is not a wrong password: the restore must not be
    // recorded as refused for it.
    ASSERT_TRUE(s.staged.connection.exec("ALTER TABLE root_escrows RENAME TO root_escrows_gone"));
    const auto unreadable = verify_owner_password(s.staged.connection, "pia secret", std::nullopt);
    ASSERT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.error().is<CoreError::Sqlite>()) << unreadable.error().message();
}

TEST(RestoreHandover, RetirementClock) {
    const types::DeviceId zero{};
    struct Case {
        std::uint64_t now;
        std::optional<types::Hlc> restored;
        std::optional<types::Hlc> known;
        types::Hlc expected;
    };
    const types::DeviceId old = test_tools::device_of(0x0D);
    const Case cases[] = {
        {900, types::Hlc{1000, 5, old}, std::nullopt, {1000, 6, zero}},
        {2000, types::Hlc{1000, 5, old}, std::nullopt, {2000, 0, zero}},
        {900, types::Hlc{1000, 5, old}, types::Hlc{1000, 9, old}, {1000, 10, zero}},
        {900, std::nullopt, types::Hlc{950, UINT32_MAX, old}, {950, UINT32_MAX, zero}},
        {900, std::nullopt, std::nullopt, {900, 0, zero}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(retirement_clock(c.now, c.restored, c.known), c.expected) << c.now;
    }
}

TEST(RestoreHandover, TheStagedDatabaseBecomesThisPcs) {
    Staged s;
    const auto owner = verify_owner_password(s.staged.connection, "olga secret", std::nullopt);
    ASSERT_TRUE(owner);
    const types::DeviceId old_id = s.old_pc.engine->device_id();
    const types::DeviceId self = s.staged.engine->device_id();
    const BackupDestination mine{tid(10), DestinationKind::Usb, "My stick",  "/media/me", "VOL-9",
                                 true,    std::nullopt,         std::nullopt};
    const BackupSchedule my_schedule{true, 2, 3, 4, 5, true, std::nullopt};
    const StagedRestore staged{tid(77),
                               types::Hlc{kNow + 600, 0, old_id},
                               my_schedule,
                               {mine},
                               "Replacement till",
                               types::Hlc{kNow + 700, 2, old_id},
                               old_id};

    // A schedule that does not pass leaves the staged tables as they were, and writes nothing.
    StagedRestore bad = staged;
    bad.schedule->every_hours = 0;
    const auto local_rows = [&] {
        std::vector<std::string> out;
        for (const char* table : {"hardware", "drafts", "tab_state", "local_settings",
                                  "backup_destinations", "backup_schedule", "oplog"}) {
            const auto rows = rows_of(s.staged.connection, std::string("SELECT * FROM ") + table);
            out.insert(out.end(), rows.begin(), rows.end());
        }
        return out;
    };
    const auto before = local_rows();
    EXPECT_EQ(s.rows("hardware"), 1);
    EXPECT_EQ(refusal(finish_staged_restore(*s.staged.engine, s.staged.connection, owner->root_key,
                                            owner->owner_id, bad)),
              CoreError::validation("adm-err-every-hours"));
    EXPECT_EQ(local_rows(), before);

    s.staged.clock->set(kNow + 650);
    const auto code = finish_staged_restore(*s.staged.engine, s.staged.connection, owner->root_key,
                                            owner->owner_id, staged);
    ASSERT_TRUE(code) << code.error().message();
    EXPECT_EQ(*code, "B");
    // Every device-local table holds this PC's rows only.
    for (const std::string& table : engine::testing::program_registry().device_local_tables()) {
        if (table != "backup_destinations" && table != "backup_schedule") {
            EXPECT_EQ(s.rows(table), 0) << table;
        }
    }
    EXPECT_EQ(list_backup_destinations(s.staged.connection).value(),
              std::vector<BackupDestination>{mine});
    EXPECT_EQ(load_backup_schedule(s.staged.connection).value(), my_schedule);

    // This PC admitted, the old one retired after everything it was seen to do, the restore
    // recorded: three writes by the acting owner.
    const auto ops = sys::testing::ops_by(s.staged, s.staged);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, "sys.device.admitted");
    EXPECT_EQ(ops[1].kind, "sys.device.retired");
    EXPECT_EQ(ops[2].kind, "adm.restore.performed");
    for (const auto& op : ops)
        EXPECT_EQ(op.actor_user_id, kOwner);
    const auto me = sys::get_device(s.staged.connection, self).value();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->name, "Replacement till");
    EXPECT_EQ(me->status, "active");
    const auto old = sys::get_device(s.staged.connection, old_id).value();
    EXPECT_EQ(old->status, "retired");
    EXPECT_EQ(old->revoked_hlc, (types::Hlc{kNow + 700, 3, types::DeviceId{}}));
    const auto performed =
        types::encoding::decode_payload_exact<records::RestorePerformed>(ops[2].payload).value();
    EXPECT_EQ(performed,
              (records::RestorePerformed{tid(77), staged.snapshot_hlc, old_id, self, "recover"}));
}

TEST(RestoreHandover, NoRetirementWithoutAnotherOldPc) {
    for (const bool same : {false, true}) {
        SCOPED_TRACE(same ? "old id is this PC's" : "no old id");
        Staged s;
        const types::DeviceId self = s.staged.engine->device_id();
        StagedRestore staged{
            tid(77),     types::Hlc{kNow, 0, self}, std::nullopt, {}, "Till", std::nullopt,
            std::nullopt};
        if (same)
            staged.old_device_id = self;
        const auto owner = verify_owner_password(s.staged.connection, "olga secret", kOwner);
        ASSERT_TRUE(owner);
        ASSERT_TRUE(finish_staged_restore(*s.staged.engine, s.staged.connection, owner->root_key,
                                          kOwner, staged));
        const auto ops = sys::testing::ops_by(s.staged, s.staged);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[1].kind, "adm.restore.performed");
        EXPECT_EQ(types::encoding::decode_payload_exact<records::RestorePerformed>(ops[1].payload)
                      ->old_device_id,
                  staged.old_device_id);
        // Without a schedule given, the restored one is gone and the defaults stand in.
        EXPECT_EQ(s.rows("backup_schedule"), 0);
        EXPECT_EQ(load_backup_schedule(s.staged.connection).value(), BackupSchedule{});
    }
}

}  // namespace
}  // namespace vilo::core::adm_backup
