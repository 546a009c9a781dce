// The company's calendar date of an instant.
//
// Document dates, period keys and business days are dates in the company's time zone: the
// zone's offset at that very instant, daylight saving included, never one fixed offset. A
// zone name the time-zone database does not know counts as UTC, so a mistyped zone shifts
// dates rather than stopping the program.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "vilo-core/adm_company/time_zones.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/calendar_date.h"

namespace vilo::core::adm_company {

// The date in `zone` at `unix_ms` (milliseconds since 1970 UTC; a negative time before a
// whole second belongs to the earlier second). An instant whose UTC day lies outside the
// proleptic years -262143 to 262142 gives 1970-01-01, without a zone.
types::CalendarDate local_date_at(std::string_view zone, std::int64_t unix_ms,
                                  const TimeZones& zones = system_time_zones());

// `local_date_at` in the company profile's time zone; the profile's read errors are returned.
std::expected<types::CalendarDate, engine::CoreError> company_local_date(
    store::Connection& connection, std::int64_t unix_ms,
    const TimeZones& zones = system_time_zones());

}  // namespace vilo::core::adm_company
