// The root statement digest and its signature.

#include "vilo-core/sys/root_statement.h"

namespace vilo::core::sys {

crypto::Blake3Hash root_statement_digest(std::string_view kind, const types::Id& business_id,
                                         const types::DeviceId& device_id,
                                         std::span<const std::uint8_t> extra) {
    const types::Id::Bytes business = business_id.bytes();
    crypto::Blake3Hasher hasher;
    hasher.update(crypto::as_bytes(kRootStatementLabel))
        .update(crypto::as_bytes(kind))
        .update(business)
        .update(device_id.bytes())
        .update(extra);
    return hasher.finalize();
}

records::RootSignature sign_root_statement(const oplog::SigningKey& root_key, std::string_view kind,
                                           const types::Id& business_id,
                                           const types::DeviceId& device_id,
                                           std::span<const std::uint8_t> extra) {
    return oplog::sign_bytes(root_key, root_statement_digest(kind, business_id, device_id, extra));
}

bool root_statement_verifies(const records::PublicKey& root_pubkey,
                             const records::RootSignature& signature, std::string_view kind,
                             const types::Id& business_id, const types::DeviceId& device_id,
                             std::span<const std::uint8_t> extra) {
    return oplog::verify_signature(
        root_pubkey, root_statement_digest(kind, business_id, device_id, extra), signature);
}

}  // namespace vilo::core::sys
