// Local days on the system's time-zone database.

#include "vilo-services/print/local_day.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include <date/tz.h>

#include "vilo-core/adm_company/company_profile.h"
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

date::local_days local_date_in(const date::time_zone* zone, std::int64_t ms) {
    const date::sys_time<Ms> instant{Ms(ms)};
    return date::floor<date::days>(zone->to_local(instant));
}

}  // namespace

date::local_days local_date_of_ms(std::int64_t ms, std::string_view time_zone) {
    return local_date_in(zone_or_utc(time_zone), ms);
}

std::int64_t local_midnight_ms(date::local_days day, std::string_view time_zone) {
    return day_start_ms(zone_or_utc(time_zone), day);
}

DayWindow svc_local_day_window_ms(std::int64_t now_ms, std::string_view time_zone,
                                  std::int64_t days_back) {
    const date::time_zone* zone = zone_or_utc(time_zone);
    const date::local_days day = local_date_in(zone, now_ms) - date::days(days_back);
    return DayWindow{day_start_ms(zone, day), day_start_ms(zone, day + date::days(1))};
}

std::expected<CompanyHeader, core::engine::CoreError> svc_company_header(
    store::Connection& connection, std::int64_t now_ms) {
    const auto profile = VILO_TRY(core::adm_company::load_company_profile(connection));
    const date::year_month_day date{local_date_of_ms(now_ms, profile.time_zone)};
    return CompanyHeader{now_ms, static_cast<int>(date.year()),
                         static_cast<unsigned>(date.month())};
}

}  // namespace vilo::services::print
