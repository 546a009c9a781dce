// The receive rule of the clock: how a clock value seen from another PC moves ours.
//
// After a merge the state orders after both its old value and the received one,
// so every later local operation sorts after everything this PC has seen. A
// received wall time more than one day ahead of our wall clock is not believed:
// it takes no part in the merge, so one PC with a clock far in the future cannot
// drag every other PC's clock along. The rule is a pure function of its inputs;
// the engine applies it to its clock state under the "hlc lock".
#pragma once

#include <cstdint>

#include "vilo-types/hlc.h"

namespace vilo::core::engine {

// How far ahead of the local wall clock a received wall time is still believed.
inline constexpr std::uint64_t kMaxRemoteLeadMs = 86'400'000;

struct HlcMerge {
    // The new clock state; its device is the old state's (this PC's).
    types::Hlc state;
    // Whether the received wall time was within the bound and took part.
    bool accepted = false;
};

// Merges `received` into `state` with the local wall clock at `now_ms`. The
// new state is never below the old one.
HlcMerge merge_hlc(const types::Hlc& state, const types::Hlc& received, std::uint64_t now_ms);

}  // namespace vilo::core::engine
