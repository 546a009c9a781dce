// The system area's count probes and the one ordered list of every attention source.
//
// The screens call each source's `collect` in list order and show the items in that order.
// The list is grouped by area: system, inventory, customers, point of sale, sales, purchasing,
// cash, accounting, reports. An area whose sources are not part of the program yet contributes
// none; each keeps its place in the order when it arrives.
#pragma once

#include <vector>

#include "vilo-core/attention/attention_item.h"
#include "vilo-types/device_id.h"

namespace vilo::core::attention {

// The seven probes of the system area: operation-log forks, parked operations, users on
// inactive roles, permission mismatches, duplicate user names, duplicate device codes, failed
// messages.
std::vector<CountProbe> system_count_probes();

// Every attention source, built anew on each call; `this_device` is this PC.
Sources attention_sources(const types::DeviceId& this_device);

}  // namespace vilo::core::attention
