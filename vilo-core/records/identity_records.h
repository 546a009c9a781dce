// Payloads of the business and device identity events.
//
// The business and the PCs that belong to it are recorded as operations, so every PC holds
// the same list of devices. A DeviceId is also the PC's Ed25519 public key; `root_sig` is a
// signature made with the business root key (whose public half is `root_pubkey`) that
// authorises the change. What it signs and how it is checked is the identity component's;
// these records only carry it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kBusinessCreatedKind = "sys.business.created";
inline constexpr std::string_view kDeviceAdmittedKind = "sys.device.admitted";
inline constexpr std::string_view kDeviceRevokedKind = "sys.device.revoked";
inline constexpr std::string_view kDeviceRetiredKind = "sys.device.retired";
inline constexpr std::string_view kDeviceWipeRequestedKind = "sys.device.wipe_requested";
inline constexpr std::string_view kDeviceRenamedKind = "adm.device.renamed";

using PublicKey = std::array<std::uint8_t, 32>;
using RootSignature = std::array<std::uint8_t, 64>;

struct BusinessCreated {
    types::Id business_id;
    PublicKey root_pubkey{};
    types::DeviceId founding_device;
    std::uint64_t created_wall = 0;  // milliseconds since 1970 UTC
    VILO_RECORD(BusinessCreated, business_id, root_pubkey, founding_device, created_wall)
};

struct DeviceAdmitted {
    types::DeviceId device_id;
    std::string code;  // the PC's device code, the {DEV} of its numbers
    std::string name;
    std::optional<types::Id> admitted_by_user;
    RootSignature root_sig{};
    VILO_RECORD(DeviceAdmitted, device_id, code, name, admitted_by_user, root_sig)
};

struct DeviceRevoked {
    types::DeviceId device_id;
    std::string reason;
    types::Hlc effective_hlc;  // the PC's operations after this clock are rejected
    RootSignature root_sig{};
    VILO_RECORD(DeviceRevoked, device_id, reason, effective_hlc, root_sig)
};

struct DeviceRetired {
    types::DeviceId device_id;
    types::Hlc effective_hlc;
    RootSignature root_sig{};
    VILO_RECORD(DeviceRetired, device_id, effective_hlc, root_sig)
};

struct DeviceWipeRequested {
    types::DeviceId device_id;  // the PC asked to erase its local data
    RootSignature root_sig{};
    VILO_RECORD(DeviceWipeRequested, device_id, root_sig)
};

struct DeviceRenamed {
    types::DeviceId device_id;
    std::string name;
    std::optional<std::string> role_label;  // absent for none
    VILO_RECORD(DeviceRenamed, device_id, name, role_label)
};

}  // namespace vilo::core::records
