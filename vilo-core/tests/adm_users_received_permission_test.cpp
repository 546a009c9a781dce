// The check of operations received from other PCs: which permission each needed, whom it
// judges, and the row it records.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adm_users_test_support.h"
#include "vilo-core/adm_users/received_permission.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-core/records/customer_updated.h"
#include "vilo-core/records/document_converted.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/records/supplier_bill.h"
#include "vilo-core/sys/device_commands.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::adm_users {
namespace {

using engine::CoreError;
using engine::testing::count;
using engine::testing::rows_of;
using engine::testing::tid;

constexpr std::uint64_t kStart = 1'700'000'000'000;
const types::Id kOwner = tid(301);
const types::Id kManager = tid(302);
const types::Id kCashier = tid(303);
const types::Id kEditor = tid(304);  // may edit settings, not the consent policy
const types::Id kStranger = tid(399);
const types::Id kEditorRole = tid(950);

// The registrations of kinds whose components this program does not register yet.
const engine::OpKind kSettingSet{"adm.setting.edit", records::kSettingSetKind, 1, true, nullptr};
const engine::OpKind kConverted{"sal.invoice.create", records::kDocumentConvertedKind, 1, true,
                                nullptr};
const engine::OpKind kCustomerUpdated{"cus.customer.edit", records::kCustomerUpdatedKind, 2, true,
                                      nullptr};
const engine::OpKind kBillIssued{"pur.bill.manage", records::kBillIssuedKind, 2, true, nullptr};
const engine::OpKind kDeviceAdmitted{"adm.device.manage", records::kDeviceAdmittedKind, 1, true,
                                     nullptr};
const engine::OpKind kFact{std::nullopt, "test.fact", 1, true, nullptr};

template <class T>
std::vector<std::uint8_t> bytes_of(const T& record) {
    return types::encoding::encode_payload(record).value();
}

records::CustomerUpdated customer_change(bool phones, bool credit) {
    records::CustomerUpdated change{tid(600), {}};
    if (phones) {
        change.fields.phones = std::vector<records::PhoneEntry>{{"077 123", "077123", {}, true}};
    }
    if (credit) {
        change.fields.credit_limit = std::optional<types::Money>(types::Money(50'000));
    }
    return change;
}

records::BillIssued bill_approved_by(std::optional<types::Id> approver) {
    records::BillIssued bill;
    if (approver) {
        bill.three_way = records::three_way_outcome::Overridden{*approver, {}};
    } else {
        bill.three_way = records::three_way_outcome::Clean{};
    }
    return bill;
}

class ReceivedPermission : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::found_business(judge_, founder_, testing::root_secret(1));
        testing::add_user(judge_, {kOwner, perm::owner_role_id, "Olive", "1357"});
        testing::add_user(judge_, {kManager, perm::manager_role_id, "Mona", "2468"});
        testing::add_user(judge_, {kCashier, perm::cashier_role_id, "Cara", "9753"});
        testing::add_role(judge_, kEditorRole, {"adm.setting.edit"});
        testing::add_user(judge_, {kEditor, kEditorRole, "Ed", "8642"});
    }

    // The row the check records for one operation, as "user|permission", or "none".
    std::expected<std::string, CoreError> judge(const engine::OpKind& kind,
                                                std::vector<std::uint8_t> payload,
                                                std::optional<types::Id> author,
                                                std::uint16_t schema_ver = 0,
                                                std::optional<types::DeviceId> device = {}) {
        oplog::Envelope op;
        op.kind = std::string(kind.kind);
        op.schema_ver = schema_ver == 0 ? kind.schema_ver : schema_ver;
        op.payload = std::move(payload);
        op.actor_user_id = author;
        op.device_id = device.value_or(remote_);
        op.seq = ++seq_;
        op.hlc = types::Hlc{kStart + seq_, 0, op.device_id};
        auto tx = store::Transaction::begin(judge_.connection);
        EXPECT_TRUE(tx);
        auto ctx = judge_.context();
        auto checked = check_received_permission(ctx, op, kind);
        EXPECT_TRUE(tx->commit());
        if (!checked) {
            return std::unexpected(checked.error());
        }
        const auto row =
            rows_of(judge_.connection,
                    "SELECT lower(hex(user_id)), permission FROM permission_mismatches "
                    "WHERE seq = " +
                        std::to_string(seq_));
        return row.empty() ? "none" : row.front();
    }

    static std::string row(const types::Id& user, const char* permission) {
        return types::hex_encode(user.bytes()) + "|" + permission;
    }

    engine::testing::TestPc judge_ = testing::make_shop_pc(51, kStart);
    types::DeviceId founder_ = engine::testing::test_key(53).device_id();
    types::DeviceId remote_ = engine::testing::test_key(52).device_id();
    std::uint64_t seq_ = 0;
};

TEST_F(ReceivedPermission, EachOperationIsJudgedByWhatItNeeded) {
    const types::Id nobody{};
    struct Case {
        const char* name;
        const engine::OpKind* kind;
        std::vector<std::uint8_t> payload;
        std::optional<types::Id> author;
        std::string recorded;
        std::uint16_t schema_ver = 0;
    };
    const std::vector<Case> cases = {
        {"one's own PIN", &kUserPinChangedKind, bytes_of(records::UserPinChanged{kCashier, "h"}),
         kCashier, "none"},
        {"another's PIN", &kUserPinChangedKind, bytes_of(records::UserPinChanged{kManager, "h"}),
         kCashier, row(kCashier, "adm.user.manage")},
        {"another's password by an owner", &kUserPasswordSetKind,
         bytes_of(records::UserPasswordSet{kCashier, "h"}), kOwner, "none"},
        {"an escrow without author", &kUserRootEscrowSetKind,
         bytes_of(records::RootEscrowSet{kOwner, {}}), std::nullopt,
         row(nobody, "adm.user.manage")},
        {"the consent setting", &kSettingSet,
         bytes_of(records::SettingSet{"crm.marketing.require_opt_in", "true"}), kEditor,
         row(kEditor, "crm.consent.policy")},
        {"another setting", &kSettingSet, bytes_of(records::SettingSet{"sal.quote.days", "30"}),
         kEditor, "none"},
        {"a setting by a manager", &kSettingSet,
         bytes_of(records::SettingSet{"sal.quote.days", "30"}), kManager,
         row(kManager, "adm.setting.edit")},
        {"a delivery note by a cashier", &kConverted,
         bytes_of(records::DocumentConverted{tid(1), tid(2), "delivery_note", {}}), kCashier,
         row(kCashier, "sal.delivery.manage")},
        {"a sales order by a manager", &kConverted,
         bytes_of(records::DocumentConverted{tid(1), tid(2), "sales_order", {}}), kManager, "none"},
        {"an invoice by a cashier", &kConverted,
         bytes_of(records::DocumentConverted{tid(1), tid(2), "invoice", {}}), kCashier,
         row(kCashier, "sal.invoice.create")},
        {"phones only", &kCustomerUpdated, bytes_of(customer_change(true, false)), kCashier,
         row(kCashier, "cus.customer.edit")},
        {"a credit limit, tested first", &kCustomerUpdated, bytes_of(customer_change(true, true)),
         kCashier, row(kCashier, "cus.customer.credit_edit")},
        {"a credit limit in the first layout", &kCustomerUpdated,
         bytes_of(records::CustomerUpdatedV1{
             tid(600),
             {std::nullopt, std::nullopt, std::nullopt,
              std::optional<types::Money>(types::Money(9)), std::nullopt}}),
         kCashier, row(kCashier, "cus.customer.credit_edit"), 1},
        {"a credit limit by a manager", &kCustomerUpdated, bytes_of(customer_change(false, true)),
         kManager, "none"},
        {"an author this PC does not know", &kUserUpdatedKind,
         bytes_of(records::UserUpdated{kCashier, {}}), kStranger,
         row(kStranger, "adm.user.manage")},
        {"a system kind without author", &kDeviceAdmitted, bytes_of(records::DeviceAdmitted{}),
         std::nullopt, "none"},
        {"a kind without permission", &kFact, {}, std::nullopt, "none"},
        {"an override approved by a manager", &kBillIssued, bytes_of(bill_approved_by(kManager)),
         kOwner, row(kManager, "pur.three_way.override")},
        {"an override approved by the owner", &kBillIssued, bytes_of(bill_approved_by(kOwner)),
         kManager, "none"},
        {"an override approved by a stranger", &kBillIssued, bytes_of(bill_approved_by(kStranger)),
         kOwner, row(kStranger, "pur.three_way.override")},
        {"a bill without override by a cashier", &kBillIssued,
         bytes_of(bill_approved_by(std::nullopt)), kCashier, row(kCashier, "pur.bill.manage")},
    };
    for (const Case& c : cases) {
        const auto recorded = judge(*c.kind, c.payload, c.author, c.schema_ver);
        ASSERT_TRUE(recorded) << c.name << ": " << recorded.error().message();
        EXPECT_EQ(*recorded, c.recorded) << c.name;
    }
    const auto unreadable = judge(kCustomerUpdated, {0x01}, kCashier);
    ASSERT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.error().message().starts_with("encoding: cus.customer.updated: "))
        << unreadable.error().message();
}

TEST_F(ReceivedPermission, AUserCreatedByItselfCountsOnlyFromTheFoundingPc) {
    const types::Id self = tid(310);
    testing::add_user(judge_, {self, perm::owner_role_id, "Self", "1470"});
    const auto created =
        bytes_of(testing::user_created({self, perm::owner_role_id, "Self", "1470"}));
    EXPECT_EQ(judge(kUserCreatedKind, created, self, 0, founder_).value(), "none");
    EXPECT_EQ(judge(kUserCreatedKind, created, self).value(), row(self, "adm.user.manage"));
    EXPECT_EQ(judge(kUserCreatedKind, created, kOwner).value(), "none");
    EXPECT_EQ(judge(kUserCreatedKind, created, kManager).value(), row(kManager, "adm.user.manage"));
}

TEST_F(ReceivedPermission, OnlyOperationsOfOtherPcsAreJudgedOnceEach) {
    auto remote = testing::make_shop_pc(52, kStart + 10);
    // The business admits the remote PC, so its operations pass the gate and reach the check.
    const auto root = oplog::signing_key_from_seed(testing::root_secret(1).bytes());
    ASSERT_TRUE(sys::admit_device(*judge_.engine, judge_.connection, root, std::nullopt,
                                  remote.engine->device_id(), "Till"));
    records::UserFields fields;
    fields.display_name = "Renamed";
    const auto batch = remote.write(
        {*engine::make_draft(kUserUpdatedKind, records::UserUpdated{kManager, fields})}, kCashier);
    ASSERT_EQ(batch.size(), 1u);
    judge_.receive(batch);
    judge_.receive(batch);
    EXPECT_EQ(rows_of(judge_.connection,
                      "SELECT lower(hex(user_id)), permission FROM permission_mismatches"),
              (std::vector<std::string>{row(kCashier, "adm.user.manage")}));
    // The operation stays applied.
    EXPECT_EQ(rows_of(judge_.connection, "SELECT display_name FROM users WHERE id = X'" +
                                             types::hex_encode(kManager.bytes()) + "'"),
              (std::vector<std::string>{"Renamed"}));
    // The same change made on this PC is not judged here.
    judge_.write({*engine::make_draft(kUserUpdatedKind, records::UserUpdated{kManager, fields})},
                 kCashier);
    EXPECT_EQ(count(judge_.connection, "SELECT COUNT(*) FROM permission_mismatches"), 1);
}

}  // namespace
}  // namespace vilo::core::adm_users
