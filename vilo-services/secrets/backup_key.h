// The backup key in the secret store: 32 bytes as 64 lower-case hexadecimal digits under
// "backup_key". A stored text that is not hexadecimal is a `Secret` error that names the fault
// by kind and position, never by a character of the key.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "vilo-services/lib/service_error.h"
#include "vilo-services/lib/services_context.h"

namespace vilo::services::secrets {

using BackupKey = std::array<std::uint8_t, 32>;

std::expected<void, ServiceError> store_backup_key(const Svc& svc, const BackupKey& key);

// The key; none when there is no entry or it decodes to another length than 32 bytes.
std::expected<std::optional<BackupKey>, ServiceError> read_backup_key(const Svc& svc);

}  // namespace vilo::services::secrets
