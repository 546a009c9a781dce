// Renaming a PC: the name and label rules, who may rename which PC, and the per-field merge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "perm_test_db.h"
#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-core/sys/device_rename.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/sys/root_statement.h"
#include "vilo-core/sys/sys_events.h"

namespace vilo::core::sys {
namespace {

using core::testing::insert_user;
using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;
using testing::form_business;
using testing::refusal;
using testing::send_own_ops;

constexpr std::uint64_t kNow = 1'700'000'000'000;
const types::Id kOwner = tid(1);
const types::Id kManager = tid(2);
const types::Id kCashier = tid(3);

void add_staff(TestPc& pc) {
    insert_user(pc.connection, {kOwner, perm::owner_role_id, "Olga"});
    insert_user(pc.connection, {kManager, perm::manager_role_id, "Max"});
    insert_user(pc.connection, {kCashier, perm::cashier_role_id, "Cara"});
}

std::vector<std::string> names(TestPc& pc) {
    return rows_of(pc.connection, "SELECT code, name, role_label FROM devices ORDER BY code");
}

TEST(SysRename, NamesAndLabels) {
    TestPc pc = make_shop_pc(1, kNow);
    form_business(pc);
    add_staff(pc);
    const types::DeviceId self = pc.engine->device_id();
    // Forty two-byte characters are eighty bytes; the limit counts characters.
    std::string long_name;
    for (int i = 0; i < 40; ++i)
        long_name += "\u00E5";
    struct Case {
        std::string name;
        std::optional<std::string> label;
        std::string stored;  // "code|name|label", or the refusal
    };
    const Case cases[] = {
        {"  Front till \t", std::nullopt, "A|Front till|NULL"},
        {long_name, "  Counter 1 ", "A|" + long_name + "|Counter 1"},
        {long_name + "\u00E5", std::nullopt, "adm-err-name"},
        {" \u3000 ", std::nullopt, "adm-err-name"},
        {"", std::nullopt, "adm-err-name"},
        {"Back office", "   ", "A|Back office|NULL"},
        {"\u00A0Till\u2003", "\nbar\n", "A|Till|bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = count(pc.connection, "SELECT COUNT(*) FROM oplog");
        auto renamed =
            rename_device(*pc.engine, pc.connection, perm::Actor{kOwner}, self, c.name, c.label);
        if (c.stored == "adm-err-name") {
            EXPECT_EQ(refusal(renamed), CoreError::validation("adm-err-name"));
            EXPECT_EQ(count(pc.connection, "SELECT COUNT(*) FROM oplog"), before);
        } else {
            ASSERT_TRUE(renamed) << renamed.error().message();
            EXPECT_EQ(names(pc), (std::vector<std::string>{c.stored}));
        }
    }
}

TEST(SysRename, WhoMayRenameWhichPc) {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc till = make_shop_pc(2, kNow);
    TestPc gone = make_shop_pc(3, kNow);
    const FoundedBusiness founded = form_business(founder, {&till, &gone});
    add_staff(founder);
    const types::DeviceId self = founder.engine->device_id();
    const types::DeviceId other = till.engine->device_id();
    ASSERT_TRUE(revoke_device(*founder.engine, founder.connection, founded.root_key, std::nullopt,
                              gone.engine->device_id(), "lost"));
    struct Case {
        const char* name;
        types::Id user;
        types::DeviceId device;
        std::optional<CoreError> refused;
    };
    const Case cases[] = {
        {"owner, other PC", kOwner, other, std::nullopt},
        {"manager, this PC (hardware only)", kManager, self, std::nullopt},
        {"manager, other PC", kManager, other, CoreError::forbidden("adm.device.manage")},
        {"cashier, this PC", kCashier, self, CoreError::forbidden("adm.hardware.configure")},
        {"cashier, other PC", kCashier, other, CoreError::forbidden("adm.device.manage")},
        {"owner, revoked PC", kOwner, gone.engine->device_id(),
         CoreError::validation("adm-err-device")},
        {"owner, unknown PC", kOwner, types::DeviceId{}, CoreError::validation("adm-err-device")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = count(founder.connection, "SELECT COUNT(*) FROM oplog");
        auto renamed = rename_device(*founder.engine, founder.connection, perm::Actor{c.user},
                                     c.device, "Renamed", std::nullopt);
        if (c.refused) {
            EXPECT_EQ(refusal(renamed), *c.refused);
            EXPECT_EQ(count(founder.connection, "SELECT COUNT(*) FROM oplog"), before);
        } else {
            EXPECT_TRUE(renamed) << renamed.error().message();
            EXPECT_EQ(count(founder.connection, "SELECT COUNT(*) FROM oplog"), before + 1);
        }
    }
    // The rename is audited under the device, with the acting user as author.
    EXPECT_EQ(rows_of(founder.connection,
                      "SELECT action, entity FROM audit_log WHERE action = 'adm.device.renamed' "
                      "ORDER BY seq LIMIT 1"),
              (std::vector<std::string>{"adm.device.renamed|device:" + other.text()}));
}

TEST(SysRename, ARenameBeforeTheAdmissionWaitsAndOutlivesAReplacingAdmission) {
    TestPc founder = make_shop_pc(1, kNow);
    TestPc second = make_shop_pc(2, kNow);
    TestPc office = make_shop_pc(3, kNow);
    TestPc late = make_shop_pc(4, kNow);
    const FoundedBusiness founded = form_business(founder, {&second});
    add_staff(founder);
    // The second PC admits the office; the founder hears of it and renames the office.
    ASSERT_TRUE(admit_device(*second.engine, second.connection, founded.root_key, std::nullopt,
                             office.engine->device_id(), "Office"));
    send_own_ops(second, founder);
    ASSERT_TRUE(rename_device(*founder.engine, founder.connection, perm::Actor{kOwner},
                              office.engine->device_id(), "Office PC", "back"));

    // A PC that gets the founder's operations first holds the rename until the admission.
    send_own_ops(founder, late);
    EXPECT_EQ(count(late.connection, "SELECT COUNT(*) FROM pending_apply"), 1);
    EXPECT_EQ(count(late.connection, "SELECT COUNT(*) FROM devices_lww"), 0);
    send_own_ops(second, late);
    EXPECT_EQ(names(late), names(founder));
    EXPECT_EQ(names(late),
              (std::vector<std::string>{"A|Front till|NULL", "B|Till|NULL", "C|Office PC|back"}));

    // Applied straight to a PC without the row: it waits, stamping nothing.
    TestPc bare = make_shop_pc(5, kNow);
    const DeviceRenameProjection projection;
    EXPECT_EQ(
        testing::apply_directly(bare, projection, testing::ops_by(founder, founder).back()).value(),
        engine::ProjectionOutcome::wait("device:" + office.engine->device_id().text()));
    EXPECT_EQ(count(bare.connection, "SELECT COUNT(*) FROM devices_lww"), 0);

    // An earlier admission of the office, made by a PC whose clock was behind, takes the code
    // over but keeps the name the rename set.
    TestPc behind = make_shop_pc(6, kNow - 60'000);
    const records::DeviceAdmitted earlier{
        office.engine->device_id(), "Z", "Old name", std::nullopt,
        sign_root_statement(founded.root_key, records::kDeviceAdmittedKind, founded.business_id,
                            office.engine->device_id(), crypto::as_bytes("Z"))};
    std::vector<engine::OpDraft> drafts;
    drafts.push_back(engine::make_draft(kDeviceAdmittedOpKind, earlier).value());
    behind.write(std::move(drafts));
    for (TestPc* pc : {&founder, &late}) {
        send_own_ops(behind, *pc);
        EXPECT_EQ(names(*pc), (std::vector<std::string>{"A|Front till|NULL", "B|Till|NULL",
                                                        "Z|Office PC|back"}));
    }
    // A rebuild gives the same rows.
    ASSERT_TRUE(engine::rebuild_projections(*founder.engine, founder.connection));
    EXPECT_EQ(names(founder), names(late));
}

}  // namespace
}  // namespace vilo::core::sys
