// Local days on the system's time-zone database.

#include "vilo-services/print/local_day.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include <date/tz.h>

#include "vilo-core/adm_company/company_date.h"
#include "vilo-types/try.h"

namespace vilo::services::print {

namespace {

using Ms = std::chrono::milliseconds;

const date::time_zone* zone_or_utc(std::string_view name) {
    if (!name.empty()) {
        try {
            return date::locate_zone(std::string(name));
        } catch (const std::runtime_error&) {
            // An unknown name is UTC.
        }
    }
    return date::locate_zone("UTC");
}

std::int64_t ms_of(date::sys_seconds instant) {
    return std::chrono::duration_cast<Ms>(instant.time_since_epoch()).count();
}

std::int64_t day_start_ms(const date::time_zone* zone, date::local_days day) {
    const date::local_seconds midnight{day};
    const date::local_info info = zone->get_info(midnight);
    switch (info.result) {
        case date::local_info::unique:
        case date::local_info::ambiguous:
            // Of a repeated midnight, the first period's is the earlier instant.
            return ms_of(date::sys_seconds{(midnight - info.first.offset).time_since_epoch()});
        default:
            // Skipped: the first instant after the gap.
            return ms_of(info.second.begin);
    }
}

}  // namespace

DayWindow svc_local_day_window_ms(std::int64_t now_ms, std::string_view time_zone,
                                  std::int64_t days_back) {
    const date::time_zone* zone = zone_or_utc(time_zone);
    const auto today = core::adm_company::local_date_at(time_zone, now_ms).days_since_epoch();
    const date::local_days day{date::days(today - days_back)};
    return DayWindow{day_start_ms(zone, day), day_start_ms(zone, day + date::days(1))};
}

std::expected<CompanyHeader, core::engine::CoreError> svc_company_header(
    store::Connection& connection, std::int64_t now_ms) {
    const types::CalendarDate date =
        VILO_TRY(core::adm_company::company_local_date(connection, now_ms));
    return CompanyHeader{now_ms, date.year(), date.month()};
}

}  // namespace vilo::services::print
