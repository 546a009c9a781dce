// The business's PCs: the `devices` table of the system component and its reads.
//
// Every PC that was ever admitted has one row, whatever its status ("active", "revoked"
// or "retired"); its short `code` appears in every number the PC issues. Rows change only
// by applying the business and device operations. Migration steps "sys" 1 (`business`,
// `devices`) and 2 (`devices_lww`) create the tables; the component name and its versions
// belong to the database format.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"

namespace vilo::core::sys {

inline constexpr std::string_view kSysComponent = "sys";

struct DeviceRecord {
    types::DeviceId device_id;
    std::string code;
    std::string name;
    // "active", "revoked" or "retired".
    std::string status;
    // The cut-off clock of a revoked or retired PC.
    std::optional<types::Hlc> revoked_hlc;
    bool wipe_requested = false;
    std::optional<std::string> role_label;
    // The clock of the PC's newest operation in this PC's log; none when the log has none.
    std::optional<types::Hlc> last_op_hlc;

    friend bool operator==(const DeviceRecord&, const DeviceRecord&) = default;
};

std::vector<store::Migration> sys_migrations();

// The business and device kinds with their projection, the migrations, the gate for
// received operations, the rename kind with its projection, the side table `devices_lww`,
// the audit chips and the duplicate device code probe.
void register_sys_component(engine::ComponentRegistry& registry);

// The code of the PC admitted as the `index`-th (from 0): `index` in bijective base 26 with
// the letters A to Z, so 0 is "A", 25 "Z", 26 "AA" and 702 "AAA".
std::string device_code_for_index(std::uint64_t index);

// The PC's row, or none. A stored id or clock of the wrong length fails the read.
std::expected<std::optional<DeviceRecord>, engine::CoreError> get_device(
    store::Connection& connection, const types::DeviceId& device_id);

// Every row in order of admission (a row without an admission clock first).
std::expected<std::vector<DeviceRecord>, engine::CoreError> list_devices(
    store::Connection& connection);

}  // namespace vilo::core::sys
