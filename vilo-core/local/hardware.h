// This PC's printers, cash drawer and scanner: the device-local `hardware` table.
//
// No operation changes the table and no rebuild clears it; the hardware screen's store jobs
// change it through `save_hardware` and `delete_hardware`, which keep exactly one default
// device for each kind that has any (the printing services read the default receipt printer
// and cash drawer). Each of the two runs in a savepoint: a failure midway leaves the table
// as it was, never a kind without its default. Nothing here checks a permission.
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
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::local {

using engine::CoreError;

inline constexpr std::string_view kHardwareComponent = "hardware";

// In list order; stored as "receipt_printer", "a4_printer", ...
VILO_ENUM(HardwareKind, ReceiptPrinter, A4Printer, LabelPrinter, CashDrawer, Scanner)

std::string_view hardware_kind_column(HardwareKind kind);

struct Hardware {
    types::Id id;
    HardwareKind kind = HardwareKind::ReceiptPrinter;
    std::string name;
    // "usb", "lan", "serial", "os_printer", "keyboard_wedge" or "printer_kick".
    std::string connection;
    std::string address;
    // The kind's settings as JSON (for a printer, the printing services' record), kept as given.
    std::string settings_json = "{}";
    bool is_default = false;
    std::string last_status = "untested";
    std::optional<std::int64_t> last_checked_at;

    friend bool operator==(const Hardware&, const Hardware&) = default;
};

// "hardware" 1.
std::vector<store::Migration> hardware_migrations();

// The migration, and `hardware` as a device-local table.
void register_hardware_component(engine::ComponentRegistry& registry);

std::expected<std::optional<Hardware>, CoreError> load_default_hardware(
    store::Connection& connection, HardwareKind kind);

std::expected<std::optional<Hardware>, CoreError> load_hardware(store::Connection& connection,
                                                                const types::Id& id);

// Kind by kind in their order; within a kind by name ignoring ASCII case, then by id.
std::expected<std::vector<Hardware>, CoreError> list_hardware(store::Connection& connection);

// Inserts the device or updates the one with its id (keeping its last test result). The name
// is trimmed and must not be blank (`Validation` "adm-err-hardware-name"). The device becomes
// its kind's default when it asks to or is the kind's only one; a kind left without a default
// (the device moved to another kind, or gave the default up) gets the first other device by
// name.
std::expected<void, CoreError> save_hardware(store::Connection& connection,
                                             const Hardware& hardware);

// Deleting the default hands the default to the first remaining device of its kind by name.
// An unknown id changes nothing.
std::expected<void, CoreError> delete_hardware(store::Connection& connection, const types::Id& id);

}  // namespace vilo::core::local
