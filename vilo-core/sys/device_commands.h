// Founding the business, admitting a PC, and cutting one off or asking for its wipe.
//
// Each command is one engine write emitting one operation signed with the business root
// key (two for the founding: the business, then the founding PC's admission as "A"). The
// root key is the caller's: it comes out of an owner's sealed copy opened with the owner's
// password, lives only in wiping buffers and is never stored or sent; the business row
// keeps only its public half. The commands check no permission: who may found, admit,
// revoke or wipe is decided by the callers, and holding the root key is the owner's proof.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::sys {

using engine::CoreError;

struct FoundedBusiness {
    // The whole root key; the caller seals it for the first owner and drops it.
    oplog::SigningKey root_key;
    types::Id business_id;
};

// Makes the root key and the business id and emits the business's creation and this PC's
// admission as "A" under `device_name`. The key is handed back only once the write has
// committed. Refused with `Validation` "this PC already belongs to a business".
std::expected<FoundedBusiness, CoreError> found_business(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         std::string_view device_name);

// Admits the PC under the next code (from the number of PCs this PC has ever admitted or
// heard of); returns the code. `Validation` "no business on this PC", or "device is already
// paired" for a PC that has a row whatever its status.
std::expected<std::string, CoreError> admit_device(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const oplog::SigningKey& root_key,
                                                   std::optional<types::Id> actor_user_id,
                                                   const types::DeviceId& device_id,
                                                   std::string_view name);

// Cuts the PC off from now on (this millisecond, counter 0, zero device): its operations
// stamped later are rejected everywhere. `Validation` "a PC cannot revoke itself" before any
// transaction, "no business on this PC", or `NotFound` "device" for a PC without a row.
std::expected<void, CoreError> revoke_device(engine::Engine& engine, store::Connection& connection,
                                             const oplog::SigningKey& root_key,
                                             std::optional<types::Id> actor_user_id,
                                             const types::DeviceId& device_id,
                                             std::string_view reason);

// Retires the PC whose place a restored PC took, as of `effective_hlc`.
std::expected<void, CoreError> retire_device(engine::Engine& engine, store::Connection& connection,
                                             const oplog::SigningKey& root_key,
                                             std::optional<types::Id> actor_user_id,
                                             const types::DeviceId& device_id,
                                             const types::Hlc& effective_hlc);

// Records for every PC that a wipe of the PC was asked for.
std::expected<void, CoreError> request_remote_wipe(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const oplog::SigningKey& root_key,
                                                   std::optional<types::Id> actor_user_id,
                                                   const types::DeviceId& device_id);

}  // namespace vilo::core::sys
