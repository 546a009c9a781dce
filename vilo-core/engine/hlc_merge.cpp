// The receive rule of the clock.

#include "vilo-core/engine/hlc_merge.h"

#include <algorithm>
#include <limits>

namespace vilo::core::engine {

HlcMerge merge_hlc(const types::Hlc& state, const types::Hlc& received, std::uint64_t now_ms) {
    constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint64_t kMaxCounter = std::numeric_limits<std::uint32_t>::max();

    const std::uint64_t bound =
        now_ms > kMaxU64 - kMaxRemoteLeadMs ? kMaxU64 : now_ms + kMaxRemoteLeadMs;
    const bool accepted = received.wall_ms <= bound;
    const std::uint64_t remote_wall = accepted ? received.wall_ms : 0;

    const std::uint64_t base = std::max(now_ms, state.wall_ms);
    const std::uint64_t wall = std::max(base, remote_wall);
    const bool remote_leads = accepted && received.wall_ms >= base;
    const bool state_holds = wall == state.wall_ms;

    // The counter is computed in 64 bits so that passing the 32-bit limit can
    // be seen and turned into the next millisecond instead of wrapping.
    std::uint64_t counter = 0;
    bool counted = true;
    if (remote_leads && state_holds) {
        counter = std::max<std::uint64_t>(state.counter, received.counter) + 1;
    } else if (state_holds) {
        counter = std::uint64_t{state.counter} + 1;
    } else if (remote_leads) {
        counter = std::uint64_t{received.counter} + 1;
    } else {
        counted = false;
    }

    HlcMerge out;
    out.accepted = accepted;
    out.state.device = state.device;
    if (counted && counter > kMaxCounter) {
        out.state.wall_ms = wall + 1;
        out.state.counter = 0;
    } else {
        out.state.wall_ms = wall;
        out.state.counter = static_cast<std::uint32_t>(counter);
    }
    return out;
}

}  // namespace vilo::core::engine
