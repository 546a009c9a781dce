// Business settings: the catalogue's checks, the stored JSON forms, the command with its
// permission, the last-writer-wins apply, the typed readers and the shared one-row readers.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "admin_test_support.h"
#include "vilo-core/adm_company/company_update.h"
#include "vilo-core/adm_settings/row_readers.h"
#include "vilo-core/adm_settings/setting_catalogue.h"
#include "vilo-core/adm_settings/setting_json.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::adm_settings {
namespace {

using admin_testing::apply_op;
using admin_testing::as;
using admin_testing::kCashier;
using admin_testing::kManager;
using admin_testing::kOwner;
using admin_testing::kStart;
using admin_testing::op_at;
using engine::CoreError;
using engine::testing::rows_of;
using Json = nlohmann::ordered_json;

TEST(SettingsCatalogue, HoldsTheSeventySixKeysInTheirOrder) {
    const auto catalogue = setting_catalogue();
    ASSERT_EQ(catalogue.size(), 76u);
    std::set<std::string_view> keys;
    for (const SettingEntry& entry : catalogue) {
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
    }
    EXPECT_EQ(catalogue[0].key, "shl.accent");
    EXPECT_EQ(catalogue[18].key, "tax.preset");
    EXPECT_EQ(catalogue[29].key, "sal.quotation.valid_days");
    EXPECT_EQ(catalogue[56].key, "pur.return_tax");
    EXPECT_EQ(catalogue[75].key, "cat.party_list_validity_days");
    EXPECT_EQ(find_setting("pur.three_way.amount_tolerance")->max, 10'000'000'000);
    EXPECT_EQ(find_setting("pos.printer"), nullptr);
}

TEST(SettingsCatalogue, AcceptsOnlyItsValues) {
    struct Case {
        std::string key;
        Json value;
        bool accepted;
    };
    const std::string three_letters = "\xE0\xB6\x85\xE0\xB6\x86\xE0\xB6\x87";  // three Sinhala
    const Case cases[] = {
        {"sal.quotation.valid_days", 1, true},
        {"sal.quotation.valid_days", 365, true},
        {"sal.quotation.valid_days", 0, false},
        {"sal.quotation.valid_days", 366, false},
        {"sal.quotation.valid_days", Json::parse("30.5"), false},
        {"sal.quotation.valid_days", Json::parse("30.0"), false},
        {"sal.quotation.valid_days", Json::parse("1e2"), false},
        {"sal.quotation.valid_days", "30", false},
        {"sal.quotation.valid_days", nullptr, false},
        {"tax.rounding_mode", "per_document", true},
        {"tax.rounding_mode", "Per_Line", false},
        {"pur.three_way.amount_tolerance", 10'000'000'000, true},
        {"pur.three_way.amount_tolerance", 10'000'000'001, false},
        {"pur.three_way.amount_tolerance", -1, false},
        // Above the signed 64-bit range.
        {"pur.three_way.amount_tolerance", Json::parse("9223372036854775808"), false},
        {"inv.business_barcode_prefix", "20", true},
        {"inv.business_barcode_prefix", three_letters.substr(0, 6), true},
        {"inv.business_barcode_prefix", three_letters, false},
        {"inv.business_barcode_prefix", std::string("\xFF\xFE"), false},
        {"tax.registered", true, true},
        {"tax.registered", 1, false},
        {"tax.registered", "true", false},
        {"shl.accent", "#0E6B5C", true},
        {"shl.accent", "#0e6b5c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.value.dump(-1, ' ', false, Json::error_handler_t::replace));
        const auto checked = validate_setting(c.key, c.value);
        if (c.accepted) {
            EXPECT_TRUE(checked) << checked.error().message();
        } else {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error(), CoreError::validation("invalid value for " + c.key));
        }
    }
    EXPECT_EQ(validate_setting("pos.printer", "usb").error(),
              CoreError::validation("unknown setting pos.printer"));
}

TEST(SettingOperation, WritesTheCompactJsonForm) {
    struct Case {
        std::string key;
        Json value;
        std::string stored;
    };
    const Case cases[] = {
        {"sal.template.invoice", "a4", "\"a4\""},
        {"tax.registered", true, "true"},
        {"sal.quotation.valid_days", 30, "30"},
        {"pos.cash_rounding", 0, "0"},
        {"tax.number", "VAT \"7\"", R"("VAT \"7\"")"},
        // Non-ASCII text stays UTF-8, not escaped.
        {"inv.business_barcode_prefix", "\xE0\xB6\x85\xE0\xB6\x86", "\"\xE0\xB6\x85\xE0\xB6\x86\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto draft = setting_operation(c.key, c.value);
        ASSERT_TRUE(draft) << draft.error().message();
        EXPECT_EQ(draft->kind, &kSettingSetOp);
        const auto payload =
            types::encoding::decode_payload_exact<records::SettingSet>(draft->payload);
        EXPECT_EQ(payload, (records::SettingSet{c.key, c.stored}));
    }
    EXPECT_EQ(setting_operation("pos.printer", 1).error(),
              CoreError::validation("unknown setting pos.printer"));

    engine::Drafts drafts;
    ASSERT_TRUE(push_setting_operation_if(drafts, false, "pos.printer", 1));
    ASSERT_TRUE(push_setting_operation_if(drafts, true, "tax.registered", false));
    EXPECT_EQ(drafts.size(), 1u);
    EXPECT_FALSE(push_setting_operation_if(drafts, true, "tax.registered", "no"));
}

class SetSetting : public ::testing::Test {
  protected:
    std::expected<void, CoreError> set(const types::Id& user, const std::string& key,
                                       const Json& value) {
        return set_setting(*pc_.engine, pc_.connection, as(user), key, value);
    }
    std::vector<std::string> settings() {
        return rows_of(pc_.connection, "SELECT key, value_json FROM settings ORDER BY key");
    }

    engine::testing::TestPc pc_ = admin_testing::shop_pc();
};

TEST_F(SetSetting, StoresTheValueThroughOneOperation) {
    ASSERT_TRUE(set(kOwner, "sal.template.invoice", "a5"));
    ASSERT_TRUE(set(kOwner, "tax.registered", true));
    EXPECT_EQ(settings(),
              (std::vector<std::string>{"sal.template.invoice|\"a5\"", "tax.registered|true"}));
    EXPECT_EQ(read_setting_json<std::string>(pc_.connection, "sal.template.invoice").value(), "a5");
    EXPECT_EQ(admin_testing::ops_of_kind(pc_.connection, "adm.setting.set"), 2);
    EXPECT_EQ(rows_of(pc_.connection, "SELECT action, details_json FROM audit_log ORDER BY seq"),
              (std::vector<std::string>{
                  R"(adm.setting.set|{"key":"sal.template.invoice","value_json":"\"a5\""})",
                  R"(adm.setting.set|{"key":"tax.registered","value_json":"true"})"}));
}

TEST_F(SetSetting, RefusalsWriteNothing) {
    // The manager may change settings but not the marketing consent rule.
    ASSERT_TRUE(pc_.connection.execute(
        "UPDATE role_permissions SET flag = 1 WHERE role_id = ?1 AND permission_key = "
        "'adm.setting.edit'",
        perm::manager_role_id));
    ASSERT_TRUE(set(kManager, "rep.week_start", "sunday"));
    EXPECT_EQ(set(kManager, "crm.marketing.require_opt_in", true).error(),
              CoreError::forbidden("crm.consent.policy"));
    EXPECT_EQ(set(kCashier, "rep.week_start", "monday").error(),
              CoreError::forbidden("adm.setting.edit"));
    ASSERT_TRUE(set(kOwner, "crm.marketing.require_opt_in", true));

    // The catalogue is checked before the write begins: even a refused write reports it.
    pc_.engine->set_restore_pending(true);
    EXPECT_EQ(set(kOwner, "sal.quotation.valid_days", 0).error(),
              CoreError::validation("invalid value for sal.quotation.valid_days"));
    EXPECT_EQ(set(kOwner, "sal.quotation.valid_days", 14).error(),
              CoreError::validation("adm-err-restore-pending"));
    pc_.engine->set_restore_pending(false);

    EXPECT_EQ(settings(), (std::vector<std::string>{"crm.marketing.require_opt_in|true",
                                                    "rep.week_start|\"sunday\""}));
    EXPECT_EQ(admin_testing::ops_of_kind(pc_.connection, "adm.setting.set"), 2);
}

TEST(SettingApply, TheLaterClockWinsAndTheCatalogueIsNotAsked) {
    auto pc = admin_testing::shop_pc();
    const adm_company::CompanyProjection projection;
    auto apply = [&](const std::string& key, const std::string& value, std::uint64_t wall) {
        auto done = apply_op(projection, pc.connection,
                             op_at(kSettingSetOp, records::SettingSet{key, value}, wall));
        ASSERT_TRUE(done) << done.error().message();
    };
    apply("rep.week_start", "\"sunday\"", kStart + 20);
    apply("rep.week_start", "\"monday\"", kStart + 10);
    apply("rep.week_start", "\"neither\"", kStart + 20);
    // Another PC's program may know keys and values this one does not.
    apply("pos.printer", "{\"usb\":1}", kStart);
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT key, value_json, hex(substr(hlc, 1, 8)) FROM "
                      "settings ORDER BY key"),
              (std::vector<std::string>{"pos.printer|{\"usb\":1}|0000018BCFE56800",
                                        "rep.week_start|\"sunday\"|0000018BCFE56814"}));

    oplog::Envelope zero = op_at(kSettingSetOp, records::SettingSet{"a", "1"}, kStart);
    zero.schema_ver = 0;
    EXPECT_EQ(apply_op(projection, pc.connection, zero).error(),
              CoreError::encoding("adm.setting.set: no reader for v0"));
    oplog::Envelope cut = op_at(kSettingSetOp, records::SettingSet{"a", "1"}, kStart);
    cut.payload.pop_back();
    const auto refused = apply_op(projection, pc.connection, cut);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with("encoding: adm.setting.set: "))
        << refused.error().message();
    EXPECT_EQ(pc.engine->registry().describe_payload(
                  "adm.setting.set", 1,
                  *types::encoding::encode_payload(records::SettingSet{"k", "\"v\""})),
              (Json{{"key", "k"}, {"value_json", "\"v\""}}));
}

TEST(SettingReaders, ReadTheStoredJsonAsTheirType) {
    auto pc = admin_testing::shop_pc();
    auto& c = pc.connection;
    ASSERT_TRUE(
        c.exec("INSERT INTO settings(key, value_json, hlc) VALUES "
               "('int', '-42', x''), ('big', '9223372036854775807', x''), ('spaced', '7 \n\t\r', "
               "x''), ('tail', '7 x', x''), ('text', '\"a4\"', x''), ('flag', 'true', x'')"));
    EXPECT_EQ(read_setting_json<std::int64_t>(c, "int").value(), -42);
    EXPECT_EQ(read_setting_json<std::int64_t>(c, "big").value(), 9223372036854775807);
    EXPECT_EQ(read_setting_json<std::int64_t>(c, "spaced").value(), 7);
    EXPECT_EQ(read_setting_json<std::int64_t>(c, "never").value(), std::nullopt);
    EXPECT_EQ(read_setting_i64_or(c, "int", 5).value(), -42);
    EXPECT_EQ(read_setting_i64_or(c, "never", 5).value(), 5);
    EXPECT_EQ(read_setting_json<bool>(c, "flag").value(), true);

    // A value of another type, or one followed by anything but white space, is an error and
    // never reads as absent.
    for (const char* key : {"tail", "text"}) {
        SCOPED_TRACE(key);
        const auto wrong = read_setting_json<std::int64_t>(c, key);
        ASSERT_FALSE(wrong);
        EXPECT_TRUE(wrong.error().is<CoreError::Encoding>());
        EXPECT_NE(wrong.error().message().find(" at line 1 column "), std::string::npos)
            << wrong.error().message();
    }
    EXPECT_FALSE(read_setting_i64_or(c, "flag", 5));
}

TEST(SharedRowReaders, ReadOneRowEachAndFailWithoutIt) {
    auto pc = admin_testing::shop_pc();
    auto& c = pc.connection;
    const types::DeviceId device = pc.engine->device_id();
    ASSERT_TRUE(c.execute(
        "INSERT INTO devices(device_id, code, name, status, admitted_hlc) VALUES (?1, 'K', "
        "'Till', 'active', zeroblob(44))",
        device));
    const types::Id party(70);
    ASSERT_TRUE(c.execute(
        "INSERT INTO party_ledger_entries(id, party_id, role, entry_date, hlc, kind, "
        "document_id, debit, credit) VALUES (?1, ?2, 'customer', 5000, zeroblob(44), "
        "'opening', NULL, 2500, 0), (?3, ?2, 'customer', 5000, zeroblob(44), 'opening', ?2, 1, "
        "0)",
        types::Id(80), party, types::Id(81)));
    // Two issued supplier bills in March (one an opening balance), one draft, one in April.
    ASSERT_TRUE(c.exec(R"sql(
INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date, currency,
    version_hlc) VALUES
    (x'01', 'supplier_bill', x'', 'issued', 30, 100, 'LKR', x''),
    (x'02', 'supplier_bill', x'', 'issued', 30, 150, 'LKR', x''),
    (x'03', 'supplier_bill', x'', 'draft', 10, 120, 'LKR', x''),
    (x'04', 'supplier_bill', x'', 'issued', 30, 200, 'LKR', x'');
INSERT INTO document_lines(id, document_id, line_no, description, qty, line_total,
    tax_amount, source_line_id) VALUES
    (x'11', x'01', 1, 'a', 1000, 1150, 150, NULL),
    (x'12', x'01', 2, 'b', 1000, 500, 0, x'99'),
    (x'13', x'02', 1, 'c', 1000, 900, 0, NULL),
    (x'14', x'03', 1, 'd', 1000, 700, 0, NULL),
    (x'15', x'04', 1, 'e', 1000, 300, 0, NULL);
INSERT INTO pur_doc_ext(document_id, is_opening) VALUES (x'02', 1);
INSERT INTO pos_cash_moves(id, shift_id, direction, amount, category) VALUES
    (x'21', x'', 'out', 400, 'petty_expense'), (x'22', x'', 'in', 50, 'petty_expense'),
    (x'23', x'', 'out', 60, 'float');
INSERT INTO money_movements(id, account_id, amount, kind, hlc, device_id, at_ms) VALUES
    (x'21', x'', -400, 'cash_out', x'', x'', 100), (x'22', x'', 50, 'cash_in', x'', x'', 100),
    (x'23', x'', -60, 'cash_out', x'', x'', 100), (x'24', x'', -30, 'over_short', x'', x'', 100),
    (x'25', x'', 10, 'over_short', x'', x'', 150), (x'26', x'', -99, 'over_short', x'', x'', 200);
)sql"));

    EXPECT_EQ(read_user_display_name(c, kOwner).value(), "Olive");
    EXPECT_EQ(device_code(c, device).value(), "K");
    EXPECT_EQ(customer_opening_entry(c, types::Id(80)).value(),
              (CustomerOpeningEntry{party, types::Money(2500), types::Money(0), 5000}));
    EXPECT_EQ(purchases_net_between(c, 100, 200).value(), types::Money(1000));
    EXPECT_EQ(purchases_net_between(c, 300, 400).value(), types::Money(0));
    EXPECT_EQ(petty_expenses_between(c, 100, 200).value(), types::Money(400));
    EXPECT_EQ(over_short_between(c, 100, 200).value(), types::Money(20));

    // A missing row is a database error, whatever the reader.
    const std::vector<engine::CoreError> missing = {
        read_user_display_name(c, types::Id(9)).error(),
        device_code(c, engine::testing::test_key(99).device_id()).error(),
        customer_opening_entry(c, types::Id(81)).error()};
    for (const CoreError& error : missing) {
        EXPECT_TRUE(error.is<CoreError::Sqlite>()) << error.message();
    }
}

}  // namespace
}  // namespace vilo::core::adm_settings
