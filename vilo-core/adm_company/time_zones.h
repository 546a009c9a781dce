// The offsets of the IANA time zones, behind one small interface.
//
// The business's calendar dates follow the company's time zone, daylight saving included.
// The program reads the zones from the operating system's time-zone database (tzdata); tests
// may hand in zones of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vilo::core::adm_company {

class TimeZones {
  public:
    virtual ~TimeZones() = default;

    // The zone's whole offset from UTC (standard offset plus daylight saving), in seconds, at
    // the instant `unix_seconds`; none when no zone has exactly this name.
    virtual std::optional<std::int64_t> offset_seconds(std::string_view zone,
                                                       std::int64_t unix_seconds) const = 0;
};

// The zones of the system's tzdata, read on first use.
const TimeZones& system_time_zones();

}  // namespace vilo::core::adm_company
