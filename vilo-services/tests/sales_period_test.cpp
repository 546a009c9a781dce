// Local days and the sales calendar in the company's time zone.

#include <gtest/gtest.h>

#include <string>

#include "vilo-services/print/local_day.h"
#include "vilo-services/sales/sales_period.h"
#include "vilo-services/tests/services_test_support.h"

namespace vilo::services::sales {
namespace {

using core::engine::CoreError;
using testing::exec;

void set_zone(const Svc& svc, const std::string& zone) {
    exec(svc, "UPDATE company SET time_zone = '" + zone + "' WHERE id = 1");
}

TEST(SalesPeriod, TheMonthStartsAtTheLocalMidnightOfItsFirstDay) {
    auto t = testing::make_services(1000);
    const struct {
        const char* zone;
        std::int64_t now_ms;
        std::int64_t start_ms;
    } cases[] = {
        // 20:00 UTC on 31 January is already 1 February at UTC+05:30.
        {"Asia/Kolkata", 1'706'731'200'000, 1'706'725'800'000},
        // The first of the month itself (10:00 local, 1 March).
        {"Asia/Colombo", 1'709'267'400'000, 1'709'231'400'000},
        // Unknown or empty zones are UTC.
        {"Mars/Olympus", 1'710'666'000'000, 1'709'251'200'000},
        {"", 1'710'666'000'000, 1'709'251'200'000},
        // Clocks jumped from 00:00 to 01:00 on 1 October 2023: the day starts at 01:00.
        {"America/Asuncion", 1'697'371'200'000, 1'696'132'800'000},
    };
    for (const auto& c : cases) {
        set_zone(t->svc, c.zone);
        auto month_start = [now = c.now_ms](store::Connection& connection) {
            return sal_month_start_ms(connection, now);
        };
        EXPECT_EQ(t->svc.store.read(month_start).wait().value(), c.start_ms) << c.zone;
    }
}

TEST(SalesPeriod, DayWindowsKeepRepeatedAndSkippedMidnights) {
    // Midnight twice: the earlier one, and a 25-hour day.
    EXPECT_EQ(print::svc_local_day_window_ms(1'730'649'600'000, "America/Havana", 0),
              (print::DayWindow{1'730'606'400'000, 1'730'696'400'000}));
    // A date the zone skipped wholly has an empty window where the next day starts.
    EXPECT_EQ(print::svc_local_day_window_ms(1'325'332'800'000, "Pacific/Apia", 2),
              (print::DayWindow{1'325'239'200'000, 1'325'239'200'000}));
}

TEST(SalesPeriod, InvoiceCheckInputCarriesTheLocalMonthAndTheLinesUntouched) {
    auto t = testing::make_services(1000);
    set_zone(t->svc, "Asia/Colombo");
    std::array<std::uint8_t, 16> reference{};
    reference[0] = 0xAB;
    auto input = [reference](store::Connection& connection) {
        return sal_invoice_check_input(
            connection, reference, std::vector<std::string>{"line 1", "line 2"}, 1'706'731'200'000);
    };
    const auto got = t->svc.store.read(input).wait().value();
    EXPECT_EQ(got.reference, reference);
    EXPECT_EQ(got.lines, (std::vector<std::string>{"line 1", "line 2"}));
    EXPECT_EQ(got.now_ms, 1'706'731'200'000);
    EXPECT_EQ(got.year, 2024);
    EXPECT_EQ(got.month, 2u);  // already February in Colombo

    // Without the company row both fail with the read's error.
    exec(t->svc, "DELETE FROM company");
    EXPECT_EQ(t->svc.store.read(input).wait().error().kind(), CoreError::Kind::Sqlite);
    auto month_start = [](store::Connection& connection) {
        return sal_month_start_ms(connection, 1'706'731'200'000);
    };
    EXPECT_EQ(t->svc.store.read(month_start).wait().error().kind(), CoreError::Kind::Sqlite);
}

}  // namespace
}  // namespace vilo::services::sales
