// The system's time zones through the date/tz library.

#include "vilo-core/adm_company/time_zones.h"

#include <date/tz.h>

#include <chrono>
#include <exception>
#include <string>

namespace vilo::core::adm_company {

namespace {

class SystemTimeZones final : public TimeZones {
  public:
    std::optional<std::int64_t> offset_seconds(std::string_view zone,
                                               std::int64_t unix_seconds) const override {
        // The library reports an unknown name, and a database it cannot read, by throwing.
        try {
            const date::time_zone* found = date::locate_zone(std::string(zone));
            const date::sys_seconds at{std::chrono::seconds(unix_seconds)};
            return found->get_info(at).offset.count();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace

const TimeZones& system_time_zones() {
    static const SystemTimeZones zones;
    return zones;
}

}  // namespace vilo::core::adm_company
