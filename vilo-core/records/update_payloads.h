// Payloads of the update and diagnostics events of the administration area.
//
// A PC that holds an update package shares it, a PC that installed or rolled back an update
// says so, and a PC that sent a diagnostics bundle records the fact. The release manifest
// travels as the exact bytes that were signed, never re-encoded, so its signature still
// checks on every PC.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::records {

inline constexpr std::string_view kUpdateSharedKind = "adm.update.shared";
inline constexpr std::string_view kUpdateInstalledKind = "adm.update.installed";
inline constexpr std::string_view kUpdateRolledBackKind = "adm.update.rolled_back";
inline constexpr std::string_view kDiagnosticsSentKind = "adm.diagnostics.sent";

struct UpdateShared {
    std::string version;  // three dot-separated numbers
    std::vector<std::uint8_t> manifest_bytes;
    std::vector<std::uint8_t> manifest_sig;
    std::array<std::uint8_t, 32> package_blob{};  // the hash the package file is kept under
    std::uint64_t size = 0;
    VILO_RECORD(UpdateShared, version, manifest_bytes, manifest_sig, package_blob, size)
};

// The payload of both adm.update.installed and adm.update.rolled_back.
struct DeviceVersionChange {
    types::DeviceId device_id;
    std::string from_version;
    std::string to_version;
    VILO_RECORD(DeviceVersionChange, device_id, from_version, to_version)
};

struct DiagnosticsSent {
    types::DeviceId device_id;
    bool included_customer_data = false;
    std::array<std::uint8_t, 32> bundle_blake3{};
    VILO_RECORD(DiagnosticsSent, device_id, included_customer_data, bundle_blake3)
};

}  // namespace vilo::core::records
