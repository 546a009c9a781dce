// The system's wall clock in whole UTC milliseconds.

#include "vilo-types/clock.h"

#include <time.h>

#include <limits>

namespace vilo::types {

std::uint64_t wall_ms_from_unix(std::int64_t seconds, std::int64_t nanoseconds) {
    if (seconds < 0) {
        return 0;
    }
    const auto ms_of_second =
        nanoseconds > 0 ? static_cast<std::uint64_t>(nanoseconds / 1'000'000) : 0;
    const auto secs = static_cast<std::uint64_t>(seconds);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (secs > (kMax - ms_of_second) / 1000) {
        return kMax;
    }
    return secs * 1000 + ms_of_second;
}

std::uint64_t now_wall_ms() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return wall_ms_from_unix(ts.tv_sec, ts.tv_nsec);
}

}  // namespace vilo::types
