// This PC's hardware: one default per kind whatever is saved or deleted, and the list order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session_test_support.h"
#include "sys_test_support.h"
#include "vilo-core/local/hardware.h"

namespace vilo::core::local {
namespace {

using core::testing::make_shop_pc;
using engine::CoreError;
using engine::testing::rows_of;
using engine::testing::TestPc;
using engine::testing::tid;
using sys::testing::refusal;

Hardware device(std::uint64_t id, HardwareKind kind, std::string name, bool is_default = false) {
    Hardware h;
    h.id = tid(id);
    h.kind = kind;
    h.name = std::move(name);
    h.connection = "usb";
    h.is_default = is_default;
    return h;
}

// "name*" for the default, by kind then name.
std::vector<std::string> listed(TestPc& pc) {
    std::vector<std::string> out;
    const auto rows = list_hardware(pc.connection);
    EXPECT_TRUE(rows);
    for (const Hardware& h : rows.value_or(std::vector<Hardware>{})) {
        out.push_back(std::string(hardware_kind_column(h.kind)) + ":" + h.name +
                      (h.is_default ? "*" : ""));
    }
    return out;
}

TEST(LocalHardware, EachKindKeepsExactlyOneDefault) {
    using K = HardwareKind;
    struct Step {
        const char* what;
        std::function<std::expected<void, CoreError>(store::Connection&)> run;
        std::vector<std::string> after;
    };
    const std::vector<Step> steps = {
        {"the first receipt printer is the default although it asks otherwise",
         [](auto& c) { return save_hardware(c, device(1, K::ReceiptPrinter, " Epson ")); },
         {"receipt_printer:Epson*"}},
        {"a second one asking for it takes the default",
         [](auto& c) { return save_hardware(c, device(2, K::ReceiptPrinter, "bixolon", true)); },
         {"receipt_printer:bixolon*", "receipt_printer:Epson"}},
        {"a third without asking changes nothing",
         [](auto& c) { return save_hardware(c, device(3, K::ReceiptPrinter, "Citizen")); },
         {"receipt_printer:bixolon*", "receipt_printer:Citizen", "receipt_printer:Epson"}},
        {"the default giving it up hands it to the first other by name, not to itself",
         [](auto& c) { return save_hardware(c, device(2, K::ReceiptPrinter, "bixolon")); },
         {"receipt_printer:bixolon", "receipt_printer:Citizen*", "receipt_printer:Epson"}},
        {"the default moving to label printers: both kinds get a default",
         [](auto& c) { return save_hardware(c, device(3, K::LabelPrinter, "Citizen", true)); },
         {"receipt_printer:bixolon*", "receipt_printer:Epson", "label_printer:Citizen*"}},
        {"two drawers",
         [](auto& c) -> std::expected<void, CoreError> {
             VILO_TRY(save_hardware(c, device(4, K::CashDrawer, "Drawer b", true)));
             return save_hardware(c, device(5, K::CashDrawer, "drawer A"));
         },
         {"receipt_printer:bixolon*", "receipt_printer:Epson", "label_printer:Citizen*",
          "cash_drawer:drawer A", "cash_drawer:Drawer b*"}},
        {"deleting a row that is not the default changes no flag",
         [](auto& c) { return delete_hardware(c, tid(1)); },
         {"receipt_printer:bixolon*", "label_printer:Citizen*", "cash_drawer:drawer A",
          "cash_drawer:Drawer b*"}},
        {"deleting the default drawer hands it to the remaining one",
         [](auto& c) { return delete_hardware(c, tid(4)); },
         {"receipt_printer:bixolon*", "label_printer:Citizen*", "cash_drawer:drawer A*"}},
        {"deleting an unknown id is not an error",
         [](auto& c) { return delete_hardware(c, tid(99)); },
         {"receipt_printer:bixolon*", "label_printer:Citizen*", "cash_drawer:drawer A*"}},
        {"the kind's only row saved as not the default stays the default",
         [](auto& c) { return save_hardware(c, device(5, K::CashDrawer, "drawer A")); },
         {"receipt_printer:bixolon*", "label_printer:Citizen*", "cash_drawer:drawer A*"}},
        {"scanners and A4 printers take their places in the kinds' order",
         [](auto& c) -> std::expected<void, CoreError> {
             VILO_TRY(save_hardware(c, device(6, K::Scanner, "Zebra")));
             return save_hardware(c, device(7, K::A4Printer, "Laser"));
         },
         {"receipt_printer:bixolon*", "a4_printer:Laser*", "label_printer:Citizen*",
          "cash_drawer:drawer A*", "scanner:Zebra*"}},
    };
    TestPc pc = make_shop_pc(1, 1000);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.run(pc.connection));
        EXPECT_EQ(listed(pc), step.after);
    }
    EXPECT_EQ(load_default_hardware(pc.connection, K::ReceiptPrinter).value()->id, tid(2));
    EXPECT_EQ(load_default_hardware(pc.connection, K::CashDrawer).value()->name, "drawer A");
}

TEST(LocalHardware, NamesTestResultsAndStoredRowsThatDoNotRead) {
    TestPc pc = make_shop_pc(1, 1000);
    auto& c = pc.connection;
    EXPECT_EQ(refusal(save_hardware(c, device(1, HardwareKind::Scanner, " \u00A0\t"))),
              CoreError::validation("adm-err-hardware-name"));
    EXPECT_TRUE(list_hardware(c).value().empty());

    // A new row takes the record's test result; an update keeps the stored one.
    Hardware printer = device(1, HardwareKind::ReceiptPrinter, "Epson");
    printer.connection = "lan";
    printer.address = "192.168.1.50:9100";
    printer.settings_json = R"({"width":48})";
    printer.last_status = "ok";
    printer.last_checked_at = 500;
    ASSERT_TRUE(save_hardware(c, printer));
    printer.name = "Epson front";
    printer.last_status = "failed";
    printer.last_checked_at = std::nullopt;
    ASSERT_TRUE(save_hardware(c, printer));
    const auto stored = load_hardware(c, tid(1)).value();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Epson front");
    EXPECT_EQ(stored->settings_json, R"({"width":48})");
    EXPECT_EQ(stored->last_status, "ok");
    EXPECT_EQ(stored->last_checked_at, 500);
    EXPECT_EQ(load_hardware(c, tid(2)).value(), std::nullopt);

    // A connection the table refuses fails as the database's error and writes nothing.
    Hardware odd = device(2, HardwareKind::Scanner, "Odd");
    odd.connection = "bluetooth";
    EXPECT_TRUE(refusal(save_hardware(c, odd)).is<CoreError::Sqlite>());
    EXPECT_EQ(load_hardware(c, tid(2)).value(), std::nullopt);

    ASSERT_TRUE(c.exec("PRAGMA ignore_check_constraints = 1"));
    ASSERT_TRUE(c.execute("UPDATE hardware SET kind = 'fax' WHERE id = ?1", tid(1)));
    EXPECT_EQ(refusal(list_hardware(c)), CoreError::encoding("hardware kind fax"));
    ASSERT_TRUE(
        c.execute("UPDATE hardware SET kind = 'scanner', id = x'0102' WHERE id = ?1", tid(1)));
    EXPECT_EQ(refusal(list_hardware(c)), CoreError(types::ValueError::invalid_id("2 bytes")));
}

TEST(LocalHardware, AFailureMidwayLeavesTheDefaultsAsTheyWere) {
    TestPc pc = make_shop_pc(1, 1000);
    auto& c = pc.connection;
    ASSERT_TRUE(save_hardware(c, device(1, HardwareKind::ReceiptPrinter, "Epson")));
    ASSERT_TRUE(save_hardware(c, device(2, HardwareKind::ReceiptPrinter, "Bixolon")));
    // The new default's write fails after the old default was cleared: all of it is undone.
    ASSERT_TRUE(
        c.exec("CREATE TRIGGER refuse_star BEFORE INSERT ON hardware "
               "WHEN NEW.name = 'Star' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(save_hardware(c, device(3, HardwareKind::ReceiptPrinter, "Star", true)));
    EXPECT_EQ(listed(pc),
              (std::vector<std::string>{"receipt_printer:Bixolon", "receipt_printer:Epson*"}));
    // Deleting the default fails after the delete: the default stays.
    ASSERT_TRUE(
        c.exec("CREATE TRIGGER refuse_promotion BEFORE UPDATE OF is_default ON hardware "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(delete_hardware(c, tid(1)));
    EXPECT_EQ(listed(pc),
              (std::vector<std::string>{"receipt_printer:Bixolon", "receipt_printer:Epson*"}));
}

}  // namespace
}  // namespace vilo::core::local
