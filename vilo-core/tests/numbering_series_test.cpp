// Numbering series: allocation, periods, received numbers, stored formats and their
// last-writer-wins apply, the restart-rule lock, the profile screen's read and the format
// command through the engine.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "doc_test_db.h"
#include "engine_test_support.h"
#include "perm_test_db.h"
#include "vilo-core/adm_users/users_schema.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/numbering/numbering_component.h"
#include "vilo-core/perm/perm_component.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::numbering {
namespace {

using doc::testing::add_device;
using doc::testing::count_of;
using doc::testing::device_of;
using doc::testing::hlc_at;
using doc::testing::open_doc_db;
using doc::testing::rows_text;
using records::NumberFormatSet;

const types::DeviceId kPc = device_of(0x11);
const types::DeviceId kOther = device_of(0x22);

std::expected<AllocatedNumber, CoreError> allocate(store::Connection& c, std::string_view series,
                                                   const types::DeviceId& device,
                                                   std::int32_t year = 2026,
                                                   std::uint32_t month = 3,
                                                   std::uint32_t start = 1) {
    auto tx = store::Transaction::begin(c, store::TransactionKind::Immediate);
    EXPECT_TRUE(tx);
    auto ctx = engine::testing::test_context(c);
    auto number = allocate_document_number(ctx, series, device, year, month, start);
    if (number) {
        EXPECT_TRUE(tx->commit());
    }
    return number;
}

std::vector<std::string> series_rows(store::Connection& c) {
    return rows_text(c,
                     "SELECT series_key, hex(substr(device_id, 1, 1)), period_key, next_seq "
                     "FROM number_series ORDER BY series_key, device_id, period_key");
}

void set_format(store::Connection& c, NumberFormatSet change, std::uint64_t clock) {
    ASSERT_TRUE(apply_number_format_set(c, change, hlc_at(clock)));
}

void bump(store::Connection& c, std::string_view series, const types::DeviceId& device,
          std::string_view period, std::uint64_t seq) {
    auto tx = store::Transaction::begin(c);
    ASSERT_TRUE(tx);
    auto ctx = engine::testing::test_context(c);
    ASSERT_TRUE(bump_number_series(ctx, series, device, period, seq));
    ASSERT_TRUE(tx->commit());
}

TEST(NumberSeries, BuiltInFormatsGiveTheFirstNumbers) {
    struct Case {
        const char* series;
        const char* code;
        const char* number;
    };
    const Case cases[] = {
        {"pos_receipt", "01", "R-0126-000001"}, {"customer", "AB", "CUS-AB-00001"},
        {"invoice", "A", "INV-A26-00001"},      {"pos_held_bill", "C", "H-C-0001"},
        {"layaway", "A", "DOC-A26-00001"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.series);
        auto c = open_doc_db();
        add_device(c, kPc, k.code);
        const auto number = allocate(c, k.series, kPc).value();
        EXPECT_EQ(number, (AllocatedNumber{k.series, k.number, "", 1}));
        EXPECT_EQ(series_rows(c), (std::vector<std::string>{std::string(k.series) + "|11||2"}));
    }
}

TEST(NumberSeries, NumbersFollowOnAndNeverRepeat) {
    auto c = open_doc_db();
    add_device(c, kPc, "A");
    add_device(c, kOther, "B");
    EXPECT_EQ(allocate(c, "invoice", kPc)->number, "INV-A26-00001");
    EXPECT_EQ(allocate(c, "invoice", kPc)->number, "INV-A26-00002");
    // Each PC keeps its own series.
    EXPECT_EQ(allocate(c, "invoice", kOther)->number, "INV-B26-00001");
    // Peeking writes nothing.
    EXPECT_EQ(next_document_number(c, "invoice", kPc, 2026, 3, 1)->number, "INV-A26-00003");
    EXPECT_EQ(next_document_number(c, "invoice", kPc, 2026, 3, 1)->number, "INV-A26-00003");
    EXPECT_EQ(allocate(c, "invoice", kPc)->sequence, 3u);
}

TEST(NumberSeries, ReceivedNumbersMoveTheSeriesOnButNeverBack) {
    auto c = open_doc_db();
    add_device(c, kPc, "A");
    add_device(c, kOther, "B");
    bump(c, "invoice", kOther, "", 41);
    EXPECT_EQ(series_rows(c), (std::vector<std::string>{"invoice|22||42"}));
    bump(c, "invoice", kOther, "", 10);
    bump(c, "invoice", kOther, "", 41);
    EXPECT_EQ(series_rows(c), (std::vector<std::string>{"invoice|22||42"}));
    // This PC's own numbers carried back by another PC (after a restore) move it on too.
    EXPECT_EQ(allocate(c, "invoice", kPc)->sequence, 1u);
    bump(c, "invoice", kPc, "", 7);
    EXPECT_EQ(allocate(c, "invoice", kPc)->number, "INV-A26-00008");
    // A sequence with no successor in the column is refused, and nothing moves.
    const std::vector<std::string> before = series_rows(c);
    auto tx = store::Transaction::begin(c);
    ASSERT_TRUE(tx);
    auto ctx = engine::testing::test_context(c);
    auto huge =
        bump_number_series(ctx, "invoice", kPc, "", std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(huge);
    EXPECT_EQ(series_rows(c), before);
    ASSERT_TRUE(tx->rollback());
}

TEST(NumberSeries, NumbersSurviveARestart) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vilo-numbering-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    {
        auto c = store::open_writer_connection(path).value();
        doc::testing::migrate_doc_db(c);
        add_device(c, kPc, "A");
        EXPECT_EQ(allocate(c, "quotation", kPc)->number, "QT-A26-00001");
        EXPECT_EQ(allocate(c, "quotation", kPc)->number, "QT-A26-00002");
    }
    {
        auto c = store::open_writer_connection(path).value();
        EXPECT_EQ(allocate(c, "quotation", kPc)->number, "QT-A26-00003");
    }
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
}

TEST(NumberSeries, YearlySeriesFollowTheFinancialYear) {
    auto c = open_doc_db();
    add_device(c, kPc, "A");
    set_format(
        c, {"invoice", std::nullopt, "INV", "{PREFIX}-{DEV}{YYYY}-{SEQ:3}", ResetRule::Yearly}, 5);
    // The financial year starts in April.
    EXPECT_EQ(allocate(c, "invoice", kPc, 2026, 3, 4).value(),
              (AllocatedNumber{"invoice", "INV-A2025-001", "FY2025", 1}));
    EXPECT_EQ(allocate(c, "invoice", kPc, 2026, 3, 4)->number, "INV-A2025-002");
    EXPECT_EQ(allocate(c, "invoice", kPc, 2026, 4, 4).value(),
              (AllocatedNumber{"invoice", "INV-A2026-001", "FY2026", 1}));
    EXPECT_EQ(series_rows(c),
              (std::vector<std::string>{"invoice|11|FY2025|3", "invoice|11|FY2026|2"}));
}

TEST(NumberSeries, FailuresWriteNothing) {
    struct Case {
        const char* name;
        bool paired;
        std::optional<NumberFormatSet> stored;
        std::uint32_t month;
        std::string error;
    };
    const Case cases[] = {
        {"PC not paired", false, std::nullopt, 3, "this PC is not paired with the business"},
        {"stored format no longer valid", true,
         NumberFormatSet{"invoice", std::nullopt, "INV", "{PREFIX}-{SEQ:4}", ResetRule::Never}, 3,
         "adm-err-format-dev"},
        {"month out of range", true, std::nullopt, 13, "month must be 1-12"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        if (k.paired) {
            add_device(c, kPc, "A");
        }
        if (k.stored) {
            set_format(c, *k.stored, 1);
        }
        auto number = allocate(c, "invoice", kPc, 2026, k.month);
        ASSERT_FALSE(number);
        EXPECT_EQ(number.error(), CoreError::validation(k.error));
        EXPECT_TRUE(series_rows(c).empty());
    }
}

TEST(NumberSeries, ThisPcsOwnFormatComesBeforeTheBusinessFormat) {
    auto c = open_doc_db();
    set_format(c, {"invoice", std::nullopt, "BIZ", "{PREFIX}-{DEV}-{SEQ:2}", ResetRule::Never}, 1);
    set_format(c, {"invoice", kPc, "OWN", "{DEV}/{PREFIX}/{SEQ:2}", ResetRule::Never}, 2);
    EXPECT_EQ(load_number_format(c, "invoice", kPc).value(),
              (NumberFormat{"OWN", "{DEV}/{PREFIX}/{SEQ:2}", ResetRule::Never}));
    EXPECT_EQ(load_number_format(c, "invoice", kOther).value(),
              (NumberFormat{"BIZ", "{PREFIX}-{DEV}-{SEQ:2}", ResetRule::Never}));
    EXPECT_EQ(load_number_format(c, "quotation", kPc).value(), builtin_number_format("quotation"));
}

TEST(NumberSeries, TheLaterFormatChangeWinsWhateverTheArrivalOrder) {
    const NumberFormatSet early{"invoice", kPc, "OLD", "{PREFIX}-{DEV}-{SEQ:4}", ResetRule::Never};
    const NumberFormatSet late{"invoice", kPc, "NEW", "{PREFIX}-{DEV}{YY}-{SEQ:4}",
                               ResetRule::Yearly};
    for (bool reverse : {false, true}) {
        auto c = open_doc_db();
        if (reverse) {
            set_format(c, late, 20);
            set_format(c, early, 10);
        } else {
            set_format(c, early, 10);
            set_format(c, late, 20);
        }
        EXPECT_EQ(load_number_format(c, "invoice", kPc).value(),
                  (NumberFormat{"NEW", "{PREFIX}-{DEV}{YY}-{SEQ:4}", ResetRule::Yearly}));
        // The same clock again loses: applying an operation twice changes nothing.
        set_format(c, {"invoice", kPc, "SAME", "{PREFIX}-{DEV}-{SEQ:4}", ResetRule::Never}, 20);
        EXPECT_EQ(load_number_format(c, "invoice", kPc)->prefix, "NEW");
        EXPECT_EQ(rows_text(c, "SELECT reset_rule, length(device_id) FROM numbering_formats"),
                  (std::vector<std::string>{"yearly|32"}));
    }
}

TEST(NumberSeries, RestartRuleLocksOnceNumbersWereIssued) {
    struct Case {
        const char* name;
        bool pc_has_own_format;
        NumberFormatSet change;
        bool locked;
    };
    const char* yearly_format = "{PREFIX}-{DEV}{YY}-{SEQ:5}";
    const char* yearly_no_prefix = "X-{DEV}{YY}-{SEQ:5}";
    const Case cases[] = {
        {"business-wide rule change",
         false,
         {"invoice", std::nullopt, "INV", yearly_format, ResetRule::Yearly},
         true},
        {"business-wide change, PC has its own format",
         true,
         {"invoice", std::nullopt, "INV", yearly_format, ResetRule::Yearly},
         false},
        {"change for that PC",
         true,
         {"invoice", kPc, "OWN", yearly_format, ResetRule::Yearly},
         true},
        {"change for another PC",
         false,
         {"invoice", kOther, "INV", yearly_format, ResetRule::Yearly},
         false},
        {"same rule, new format",
         false,
         {"invoice", std::nullopt, "INV", "{DEV}-{SEQ:7}", ResetRule::Never},
         false},
        {"new prefix shown in the format",
         false,
         {"invoice", std::nullopt, "INX", yearly_format, ResetRule::Yearly},
         false},
        {"new prefix not shown",
         false,
         {"invoice", std::nullopt, "INX", yearly_no_prefix, ResetRule::Yearly},
         true},
        {"another series",
         false,
         {"quotation", std::nullopt, "QT", yearly_format, ResetRule::Yearly},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        add_device(c, kPc, "A");
        if (k.pc_has_own_format) {
            set_format(c, {"invoice", kPc, "OWN", "{PREFIX}-{DEV}-{SEQ:5}", ResetRule::Never}, 1);
        }
        bump(c, "invoice", kPc, "", 4);  // the PC has issued number 5
        EXPECT_EQ(reset_rule_locked(c, k.change).value(), k.locked);
    }
}

TEST(NumberSeries, PreviewChecksPrefixAndFormatFirst) {
    auto c = open_doc_db();
    add_device(c, kPc, "A");
    bump(c, "invoice", kPc, "2026-03", 8);
    EXPECT_EQ(preview_document_number(c, "invoice", kPc,
                                      {"INV", "{PREFIX}{YY}{MM}-{DEV}-{SEQ:3}", ResetRule::Monthly},
                                      2026, 3, 1)
                  .value(),
              "INV2603-A-009");
    EXPECT_EQ(
        preview_document_number(c, "invoice", kPc,
                                {"inv", "{PREFIX}-{DEV}-{SEQ:3}", ResetRule::Never}, 2026, 3, 1)
            .error(),
        CoreError::validation("adm-err-prefix"));
    EXPECT_EQ(preview_document_number(c, "invoice", kPc,
                                      {"INV", "{PREFIX}-{SEQ:3}", ResetRule::Never}, 2026, 3, 1)
                  .error(),
              CoreError::validation("adm-err-format-dev"));
}

TEST(NumberSeries, ProfileScreenReadListsEverySeries) {
    auto c = open_doc_db();
    ASSERT_TRUE(c.execute("UPDATE company SET name = 'Shop', fy_start_month = 4"));
    add_device(c, kPc, "A", 1);
    add_device(c, kOther, "B", 2);
    set_format(
        c, {"invoice", std::nullopt, "BIZ", "{PREFIX}-{DEV}{YYYY}-{SEQ:2}", ResetRule::Yearly}, 1);
    set_format(c, {"invoice", kOther, "OWN", "{PREFIX}-{DEV}-{SEQ:2}", ResetRule::Never}, 2);
    // A stored format that no longer validates leaves that PC's preview empty.
    set_format(c, {"grn", kOther, "G", "{PREFIX}-{SEQ:2}", ResetRule::Never}, 3);

    const auto read = load_numbering_formats(c, 2026, 3).value();
    EXPECT_EQ(read.company.name, "Shop");
    ASSERT_EQ(read.devices.size(), 2u);
    ASSERT_EQ(read.series.size(), 30u);
    EXPECT_EQ(read.series[0].series_key, "pos_receipt");
    EXPECT_EQ(read.series[29].series_key, "supplier");

    const SeriesNumbering& invoice = read.series[7];
    EXPECT_EQ(invoice.series_key, "invoice");
    EXPECT_EQ(invoice.business,
              (NumberFormat{"BIZ", "{PREFIX}-{DEV}{YYYY}-{SEQ:2}", ResetRule::Yearly}));
    EXPECT_EQ(invoice.overrides,
              (std::vector<DeviceNumberFormat>{
                  {kOther, {"OWN", "{PREFIX}-{DEV}-{SEQ:2}", ResetRule::Never}}}));
    // The company's financial year starts in April: March 2026 is in FY2025.
    EXPECT_EQ(invoice.previews,
              (std::vector<DeviceNumberPreview>{{kPc, "BIZ-A2025-01"}, {kOther, "OWN-B-01"}}));
    const SeriesNumbering& grn = read.series[12];
    EXPECT_EQ(grn.series_key, "grn");
    EXPECT_EQ(grn.previews,
              (std::vector<DeviceNumberPreview>{{kPc, "GRN-A26-00001"}, {kOther, std::nullopt}}));

    ASSERT_TRUE(
        c.execute("UPDATE numbering_formats SET device_id = x'0102030405' "
                  "WHERE series_key = 'grn'"));
    auto broken = load_numbering_formats(c, 2026, 3);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message(), "invalid id: device id of 5 bytes");
}

TEST(NumberSeries, ProfileScreenReadPassesDatabaseErrorsUp) {
    auto c = open_doc_db();
    add_device(c, kPc, "A");
    // A series that cannot be read is a failure of the screen, not a PC that cannot number.
    ASSERT_TRUE(c.exec("DROP TABLE number_series"));
    auto read = load_numbering_formats(c, 2026, 3);
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().is<CoreError::Sqlite>()) << read.error().debug();
}

TEST(NumberSeries, ProjectionAppliesDecodedChangesAndKeepsRunningNumbersOnReset) {
    auto c = open_doc_db();
    add_device(c, kPc, "A");
    const NumberingProjection projection;
    EXPECT_EQ(projection.kinds(), (std::vector<std::string_view>{"adm.numbering.format_set"}));

    oplog::Envelope op;
    op.kind = "adm.numbering.format_set";
    op.schema_ver = 1;
    op.hlc = hlc_at(5);
    op.payload =
        types::encoding::encode_payload(NumberFormatSet{"invoice", std::nullopt, "IV",
                                                        "{PREFIX}{DEV}{SEQ:3}", ResetRule::Never})
            .value();
    {
        auto tx = store::Transaction::begin(c);
        auto ctx = engine::testing::test_context(c);
        EXPECT_EQ(projection.apply(ctx, op).value(), engine::ProjectionOutcome::applied());
        ASSERT_TRUE(tx->commit());
    }
    EXPECT_EQ(allocate(c, "invoice", kPc)->number, "IVA001");

    op.schema_ver = 0;
    {
        auto tx = store::Transaction::begin(c);
        auto ctx = engine::testing::test_context(c);
        EXPECT_EQ(projection.apply(ctx, op).error(),
                  CoreError::encoding("adm.numbering.format_set: no reader for v0"));
        ASSERT_TRUE(tx->commit());
    }

    {
        auto tx = store::Transaction::begin(c);
        auto ctx = engine::testing::test_context(c);
        ASSERT_TRUE(projection.reset(ctx));
        ASSERT_TRUE(tx->commit());
    }
    EXPECT_EQ(count_of(c, "SELECT COUNT(*) FROM numbering_formats"), 0);
    // A number issued before the rebuild is never issued again.
    EXPECT_EQ(allocate(c, "invoice", kPc)->number, "INV-A26-00002");
}

// The format command through the engine: permission, checks, the operation and its apply.
class NumberFormatCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        pc_ = engine::testing::make_pc(
            7, 1'760'000'000'000,
            engine::testing::test_registry_with([](engine::ComponentRegistry& registry) {
                perm::register_perm_component(registry);
                registry.add_migrations(adm_users::users_migrations());
                registry.add_migrations(sys::sys_migrations());
                register_numbering_component(registry);
            }));
        testing::insert_user(pc_->connection, {kOwner, perm::owner_role_id, "Olive"});
        testing::insert_user(pc_->connection, {kCashier, perm::cashier_role_id, "Cara"});
        add_device(pc_->connection, pc_->engine->device_id(), "A");
    }

    std::expected<void, CoreError> set(const types::Id& user, const NumberFormatSet& change) {
        return set_number_format(*pc_->engine, pc_->connection, perm::Actor{user, std::nullopt},
                                 change);
    }

    std::int64_t operations() {
        return count_of(pc_->connection,
                        "SELECT COUNT(*) FROM oplog WHERE kind = 'adm.numbering.format_set'");
    }

    const types::Id kOwner{101};
    const types::Id kCashier{103};
    std::optional<engine::testing::TestPc> pc_;
};

TEST_F(NumberFormatCommand, WritesTheOperationAndAppliesIt) {
    ASSERT_TRUE(
        set(kOwner, {"invoice", std::nullopt, "IV", "{PREFIX}{DEV}{SEQ:3}", ResetRule::Never}));
    EXPECT_EQ(operations(), 1);
    EXPECT_EQ(load_number_format(pc_->connection, "invoice", pc_->engine->device_id()).value(),
              (NumberFormat{"IV", "{PREFIX}{DEV}{SEQ:3}", ResetRule::Never}));
    EXPECT_EQ(count_of(pc_->connection, "SELECT COUNT(*) FROM audit_log"), 1);
}

TEST_F(NumberFormatCommand, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        types::Id user;
        NumberFormatSet change;
        CoreError error;
    };
    const std::string ok_format = "{PREFIX}-{DEV}{YY}-{SEQ:5}";
    // Number 1 of the invoice series has been issued on this PC.
    auto tx = store::Transaction::begin(pc_->connection);
    auto ctx = pc_->context();
    ASSERT_TRUE(bump_number_series(ctx, "invoice", pc_->engine->device_id(), "", 1));
    ASSERT_TRUE(tx->commit());
    const types::DeviceId revoked = device_of(0x33);
    add_device(pc_->connection, revoked, "R");
    ASSERT_TRUE(pc_->connection.execute("UPDATE devices SET status = 'revoked' WHERE code = 'R'"));
    const Case cases[] = {
        {"bad prefix, checked before the permission",
         kCashier,
         {"invoice", std::nullopt, "IN-1", ok_format, ResetRule::Never},
         CoreError::validation("adm-err-prefix")},
        {"a PC this business does not know",
         kOwner,
         {"invoice", kOther, "IN", ok_format, ResetRule::Never},
         CoreError::validation("adm-err-device")},
        {"a revoked PC",
         kOwner,
         {"invoice", revoked, "IN", ok_format, ResetRule::Never},
         CoreError::validation("adm-err-device")},
        {"bad prefix",
         kOwner,
         {"invoice", std::nullopt, "in", ok_format, ResetRule::Never},
         CoreError::validation("adm-err-prefix")},
        {"bad format",
         kOwner,
         {"invoice", std::nullopt, "IN", "{PREFIX}-{SEQ:2}", ResetRule::Never},
         CoreError::validation("adm-err-format-dev")},
        {"no permission",
         kCashier,
         {"invoice", std::nullopt, "IN", ok_format, ResetRule::Never},
         CoreError::forbidden("adm.company.edit")},
        {"restart rule locked",
         kOwner,
         {"invoice", std::nullopt, "INV", ok_format, ResetRule::Yearly},
         CoreError::validation("adm-err-reset-locked")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto result = set(k.user, k.change);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), k.error);
        EXPECT_EQ(operations(), 0);
        EXPECT_EQ(count_of(pc_->connection, "SELECT COUNT(*) FROM numbering_formats"), 0);
    }
    // The same format for the whole business, or for this active PC, is accepted.
    EXPECT_TRUE(set(kOwner, {"invoice", std::nullopt, "IN", ok_format, ResetRule::Never}));
    EXPECT_TRUE(
        set(kOwner, {"invoice", pc_->engine->device_id(), "IN", ok_format, ResetRule::Never}));
}

}  // namespace
}  // namespace vilo::core::numbering
