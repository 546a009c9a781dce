// The purchasing component: its place among the components, the walk-in supplier through a
// rebuild, the purchasing settings and the free-goods view; and party name normalisation.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "admin_test_support.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/components/components.h"
#include "vilo-core/cus/name_text.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/pur/pur_component.h"
#include "vilo-core/pur/pur_settings.h"

namespace vilo::core::pur {
namespace {

using admin_testing::as;
using admin_testing::kOwner;
using engine::CoreError;
using engine::testing::rows_of;

TEST(Components, TaxCustomersPurchasingAndAccountingInTheirPlaces) {
    const engine::ComponentRegistry registry = components::build_component_registry();
    std::vector<std::string> steps;
    for (const auto& m : registry.migrations()) {
        steps.push_back(m.component + " " + std::to_string(m.version));
    }
    auto at = [&](const std::string& step) {
        const auto found = std::find(steps.begin(), steps.end(), step);
        EXPECT_NE(found, steps.end()) << step;
        return found - steps.begin();
    };
    EXPECT_LT(at("company 1"), at("tax 1"));
    EXPECT_LT(at("tax 3"), at("doc 1"));
    EXPECT_LT(at("doc 1"), at("cus 1"));
    EXPECT_LT(at("cus 1"), at("pur 1"));
    EXPECT_LT(at("pur 6"), at("acc 10"));
    EXPECT_LT(at("acc 10"), at("update 1"));
    for (const char* kind : {"adm.company.updated", "adm.setting.set", "adm.tax.rate_upserted",
                             "adm.tax.class_upserted", "acc.external_map.set"}) {
        EXPECT_NE(registry.projection_for(kind), nullptr) << kind;
    }
    // Kinds wait, parked, until the projection that applies them is registered with them.
    for (const char* kind : {"pur.po.converted", "pur.po.sent", "acc.opening.confirmed"}) {
        EXPECT_EQ(registry.op_kind(kind), nullptr) << kind;
    }
    EXPECT_EQ(registry.op_kind("adm.company.updated")->schema_ver, 2);
    EXPECT_NE(registry.lww_table("company_lww"), nullptr);
    EXPECT_NE(registry.lww_table("pur_draft_lww"), nullptr);
}

std::vector<std::string> walk_in(store::Connection& c) {
    return rows_of(c,
                   "SELECT hex(p.id), p.code, p.kind, p.name, p.name_norm, p.is_supplier, "
                   "p.is_system, p.active, s.default_currency FROM parties p LEFT JOIN "
                   "supplier_profiles s ON s.party_id = p.id WHERE p.code = 'WALK-IN-SUP'");
}

TEST(WalkInSupplier, ExistsOnEveryPcAndComesBackAfterARebuild) {
    auto pc = admin_testing::shop_pc();
    EXPECT_EQ(walk_in(pc.connection),
              (std::vector<std::string>{"00000000000000000000000000000FA2|WALK-IN-SUP|business|"
                                        "Walk-in supplier|walk in supplier|1|1|1|USD"}));

    // The seed leaves an existing supplier alone.
    ASSERT_TRUE(
        pc.connection.exec("UPDATE parties SET name = 'Renamed' WHERE code = "
                           "'WALK-IN-SUP'; UPDATE company SET currency = 'LKR'"));
    ASSERT_TRUE(seed_walk_in_supplier(pc.connection));
    EXPECT_EQ(rows_of(pc.connection, "SELECT name FROM parties WHERE code = 'WALK-IN-SUP'"),
              (std::vector<std::string>{"Renamed"}));

    // A rebuild clears the supplier tables and seeds the profile again with the company's
    // currency as it stands then; the company's own reset has run by that time.
    ASSERT_TRUE(pc.connection.exec(
        "INSERT INTO supplier_profiles(party_id, default_currency) VALUES (x'0A', 'EUR')"));
    ASSERT_TRUE(engine::rebuild_projections(*pc.engine, pc.connection));
    EXPECT_EQ(rows_of(pc.connection,
                      "SELECT hex(party_id), default_currency FROM "
                      "supplier_profiles"),
              (std::vector<std::string>{"00000000000000000000000000000FA2|USD"}));
    EXPECT_EQ(rows_of(pc.connection, "SELECT name FROM parties WHERE code = 'WALK-IN-SUP'"),
              (std::vector<std::string>{"Renamed"}));

    // Without a company row the currency is "LKR".
    ASSERT_TRUE(pc.connection.exec("DELETE FROM company; DELETE FROM supplier_profiles"));
    ASSERT_TRUE(seed_walk_in_supplier(pc.connection));
    EXPECT_EQ(rows_of(pc.connection, "SELECT default_currency FROM supplier_profiles"),
              (std::vector<std::string>{"LKR"}));
}

TEST(PurchasingSettings, ReadTheirDefaultsAndTheStoredValues) {
    auto pc = admin_testing::shop_pc();
    EXPECT_EQ(load_pur_settings(pc.connection).value(),
              (PurchasingSettings{50'000, 7, 7, false, true, false}));
    auto set = [&](const std::string& key, const nlohmann::ordered_json& value) {
        ASSERT_TRUE(adm_settings::set_setting(*pc.engine, pc.connection, as(kOwner), key, value));
    };
    set("pur.cost_change_threshold_pct", 120'000);
    set("pur.review_period_days", 14);
    set("pur.default_lead_time_days", 0);
    set("pur.labels_prompt_on_post", true);
    set("pur.return_tax", "none");
    set("pur.po.count_free", true);
    EXPECT_EQ(load_pur_settings(pc.connection).value(),
              (PurchasingSettings{120'000, 14, 0, true, false, true}));
    set("pur.return_tax", "add");
    EXPECT_TRUE(load_pur_settings(pc.connection)->return_tax);

    ASSERT_TRUE(pc.connection.exec(
        "UPDATE settings SET value_json = '\"7\"' WHERE key = 'pur.review_period_days'"));
    EXPECT_TRUE(load_pur_settings(pc.connection).error().is<CoreError::Encoding>());
}

TEST(PurchaseOrderState, CountsFreeGoodsOnlyWhenTheSettingSaysSo) {
    auto pc = admin_testing::shop_pc();
    ASSERT_TRUE(pc.connection.exec(
        "INSERT INTO po_line_progress(po_line_id, po_id, item_id, ordered_qty, received_qty, "
        "free_qty) VALUES (x'01', x'0A', x'F1', 10000, 8000, 2000), "
        "(x'02', x'0B', x'F1', 10000, 12000, 0)"));
    auto state = [&] {
        return rows_of(pc.connection,
                       "SELECT hex(p.po_id), p.received, o.any_received, o.all_received, "
                       "o.over_received FROM po_line_state p JOIN purchase_order_state o ON "
                       "o.document_id = p.po_id ORDER BY p.po_id");
    };
    EXPECT_EQ(state(), (std::vector<std::string>{"0A|8000|1|0|0", "0B|12000|1|1|1"}));
    for (const char* stored : {"false", "\"true\"", "1"}) {
        ASSERT_TRUE(
            pc.connection.execute("INSERT OR REPLACE INTO settings(key, value_json, hlc) VALUES "
                                  "('pur.po.count_free', ?1, x'')",
                                  stored));
        EXPECT_EQ(state()[0], "0A|8000|1|0|0") << stored;
    }
    ASSERT_TRUE(pc.connection.exec("UPDATE settings SET value_json = 'true'"));
    EXPECT_EQ(state()[0], "0A|10000|1|1|0");
}

TEST(PurchasingSchema, RefusesUnknownColumnValues) {
    auto pc = admin_testing::shop_pc();
    for (const char* sql :
         {"INSERT INTO pur_doc_ext(document_id, settlement) VALUES (x'01', 'cash')",
          "INSERT INTO pur_doc_ext(document_id, three_way_status) VALUES (x'02', 'skipped')",
          "INSERT INTO pur_po_sends(id, document_id, party_id, channel, sent_at, hlc) VALUES "
          "(x'03', x'01', x'01', 'fax', 1, x'')"}) {
        SCOPED_TRACE(sql);
        const auto refused = pc.connection.exec(sql);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().failure(), store::DbFailure::Constraint);
    }
}

TEST(PartyNames, NormaliseForComparison) {
    struct Case {
        std::string name;
        std::string normalised;
    };
    const Case cases[] = {
        {"Walk-in supplier", "walk in supplier"},
        {"  Lanka Traders (Pvt) Ltd. ", "lanka traders"},
        {"ABC Co", "abc"},
        {"Co", "co"},
        {"Ltd Ltd", "ltd"},
        {"Limited Edition Co.", "limited edition"},
        {"Private", "private"},
        {"Smith & Sons, Inc", "smith sons"},
        {"\xC3\x89TAT Store", "\xC3\xA9tat store"},  // É lower-cased
        {"\xE0\xB6\xBD\xE0\xB6\x82\xE0\xB6\x9A\xE0\xB7\x8F",
         "\xE0\xB6\xBD\xE0\xB6\x82\xE0\xB6\x9A\xE0\xB7\x8F"},
        {"Shop\xE2\x80\x83No\xC2\xA0"
         "5",
         "shop no 5"},
        {"", ""},
        {" - ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cus::normalize_party_name(c.name), c.normalised);
    }
}

}  // namespace
}  // namespace vilo::core::pur
