// The business this PC belongs to: the one row of `business`, as the rest of the system reads it.
//
// The row is written only by applying the business's founding operation; a PC that has not
// founded or joined a business has none. A stored value of the wrong length fails the read
// instead of giving a partial identity.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"

namespace vilo::core::sys {

struct BusinessIdentity {
    types::Id business_id;
    // The public half of the business root key.
    std::array<std::uint8_t, 32> root_pubkey{};
    // The PC that founded the business.
    types::DeviceId founding_device;
    // Milliseconds since 1970 on the founding PC.
    std::int64_t created_wall = 0;

    friend bool operator==(const BusinessIdentity&, const BusinessIdentity&) = default;
};

// None before the business exists. A business id that is not 16 bytes fails with the id's
// error, a root key that is not 32 bytes with `Encoding` "root key length", a founding device
// that is not 32 bytes with the device id's error.
std::expected<std::optional<BusinessIdentity>, engine::CoreError> load_business_identity(
    store::Connection& connection);

}  // namespace vilo::core::sys
