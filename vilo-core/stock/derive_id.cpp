// Derived ids: a BLAKE3 hash of the source id and a label, cut to 128 bits.
#include "vilo-core/stock/derive_id.h"

#include <algorithm>

#include "vilo-crypto/blake3_hash.h"

namespace vilo::core::stock {

types::Id derive_id(const types::Id& id, std::string_view label) {
    const types::Id::Bytes source = id.bytes();
    crypto::Blake3Hasher hasher;
    hasher.update(source);
    hasher.update(
        crypto::ByteView(reinterpret_cast<const std::uint8_t*>(label.data()), label.size()));
    const crypto::Blake3Hash hash = hasher.finalize();
    types::Id::Bytes head;
    std::copy_n(hash.begin(), head.size(), head.begin());
    return types::Id::from_bytes(head);
}

}  // namespace vilo::core::stock
