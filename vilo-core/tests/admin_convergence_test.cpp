// Convergence of the administration records: PCs that exchange settings, company changes, tax
// rates and classes and external-map rows in shuffled batches with duplicates end with the
// same tables, and rebuilding each PC from its log gives the same tables again.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "admin_test_support.h"
#include "convergence_support.h"
#include "sys_test_support.h"
#include "vilo-core/acc/external_map.h"
#include "vilo-core/adm_company/company_update.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/tax/tax_events.h"
#include "vilo-core/tax/tax_schema.h"

namespace vilo::core::admin_testing {
namespace {

using engine::OpDraft;
using engine::testing::exchange_everything;
using engine::testing::rows_of;
using engine::testing::send_some;
using engine::testing::TestPc;
using Snapshot = std::vector<std::vector<std::string>>;

Snapshot snapshot(store::Connection& c) {
    return {
        rows_of(c, "SELECT key, value_json, hex(hlc) FROM settings ORDER BY key"),
        rows_of(c, "SELECT * FROM company"),
        rows_of(c, "SELECT field, hex(hlc) FROM company_lww ORDER BY field"),
        rows_of(c, "SELECT hex(id), name, rate, kind, active, hex(hlc) FROM tax_rates ORDER BY id"),
        rows_of(c,
                "SELECT hex(id), name, rate_ids_json, sort, active, hex(hlc) FROM tax_classes "
                "ORDER BY id"),
        rows_of(c,
                "SELECT target, subject_kind, hex(subject_id), external_name, external_group, "
                "hex(updated_hlc) FROM acc_external_map ORDER BY target, subject_id"),
        rows_of(c, "SELECT hex(party_id), default_currency FROM supplier_profiles"),
        rows_of(c, "SELECT status, COUNT(*) FROM oplog GROUP BY status"),
    };
}

// One random change of one of the four kinds of record.
OpDraft random_change(std::mt19937& rng, int round) {
    auto pick = [&](auto... options) {
        const std::vector<std::string> all{options...};
        return all[rng() % all.size()];
    };
    switch (rng() % 5) {
        case 0: {
            const std::string key = pick("tax.registered", "rep.week_start", "pos.cash_rounding");
            nlohmann::ordered_json value = rng() % 2 == 0;
            if (key == "rep.week_start") {
                value = pick("monday", "sunday");
            } else if (key == "pos.cash_rounding") {
                value = rng() % 10'001;
            }
            return adm_settings::setting_operation(key, value).value();
        }
        case 1: {
            records::CompanyFields fields;
            if (rng() % 2)
                fields.name = "Shop " + std::to_string(round);
            if (rng() % 2)
                fields.phones = std::to_string(rng() % 1000);
            if (rng() % 2)
                fields.currency = pick("LKR", "USD", "EUR");
            if (rng() % 3 == 0)
                fields.logo = rng() % 2 ? std::optional(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF})
                                        : std::optional<std::vector<std::uint8_t>>();
            if (rng() % 3 == 0)
                fields.fy_start_month = static_cast<std::uint8_t>(1 + rng() % 12);
            return adm_company::encode_company_update({fields}).value();
        }
        case 2:
            return engine::make_draft(
                       tax::kTaxRateUpsertedOp,
                       records::TaxRate{types::Id(40 + rng() % 3), "Rate " + std::to_string(round),
                                        types::Rate(static_cast<std::int64_t>(rng() % 300'000)),
                                        static_cast<tax::TaxKind>(rng() % 3), rng() % 4 != 0})
                .value();
        case 3: {
            const types::Id id =
                rng() % 2 ? tax::kBuiltInClasses[rng() % 3].id : types::Id(60 + rng() % 2);
            std::vector<types::Id> rates;
            for (std::uint64_t r = 40; r < 43; ++r) {
                if (rng() % 2)
                    rates.push_back(types::Id(r));
            }
            return engine::make_draft(
                       tax::kTaxClassUpsertedOp,
                       records::TaxClass{id, "Class " + std::to_string(round), rates})
                .value();
        }
        default: {
            records::MapSubject subject = records::map_subject::Account{types::Id(7 + rng() % 2)};
            if (rng() % 3 == 0)
                subject = records::map_subject::Party{types::Id(7 + rng() % 2)};
            return engine::make_draft(
                       acc::kExternalMapSetOp,
                       records::ExternalMapSet{
                           static_cast<records::ExternalMapTarget>(rng() % 3), subject,
                           "Name " + std::to_string(round),
                           rng() % 2 ? std::optional<std::string>("Group") : std::nullopt})
                .value();
        }
    }
}

class AdminConvergence : public ::testing::TestWithParam<unsigned> {};

TEST_P(AdminConvergence, ShuffledExchangesAndRebuildsLeaveIdenticalTables) {
    std::mt19937 rng(GetParam());
    std::vector<TestPc> pcs;
    pcs.push_back(shop_pc(1, kStart));
    pcs.push_back(shop_pc(2, kStart + 3));
    pcs.push_back(shop_pc(3, kStart - 2));
    // One business: the gate applies only the operations of its admitted PCs.
    sys::testing::form_business(pcs[0], {&pcs[1], &pcs[2]});
    for (int round = 0; round < 60; ++round) {
        TestPc& pc = pcs[rng() % pcs.size()];
        pc.clock->advance(rng() % 3);
        std::vector<OpDraft> drafts;
        for (unsigned i = 0; i <= rng() % 3; ++i) {
            drafts.push_back(random_change(rng, round));
        }
        pc.write(std::move(drafts));
        if (rng() % 3 == 0) {
            TestPc& from = pcs[rng() % pcs.size()];
            TestPc& to = pcs[rng() % pcs.size()];
            if (&from != &to) {
                send_some(from, to, rng);
            }
        }
    }
    const std::size_t operations = exchange_everything(pcs, rng);

    const Snapshot first = snapshot(pcs[0].connection);
    EXPECT_FALSE(first[3].empty());
    EXPECT_FALSE(first[5].empty());
    EXPECT_EQ(first[7], (std::vector<std::string>{"applied|" + std::to_string(operations)}));
    engine::testing::expect_same_everywhere_and_after_rebuilds(pcs, first, &snapshot);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdminConvergence, ::testing::Values(1u, 7u, 42u, 2024u));

}  // namespace
}  // namespace vilo::core::admin_testing
