// The system area's count probes and the one ordered list of every attention source.
//
// The screens call each source's `collect` in list order and show the items in that order.
// The list is grouped by area: system, inventory, customers, point of sale, sales, purchasing,
// cash, accounting, reports. A source is listed only when the database has every table it reads,
// so an area whose tables the program does not make yet contributes none; each source keeps its
// place in the order once its tables arrive.
#pragma once

#include <expected>
#include <vector>

#include "vilo-core/attention/attention_item.h"
#include "vilo-types/device_id.h"

namespace vilo::core::attention {

// The seven probes of the system area: operation-log forks, parked operations, users on
// inactive roles, permission mismatches, duplicate user names, duplicate device codes, failed
// messages.
std::vector<CountProbe> system_count_probes();

// Every attention source whose tables `connection` has, built anew on each call; `this_device`
// is this PC. Fails only when the schema cannot be read.
std::expected<Sources, CoreError> attention_sources(store::Connection& connection,
                                                    const types::DeviceId& this_device);

}  // namespace vilo::core::attention
