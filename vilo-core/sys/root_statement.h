// Root statements: what the business root key signs to admit, revoke, retire or wipe a PC.
//
// The owner's authority over the business's PCs is the business root key; its signature
// (`root_sig`) travels inside each of these operations, and every PC checks it against the
// business row's public key before applying the operation. What is signed is the BLAKE3
// digest of a fixed label, the event kind, the business id, the subject PC and the
// statement's extra bytes, concatenated without separators. The label keeps these
// signatures apart from any other use of the key; every build that exchanges operations
// must use the same one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "vilo-core/records/identity_records.h"
#include "vilo-crypto/blake3_hash.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"

namespace vilo::core::sys {

inline constexpr std::string_view kRootStatementLabel = "vilo-root-v1";
static_assert(kRootStatementLabel.size() == 12);

crypto::Blake3Hash root_statement_digest(std::string_view kind, const types::Id& business_id,
                                         const types::DeviceId& device_id,
                                         std::span<const std::uint8_t> extra);

// The root key's signature over the statement's digest.
records::RootSignature sign_root_statement(const oplog::SigningKey& root_key, std::string_view kind,
                                           const types::Id& business_id,
                                           const types::DeviceId& device_id,
                                           std::span<const std::uint8_t> extra);

// Whether `signature` is the root key's (`root_pubkey`) over the statement's digest.
bool root_statement_verifies(const records::PublicKey& root_pubkey,
                             const records::RootSignature& signature, std::string_view kind,
                             const types::Id& business_id, const types::DeviceId& device_id,
                             std::span<const std::uint8_t> extra);

}  // namespace vilo::core::sys
