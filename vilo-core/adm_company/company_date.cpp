// The company's calendar date of an instant.

#include "vilo-core/adm_company/company_date.h"

#include "vilo-core/adm_company/company_profile.h"
#include "vilo-types/try.h"

namespace vilo::core::adm_company {

namespace {

constexpr std::int64_t kDaySeconds = 86'400;

// Floor division: the quotient rounded toward minus infinity, so a negative time before a
// whole unit belongs to the earlier unit.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The days of -262143-01-01 and 262142-12-31.
constexpr std::int64_t kFirstDay = -96'465'292;
constexpr std::int64_t kLastDay = 95'026'236;

}  // namespace

types::CalendarDate local_date_at(std::string_view zone, std::int64_t unix_ms,
                                  const TimeZones& zones) {
    const std::int64_t seconds = floor_div(unix_ms, 1000);
    std::int64_t day = floor_div(seconds, kDaySeconds);
    if (day < kFirstDay || day > kLastDay) {
        return types::CalendarDate();
    }
    // An unknown zone is UTC, whose offset is always 0.
    const std::int64_t offset = zones.offset_seconds(zone, seconds).value_or(0);
    // Offsets are less than a day either way, so the date moves by one day at most.
    const std::int64_t local = seconds - day * kDaySeconds + offset;
    if (local < 0) {
        --day;
    } else if (local >= kDaySeconds) {
        ++day;
    }
    return types::CalendarDate(day);
}

std::expected<types::CalendarDate, engine::CoreError> company_local_date(
    store::Connection& connection, std::int64_t unix_ms, const TimeZones& zones) {
    const CompanyProfile profile = VILO_TRY(load_company_profile(connection));
    return local_date_at(profile.time_zone, unix_ms, zones);
}

}  // namespace vilo::core::adm_company
