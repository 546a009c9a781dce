// The business this PC belongs to: the one `business` row of the system component.
//
// The row is written only by applying the business's creation, on the founding PC and on
// every PC that joins; it holds the public half of the business root key, against which
// every PC checks the owner-signed statements that admit, revoke, retire or wipe a PC.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"

namespace vilo::core::sys {

struct BusinessIdentity {
    types::Id business_id;
    records::PublicKey root_pubkey{};
    types::DeviceId founding_device;
    // Wall-clock milliseconds on the founding PC when the business was created.
    std::int64_t created_wall = 0;

    friend bool operator==(const BusinessIdentity&, const BusinessIdentity&) = default;
};

// None on a PC that belongs to no business yet. A stored value of the wrong length fails the
// read: an id (`Types` invalid id), the root key (`Encoding` "root key length") or the
// founding device (`Types` "device id of <n> bytes").
std::expected<std::optional<BusinessIdentity>, engine::CoreError> load_business_identity(
    store::Connection& connection);

}  // namespace vilo::core::sys
