// SecretStore: this PC's keyed store of secret text values.
//
// The signing key seed, the backup key, channel passwords and the mirror of
// the last wall-clock time live here, outside the business database. The
// interface is the one the device-key code below the service layer already
// uses, so a store opened here can be handed down to it unchanged.
#pragma once

#include "vilo-oplog/secret_source.h"

namespace vilo::services::secrets {

using SecretStore = oplog::SecretSource;
using SecretError = oplog::SecretError;

}  // namespace vilo::services::secrets
