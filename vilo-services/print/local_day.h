// Local days in the business's time zone: where a day starts, the window of one day, and the
// company's local year and month of a moment.
//
// A local day starts at its 00:00; where midnight occurs twice, at the earlier instant; where
// the zone skipped midnight, at the first instant after the gap (01:00 where clocks jump from
// 00:00 to 01:00). A date the zone skipped wholly starts where the next one does, so its window
// is empty. An unknown or empty zone name is UTC. Times are milliseconds since 1970 UTC.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"

namespace vilo::services::print {

struct DayWindow {
    std::int64_t start_ms = 0;
    // The start of the following day.
    std::int64_t end_ms = 0;
    friend bool operator==(const DayWindow&, const DayWindow&) = default;
};

// The local day that lies `days_back` days before the local date of `now_ms` (0: today).
DayWindow svc_local_day_window_ms(std::int64_t now_ms, std::string_view time_zone,
                                  std::int64_t days_back);

struct CompanyHeader {
    std::int64_t now_ms = 0;
    std::int32_t year = 0;
    std::uint32_t month = 0;
    friend bool operator==(const CompanyHeader&, const CompanyHeader&) = default;
};

// `now_ms` with its local year and month in the company's time zone (the company's local
// date); fails with the error of the company profile's read.
std::expected<CompanyHeader, core::engine::CoreError> svc_company_header(
    store::Connection& connection, std::int64_t now_ms);

}  // namespace vilo::services::print
