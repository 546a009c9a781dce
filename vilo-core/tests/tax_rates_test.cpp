// Tax rates and classes: the commands' checks, the row merge of the projection, the reset
// with the built-in classes, and the readers.

#include <gtest/gtest.h>

#include "sys_test_support.h"

#include <memory>
#include <string>
#include <vector>

#include "admin_test_support.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/tax/tax_events.h"
#include "vilo-core/tax/tax_schema.h"
#include "vilo-core/tax/tax_table.h"

namespace vilo::core::tax {
namespace {

using admin_testing::apply_op;
using admin_testing::as;
using admin_testing::kCashier;
using admin_testing::kOwner;
using admin_testing::kStart;
using admin_testing::op_at;
using engine::CoreError;
using engine::testing::rows_of;

const types::Id kStandard = kBuiltInClasses[0].id;
const types::Id kZeroRated = kBuiltInClasses[1].id;
const types::Id kExempt = kBuiltInClasses[2].id;

std::vector<std::string> rates_of(store::Connection& c) {
    return rows_of(c, "SELECT name, rate, kind, active FROM tax_rates ORDER BY name, id");
}

std::vector<std::string> classes_of(store::Connection& c) {
    return rows_of(c,
                   "SELECT name, rate_ids_json, sort, hlc IS NULL FROM tax_classes "
                   "ORDER BY sort, name");
}

std::string ids_json(std::initializer_list<std::uint64_t> ids) {
    std::string out = "[";
    for (std::uint64_t id : ids) {
        out += (out.size() > 1 ? ",\"" : "\"") + types::Id(id).text() + "\"";
    }
    return out + "]";
}

records::TaxRate rate_record(std::uint64_t id, const std::string& name, std::int64_t rate,
                             TaxKind kind = TaxKind::Standard, bool active = true) {
    return records::TaxRate{types::Id(id), name, types::Rate(rate), kind, active};
}

TEST(TaxSchema, SeedsTheThreeBuiltInClassesWithoutRates) {
    auto pc = admin_testing::shop_pc();
    EXPECT_EQ(classes_of(pc.connection),
              (std::vector<std::string>{"Standard|[]|1|1", "Zero rated|[]|2|1", "Exempt|[]|3|1"}));
    EXPECT_EQ(rows_of(pc.connection, "SELECT hex(id) FROM tax_classes ORDER BY sort"),
              (std::vector<std::string>{"000000000000000000000000000007D1",
                                        "000000000000000000000000000007D2",
                                        "000000000000000000000000000007D3"}));
    EXPECT_TRUE(load_tax_table(pc.connection)->empty());
}

class TaxCommands : public ::testing::Test {
  protected:
    std::expected<types::Id, CoreError> rate(const TaxRateInput& input,
                                             const types::Id& user = kOwner) {
        return upsert_tax_rate(*pc_.engine, pc_.connection, as(user), input);
    }
    std::expected<void, CoreError> tax_class(const types::Id& id, const std::string& name,
                                             std::vector<types::Id> rate_ids,
                                             const types::Id& user = kOwner) {
        return upsert_tax_class(*pc_.engine, pc_.connection, as(user), id, name, rate_ids);
    }

    engine::testing::TestPc pc_ = admin_testing::shop_pc();
};

TEST_F(TaxCommands, RateChecksRunBeforeTheWrite) {
    struct Case {
        std::string name;
        TaxRateInput input;
        std::optional<CoreError> error;
    };
    const CoreError range = CoreError::validation("a tax rate is between 0% and 100%");
    const Case cases[] = {
        {"the whole", {types::Id(1), "All", 1'000'000, true, TaxKind::Standard}, {}},
        {"above the whole", {types::Id(2), "Over", 1'000'001, true, TaxKind::Standard}, range},
        {"negative", {types::Id(3), "Minus", -1, true, TaxKind::Standard}, range},
        {"blank name",
         {types::Id(4), " \t ", 10, true, TaxKind::Standard},
         CoreError::validation("enter a name for the tax rate")},
        {"blank name and out of range",
         {types::Id(5), "", 2'000'000, true, TaxKind::Standard},
         CoreError::validation("enter a name for the tax rate")},
        {"trimmed name", {types::Id(6), "  VAT  ", 180'000, true, TaxKind::Standard}, {}},
        {"zero rated with a rate", {types::Id(7), "Zero", 150'000, true, TaxKind::Zero}, {}},
        {"exempt out of range", {types::Id(8), "Ex", 2'000'000, true, TaxKind::Exempt}, range},
        {"retired", {types::Id(9), "Old", 50'000, false, TaxKind::Standard}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto done = rate(c.input);
        if (c.error) {
            ASSERT_FALSE(done);
            EXPECT_EQ(done.error(), *c.error);
        } else {
            ASSERT_TRUE(done) << done.error().message();
            EXPECT_EQ(*done, *c.input.id);
        }
    }
    EXPECT_EQ(rates_of(pc_.connection),
              (std::vector<std::string>{"All|1000000|standard|1", "Old|50000|standard|0",
                                        "VAT|180000|standard|1", "Zero|0|zero|1"}));
    EXPECT_EQ(admin_testing::ops_of_kind(pc_.connection, "adm.tax.rate_upserted"), 4);

    // Without an id a new one is made; without the permission nothing is written.
    const auto made = rate({std::nullopt, "New", 10, true, TaxKind::Standard});
    ASSERT_TRUE(made);
    EXPECT_NE(*made, types::Id());
    EXPECT_EQ(rate({std::nullopt, "Nope", 10, true, TaxKind::Standard}, kCashier).error(),
              CoreError::forbidden("adm.tax.edit"));
    EXPECT_EQ(rates_of(pc_.connection).size(), 5u);
}

TEST_F(TaxCommands, ClassesKeepTheirPlaceAndTheirRatesAsGiven) {
    ASSERT_TRUE(rate({types::Id(50), "VAT", 180'000, true, TaxKind::Standard}));
    ASSERT_TRUE(tax_class(kStandard, "  Standard VAT ", {types::Id(50), types::Id(77)}));
    ASSERT_TRUE(tax_class(types::Id(60), "Fuel", {}));
    EXPECT_EQ(tax_class(types::Id(61), "  ", {}).error(),
              CoreError::validation("enter a name for the tax class"));
    EXPECT_EQ(tax_class(types::Id(61), "Other", {}, kCashier).error(),
              CoreError::forbidden("adm.tax.edit"));
    EXPECT_EQ(classes_of(pc_.connection),
              (std::vector<std::string>{"Standard VAT|" + ids_json({50, 77}) + "|1|0",
                                        "Zero rated|[]|2|1", "Exempt|[]|3|1", "Fuel|[]|100|0"}));
    EXPECT_EQ(
        rows_of(pc_.connection,
                "SELECT details_json FROM audit_log WHERE action = "
                "'adm.tax.class_upserted' ORDER BY seq LIMIT 1"),
        (std::vector<std::string>{
            R"({"class_id":")" + kStandard.text() + R"(","name":"Standard VAT","rate_ids":[")" +
            types::Id(50).text() + R"(",")" + types::Id(77).text() + R"("]})"}));
}

TEST(TaxProjection, TheLaterClockWinsTheWholeRow) {
    auto pc = admin_testing::shop_pc();
    const TaxProjection projection;
    auto apply = [&](const auto& record, const engine::OpKind& kind, std::uint64_t wall) {
        return apply_op(projection, pc.connection, op_at(kind, record, wall));
    };
    ASSERT_TRUE(apply(rate_record(40, "VAT", 150'000), kTaxRateUpsertedOp, kStart + 10));
    ASSERT_TRUE(apply(rate_record(40, "Early", 1), kTaxRateUpsertedOp, kStart + 5));
    ASSERT_TRUE(apply(rate_record(40, "Same", 2), kTaxRateUpsertedOp, kStart + 10));
    EXPECT_EQ(rates_of(pc.connection), (std::vector<std::string>{"VAT|150000|standard|1"}));
    ASSERT_TRUE(apply(rate_record(40, "VAT 16", 160'000), kTaxRateUpsertedOp, kStart + 11));
    EXPECT_EQ(rates_of(pc.connection), (std::vector<std::string>{"VAT 16|160000|standard|1"}));

    // A built-in class has no clock: any operation replaces it, and keeps its place.
    const records::TaxClass renamed{kZeroRated, "Zero-rated", {types::Id(40)}};
    ASSERT_TRUE(apply(renamed, kTaxClassUpsertedOp, kStart));
    ASSERT_TRUE(apply(records::TaxClass{kZeroRated, "Older", {}}, kTaxClassUpsertedOp, kStart - 1));
    EXPECT_EQ(classes_of(pc.connection)[1], "Zero-rated|" + ids_json({40}) + "|2|0");

    // Another PC's rate outside 0 to 100 % is refused, however it arrives.
    for (const std::int64_t bad : {1'000'001LL, -1LL}) {
        EXPECT_EQ(apply(rate_record(41, "Bad", bad), kTaxRateUpsertedOp, kStart + 20).error(),
                  CoreError::validation("a tax rate is between 0% and 100%"));
    }
    oplog::Envelope zero = op_at(kTaxRateUpsertedOp, rate_record(42, "x", 1), kStart);
    zero.schema_ver = 0;
    EXPECT_EQ(apply_op(projection, pc.connection, zero).error(),
              CoreError::encoding("adm.tax.rate_upserted: no reader for v0"));
    oplog::Envelope future = op_at(kTaxRateUpsertedOp, rate_record(42, "Later layout", 1), kStart);
    future.schema_ver = 3;
    ASSERT_TRUE(apply_op(projection, pc.connection, future));
    EXPECT_EQ(rates_of(pc.connection).size(), 2u);
}

TEST(TaxProjection, AReceivedRateOutOfRangeIsRejected) {
    // A program that writes the kind without checking or applying it, as a faulty or hostile
    // one might.
    auto kind_only = std::make_shared<engine::ComponentRegistry>();
    kind_only->register_op_kind(kTaxRateUpsertedOp);
    auto sender = engine::testing::make_pc(8, kStart, kind_only);
    auto receiver = admin_testing::shop_pc(9);
    // The sender is a PC of the business, so the gate lets its operation through.
    sys::testing::form_business(receiver, {&sender});
    engine::Drafts drafts;
    drafts.push_back(*engine::make_draft(kTaxRateUpsertedOp, rate_record(43, "Bad", 1'000'001)));
    const auto sent = sender.write(std::move(drafts));
    ASSERT_EQ(sent.size(), 1u);
    const auto report = receiver.receive(sent);
    EXPECT_EQ(report.rejected, 1u);
    EXPECT_TRUE(rates_of(receiver.connection).empty());
}

TEST(TaxProjection, TheResetGivesBuiltInClassesTheirSeededState) {
    auto pc = admin_testing::shop_pc();
    const TaxProjection projection;
    ASSERT_TRUE(apply_op(projection, pc.connection,
                         op_at(kTaxClassUpsertedOp,
                               records::TaxClass{kStandard, "Renamed", {types::Id(40)}}, kStart)));
    ASSERT_TRUE(
        apply_op(projection, pc.connection,
                 op_at(kTaxClassUpsertedOp, records::TaxClass{types::Id(70), "Own", {}}, kStart)));
    ASSERT_TRUE(apply_op(projection, pc.connection,
                         op_at(kTaxRateUpsertedOp, rate_record(40, "VAT", 1), kStart)));
    auto tx = store::Transaction::begin(pc.connection);
    auto ctx = engine::testing::test_context(pc.connection);
    ASSERT_TRUE(projection.reset(ctx));
    ASSERT_TRUE(tx->commit());
    // As on a PC that never applied them: an operation a rebuild leaves out (its PC revoked)
    // must not leave its name behind.
    EXPECT_EQ(classes_of(pc.connection),
              (std::vector<std::string>{"Standard|[]|1|1", "Zero rated|[]|2|1", "Exempt|[]|3|1"}));
    EXPECT_TRUE(rates_of(pc.connection).empty());
}

TEST(TaxReaders, TheTableHoldsActiveClassesWithActiveRates) {
    auto pc = admin_testing::shop_pc();
    const TaxProjection projection;
    auto put = [&](const auto& record, const engine::OpKind& kind) {
        ASSERT_TRUE(apply_op(projection, pc.connection, op_at(kind, record, kStart)));
    };
    put(rate_record(40, "VAT", 180'000), kTaxRateUpsertedOp);
    put(rate_record(41, "NBT", 20'000), kTaxRateUpsertedOp);
    put(rate_record(42, "Retired", 100'000, TaxKind::Standard, false), kTaxRateUpsertedOp);
    put(rate_record(43, "Zero", 0, TaxKind::Zero), kTaxRateUpsertedOp);
    put(
        records::TaxClass{
            kStandard, "Standard", {types::Id(42), types::Id(99), types::Id(41), types::Id(40)}},
        kTaxClassUpsertedOp);
    put(records::TaxClass{kZeroRated, "Zero rated", {types::Id(43)}}, kTaxClassUpsertedOp);
    put(records::TaxClass{kExempt, "Exempt", {types::Id(42)}}, kTaxClassUpsertedOp);

    const TaxTable table = load_tax_table(pc.connection).value();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(
        table.at(kStandard),
        (std::vector<TaxRate>{{types::Id(41), "NBT", types::Rate(20'000), TaxKind::Standard},
                              {types::Id(40), "VAT", types::Rate(180'000), TaxKind::Standard}}));
    EXPECT_EQ(table.at(kZeroRated),
              (std::vector<TaxRate>{{types::Id(43), "Zero", types::Rate(0), TaxKind::Zero}}));
    EXPECT_FALSE(table.contains(kExempt));

    EXPECT_EQ(list_tax_rates(pc.connection)->size(), 4u);
    EXPECT_EQ(list_tax_rates(pc.connection)->front(), rate_record(41, "NBT", 20'000));
    const auto details = list_tax_class_details(pc.connection).value();
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0].rate_ids.size(), 4u);
    EXPECT_EQ(list_tax_classes(pc.connection)->back(), (TaxClassRow{kExempt, "Exempt", true}));

    // Names fold the case of A to Z only.
    EXPECT_EQ(find_tax_class_by_name(pc.connection, "  standard ").value(), kStandard);
    EXPECT_EQ(find_tax_class_by_name(pc.connection, "STANDARD").value(), kStandard);
    EXPECT_EQ(find_tax_class_by_name(pc.connection, "Fuel").value(), std::nullopt);
    put(records::TaxClass{types::Id(80), "\xC3\x89tat", {}}, kTaxClassUpsertedOp);  // "État"
    EXPECT_EQ(find_tax_class_by_name(pc.connection, "\xC3\x89TAT").value(), types::Id(80));
    EXPECT_EQ(find_tax_class_by_name(pc.connection, "\xC3\xA9tat").value(), std::nullopt);

    // An equivalent rate is another active one of the same kind and rate.
    EXPECT_EQ(find_equivalent_tax_rate(pc.connection, TaxKind::Zero, types::Rate(0), types::Id(1))
                  .value(),
              types::Id(43));
    EXPECT_EQ(find_equivalent_tax_rate(pc.connection, TaxKind::Zero, types::Rate(0), types::Id(43))
                  .value(),
              std::nullopt);
    EXPECT_EQ(find_equivalent_tax_rate(pc.connection, TaxKind::Standard, types::Rate(100'000),
                                       types::Id(1))
                  .value(),
              std::nullopt);

    // A class whose rate list does not read fails the table and the details alike.
    ASSERT_TRUE(
        pc.connection.exec("UPDATE tax_classes SET rate_ids_json = '[\"01\"] x' WHERE sort = 1"));
    EXPECT_TRUE(load_tax_table(pc.connection).error().is<CoreError::Encoding>());
    EXPECT_TRUE(list_tax_class_details(pc.connection).error().is<CoreError::Encoding>());
}

}  // namespace
}  // namespace vilo::core::tax
