// Loading and first-time making of the device key.

#include "vilo-oplog/device_key.h"

#include <optional>
#include <string>

#include "vilo-crypto/bytes.h"
#include "vilo-crypto/ed25519.h"
#include "vilo-types/device_id.h"

namespace vilo::oplog {

namespace {

// Overwrites a text that held secret digits before its memory is released.
struct WipeOnExit {
    std::string& text;
    ~WipeOnExit() { crypto::wipe({reinterpret_cast<std::uint8_t*>(text.data()), text.size()}); }
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decoded here rather than by a general parser so that no error value ever
// holds a copy of the digits.
bool decode_seed(std::string_view digits, crypto::Ed25519Seed& seed) {
    return types::hex_decode(digits, std::span<std::uint8_t>(seed.data(), kSeedBytes));
}

}  // namespace

std::expected<SigningKey, SecretError> load_or_create_device_key(SecretSource& secrets) {
    auto stored = secrets.get(kDeviceSeedEntry);
    if (!stored) {
        return std::unexpected(std::move(stored).error());
    }
    if (stored->has_value()) {
        std::string& text = **stored;
        WipeOnExit wipe_text{text};
        std::string_view digits = text;
        // A line end added by hand-editing the entry is not part of the seed.
        while (!digits.empty() && is_blank(digits.front())) {
            digits.remove_prefix(1);
        }
        while (!digits.empty() && is_blank(digits.back())) {
            digits.remove_suffix(1);
        }
        crypto::Ed25519Seed seed;
        if (!decode_seed(digits, seed)) {
            return std::unexpected(
                SecretError{SecretError::Kind::Secret,
                            "the stored device_seed is not 32 bytes of hexadecimal digits"});
        }
        return signing_key_from_seed(seed.bytes());
    }

    SigningKey key = generate_device_key();
    std::string text = types::hex_encode(key.seed());
    WipeOnExit wipe_text{text};
    auto saved = secrets.set(kDeviceSeedEntry, text);
    if (!saved) {
        return std::unexpected(std::move(saved).error());
    }
    return key;
}

}  // namespace vilo::oplog
