// Tax presets, the company's tax settings and the tax settings the calculation reads.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "admin_test_support.h"
#include "vilo-core/acc/tax_settings.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/adm_tax_preset/tax_preset.h"
#include "vilo-core/tax/tax_events.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::adm_tax_preset {
namespace {

using admin_testing::as;
using admin_testing::kCashier;
using admin_testing::kOwner;
using engine::CoreError;
using engine::testing::rows_of;
using Json = nlohmann::ordered_json;

class TaxAdmin : public ::testing::Test {
  protected:
    std::expected<void, CoreError> preset(std::string_view key, const types::Id& user = kOwner) {
        return apply_tax_preset(*pc_.engine, pc_.connection, as(user), key);
    }
    std::expected<void, CoreError> save(const DocumentSettings& settings) {
        return save_tax_settings(*pc_.engine, pc_.connection, as(kOwner), settings);
    }
    std::expected<void, CoreError> set(const std::string& key, const Json& value) {
        return adm_settings::set_setting(*pc_.engine, pc_.connection, as(kOwner), key, value);
    }
    // Each operation of this PC after the first `from`: its kind and the id or key it writes.
    std::vector<std::string> ops_after(std::size_t from) {
        std::vector<std::string> out;
        const auto rows = rows_of(pc_.connection,
                                  "SELECT kind, json_extract(details_json, '$.rate_id'), "
                                  "json_extract(details_json, '$.class_id'), "
                                  "json_extract(details_json, '$.key') FROM oplog o JOIN "
                                  "audit_log a USING (device_id, seq) ORDER BY o.seq");
        for (std::size_t i = from; i < rows.size(); ++i) {
            out.push_back(rows[i]);
        }
        return out;
    }
    static std::string op(const std::string& kind, std::uint64_t rate, std::uint64_t klass,
                          const std::string& key) {
        auto text = [](std::uint64_t id) { return id == 0 ? "NULL" : types::Id(id).text(); };
        return kind + "|" + text(rate) + "|" + text(klass) + "|" + (key.empty() ? "NULL" : key);
    }

    engine::testing::TestPc pc_ = admin_testing::shop_pc();
};

TEST_F(TaxAdmin, ThePresetWritesRatesThenClassesThenTheSetting) {
    ASSERT_TRUE(preset("lk"));
    EXPECT_EQ(
        ops_after(0),
        (std::vector<std::string>{
            op("adm.tax.rate_upserted", 2111, 0, ""), op("adm.tax.rate_upserted", 2112, 0, ""),
            op("adm.tax.rate_upserted", 2113, 0, ""), op("adm.tax.class_upserted", 0, 2001, ""),
            op("adm.tax.class_upserted", 0, 2002, ""), op("adm.tax.class_upserted", 0, 2003, ""),
            op("adm.setting.set", 0, 0, "tax.preset")}));
    EXPECT_EQ(rows_of(pc_.connection, "SELECT name, rate_ids_json FROM tax_classes WHERE sort = 2"),
              (std::vector<std::string>{"Zero-rated|[\"" + types::Id(2112).text() + "\"]"}));
    EXPECT_EQ(rows_of(pc_.connection, "SELECT value_json FROM settings WHERE key = 'tax.preset'"),
              (std::vector<std::string>{"\"lk\""}));

    // "generic" afterwards finds the active zero and exempt rates and writes only its own
    // standard rate; its classes point at what exists.
    ASSERT_TRUE(preset("generic"));
    EXPECT_EQ(ops_after(7), (std::vector<std::string>{op("adm.tax.rate_upserted", 2101, 0, ""),
                                                      op("adm.tax.class_upserted", 0, 2001, ""),
                                                      op("adm.tax.class_upserted", 0, 2002, ""),
                                                      op("adm.tax.class_upserted", 0, 2003, ""),
                                                      op("adm.setting.set", 0, 0, "tax.preset")}));
    EXPECT_EQ(rows_of(pc_.connection, "SELECT rate_ids_json FROM tax_classes ORDER BY sort"),
              (std::vector<std::string>{"[\"" + types::Id(2101).text() + "\"]",
                                        "[\"" + types::Id(2112).text() + "\"]",
                                        "[\"" + types::Id(2113).text() + "\"]"}));
}

TEST_F(TaxAdmin, AnExistingZeroRateStandsInForThePresetsOwn) {
    ASSERT_TRUE(tax::upsert_tax_rate(*pc_.engine, pc_.connection, as(kOwner),
                                     {types::Id(500), "Nil", 0, true, tax::TaxKind::Zero}));
    ASSERT_TRUE(preset("lk"));
    EXPECT_EQ(
        ops_after(1),
        (std::vector<std::string>{
            op("adm.tax.rate_upserted", 2111, 0, ""), op("adm.tax.rate_upserted", 2113, 0, ""),
            op("adm.tax.class_upserted", 0, 2001, ""), op("adm.tax.class_upserted", 0, 2002, ""),
            op("adm.tax.class_upserted", 0, 2003, ""), op("adm.setting.set", 0, 0, "tax.preset")}));
    EXPECT_EQ(rows_of(pc_.connection, "SELECT rate_ids_json FROM tax_classes WHERE sort = 2"),
              (std::vector<std::string>{"[\"" + types::Id(500).text() + "\"]"}));
}

TEST_F(TaxAdmin, UnknownPresetsAndUsersWithoutThePermissionWriteNothing) {
    for (const char* key : {"Generic", "LK", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(preset(key).error(), CoreError::validation("adm-err-preset"));
    }
    EXPECT_EQ(preset("lk", kCashier).error(), CoreError::forbidden("adm.tax.edit"));
    EXPECT_TRUE(ops_after(0).empty());
}

TEST_F(TaxAdmin, SettingsReadTheirDefaultsAndSaveOnlyWhatChanged) {
    const DocumentSettings defaults = load_document_settings(pc_.connection).value();
    EXPECT_EQ(defaults, (DocumentSettings{"", "per_line", "a4", false, false, true}));
    ASSERT_TRUE(save(defaults));
    EXPECT_TRUE(ops_after(0).empty());

    DocumentSettings per_document = defaults;
    per_document.rounding_mode = "per_document";
    ASSERT_TRUE(save(per_document));
    EXPECT_EQ(ops_after(0),
              (std::vector<std::string>{op("adm.setting.set", 0, 0, "tax.rounding_mode")}));

    DocumentSettings everything{"  VAT-1 ", "per_line", "a5", true, true, false};
    ASSERT_TRUE(save(everything));
    EXPECT_EQ(ops_after(1),
              (std::vector<std::string>{op("adm.setting.set", 0, 0, "tax.registered"),
                                        op("adm.setting.set", 0, 0, "tax.number"),
                                        op("adm.setting.set", 0, 0, "tax.prices_include_tax"),
                                        op("adm.setting.set", 0, 0, "tax.rounding_mode"),
                                        op("adm.setting.set", 0, 0, "sal.template.invoice"),
                                        op("adm.setting.set", 0, 0, "pur.return_tax")}));
    EXPECT_EQ(load_document_settings(pc_.connection).value(),
              (DocumentSettings{"VAT-1", "per_line", "a5", true, true, false}));
    EXPECT_EQ(acc::load_tax_settings(pc_.connection).value(),
              (tax::TaxSettings{true, true, false}));
}

TEST_F(TaxAdmin, SavingChecksTheNumberAndTheCatalogue) {
    EXPECT_EQ(save({"   ", "per_line", "a4", true, false, true}).error(),
              CoreError::validation("adm-err-tax-number"));
    EXPECT_EQ(save({std::string(41, '9'), "per_line", "a4", false, false, true}).error(),
              CoreError::validation("invalid value for tax.number"));
    EXPECT_EQ(save({"", "per_doc", "a4", false, false, true}).error(),
              CoreError::validation("invalid value for tax.rounding_mode"));
    EXPECT_TRUE(ops_after(0).empty());
    EXPECT_TRUE(save({"", "per_line", "a4", false, false, true}));
}

TEST_F(TaxAdmin, TheNumberFallsBackToTheCompanysTaxIds) {
    ASSERT_TRUE(pc_.connection.exec(
        R"(UPDATE company SET tax_ids_json = '{"reg":7,"vat":"V-77","tin":"T-1"}')"));
    EXPECT_EQ(load_document_settings(pc_.connection)->tax_number, "V-77");
    // Saving that number while the key is absent writes nothing.
    DocumentSettings same = load_document_settings(pc_.connection).value();
    ASSERT_TRUE(save(same));
    EXPECT_TRUE(ops_after(0).empty());
    for (const char* stored : {"[\"V\"]", "not json", "{\"n\":1}"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(pc_.connection.execute("UPDATE company SET tax_ids_json = ?1", stored));
        EXPECT_EQ(load_document_settings(pc_.connection)->tax_number, "");
    }
    ASSERT_TRUE(set("tax.number", "OWN"));
    EXPECT_EQ(load_document_settings(pc_.connection)->tax_number, "OWN");
}

TEST_F(TaxAdmin, ReturnTaxIsAddedUnlessExactlyNone) {
    ASSERT_TRUE(pc_.connection.exec(
        "INSERT INTO settings(key, value_json, hlc) VALUES ('pur.return_tax', '\"None\"', x'')"));
    DocumentSettings read = load_document_settings(pc_.connection).value();
    EXPECT_TRUE(read.return_tax_added);
    ASSERT_TRUE(save(read));
    EXPECT_TRUE(ops_after(0).empty());
    ASSERT_TRUE(set("pur.return_tax", "none"));
    EXPECT_FALSE(load_document_settings(pc_.connection)->return_tax_added);
}

TEST(TaxSettingsReader, RoundsPerDocumentOnlyWhenExactlyAsked) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> stored;
        tax::TaxSettings expected;
    };
    const Case cases[] = {
        {{}, {false, false, false}},
        {{{"tax.registered", "true"}, {"tax.rounding_mode", "\"per_document\""}},
         {true, false, true}},
        {{{"tax.prices_include_tax", "true"}, {"tax.rounding_mode", "\"Per_Document\""}},
         {false, true, false}},
        {{{"tax.rounding_mode", "\"per_line\""}}, {false, false, false}},
    };
    for (const Case& c : cases) {
        auto pc = admin_testing::shop_pc();
        for (const auto& [key, value] : c.stored) {
            ASSERT_TRUE(pc.connection.execute(
                "INSERT INTO settings(key, value_json, hlc) VALUES (?1, ?2, x'')", key, value));
        }
        EXPECT_EQ(acc::load_tax_settings(pc.connection).value(), c.expected);
    }
    auto pc = admin_testing::shop_pc();
    ASSERT_TRUE(pc.connection.exec(
        "INSERT INTO settings(key, value_json, hlc) VALUES ('tax.registered', '1', x'')"));
    EXPECT_TRUE(acc::load_tax_settings(pc.connection).error().is<CoreError::Encoding>());
}

}  // namespace
}  // namespace vilo::core::adm_tax_preset
