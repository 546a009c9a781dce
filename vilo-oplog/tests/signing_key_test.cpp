// Device keys: derivation, deterministic signing, verification, and keeping
// the seed in the secret store.

#include "vilo-oplog/signing_key.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "vilo-oplog/device_key.h"
#include "vilo-types/device_id.h"

namespace vilo::oplog {
namespace {

using test_tools::hex;

TEST(SigningKey, MatchesTheFirstRfc8032Vector) {
    const auto seed = hex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const SigningKey key = signing_key_from_seed(std::span<const std::uint8_t, 32>(seed));
    EXPECT_EQ(key.device_id().text(),
              "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const Signature sig = sign_bytes(key, {});
    EXPECT_EQ(types::hex_encode(sig),
              "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bac"
              "c61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    EXPECT_TRUE(verify_signature(key.public_key(), {}, sig));

    // The same seed rebuilds the same key and the same signature.
    const SigningKey again = signing_key_from_seed(key.seed());
    EXPECT_EQ(again.public_key(), key.public_key());
    EXPECT_EQ(sign_bytes(again, {}), sig);
}

TEST(SigningKey, VerificationRefusesEveryAlteredInput) {
    const SigningKey key = testing::key_from_byte(7);
    const SigningKey other = testing::key_from_byte(8);
    const std::vector<std::uint8_t> message = {'o', 'p', 0x00, 0xff};
    const Signature sig = sign_bytes(key, message);
    ASSERT_TRUE(verify_signature(key.public_key(), message, sig));

    std::vector<std::uint8_t> flipped = message;
    flipped[2] ^= 0x01;
    Signature non_canonical_s = sig;
    non_canonical_s[63] |= 0xf0;  // s far above the group order
    Signature wrong_r = sig;
    wrong_r[0] ^= 0x80;
    // y = 2 has no x on the curve: not the encoding of a point.
    std::array<std::uint8_t, 32> not_a_point{};
    not_a_point[0] = 2;

    struct Case {
        const char* name;
        std::span<const std::uint8_t> public_key;
        std::span<const std::uint8_t> message;
        std::span<const std::uint8_t> sig;
    };
    const Case cases[] = {
        {"other key", other.public_key(), message, sig},
        {"message with one bit changed", key.public_key(), flipped, sig},
        {"s not canonical", key.public_key(), message, non_canonical_s},
        {"R changed", key.public_key(), message, wrong_r},
        {"key not a curve point", not_a_point, message, sig},
        {"short signature", key.public_key(), message, std::span(sig).first(63)},
        {"short key", std::span(key.public_key()).first(31), message, sig},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(verify_signature(c.public_key, c.message, c.sig)) << c.name;
    }
}

TEST(SigningKey, GeneratedKeysAreFreshAndUsable) {
    const SigningKey a = generate_device_key();
    const SigningKey b = generate_device_key();
    EXPECT_NE(a.device_id(), b.device_id());
    EXPECT_EQ(a.device_id().bytes(), a.public_key());
    EXPECT_EQ(signing_key_from_seed(a.seed()).device_id(), a.device_id());
    const std::vector<std::uint8_t> message = {1, 2, 3};
    EXPECT_TRUE(verify_signature(a.public_key(), message, sign_bytes(a, message)));
}

// A secret store held in memory, able to fail on demand.
class MemorySecrets final : public SecretSource {
  public:
    std::map<std::string, std::string> entries;
    std::optional<SecretError> fail_get;
    std::optional<SecretError> fail_set;
    int sets = 0;

    std::expected<std::optional<std::string>, SecretError> get(std::string_view name) override {
        if (fail_get) {
            return std::unexpected(*fail_get);
        }
        auto it = entries.find(std::string(name));
        if (it == entries.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    std::expected<void, SecretError> set(std::string_view name, std::string_view value) override {
        ++sets;
        if (fail_set) {
            return std::unexpected(*fail_set);
        }
        entries[std::string(name)] = std::string(value);
        return {};
    }
    std::expected<void, SecretError> remove(std::string_view name) override {
        entries.erase(std::string(name));
        return {};
    }
};

TEST(DeviceKey, FirstStartStoresTheSeedAndLaterStartsReadItBack) {
    MemorySecrets secrets;
    const auto first = load_or_create_device_key(secrets);
    ASSERT_TRUE(first) << first.error().message();
    ASSERT_EQ(secrets.entries.size(), 1u);
    const std::string& stored = secrets.entries.at("device_seed");
    EXPECT_EQ(stored, types::hex_encode(first->seed()));
    EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos);

    const auto second = load_or_create_device_key(secrets);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->device_id(), first->device_id());
    EXPECT_EQ(secrets.sets, 1);

    // Upper-case digits and a trailing line end still read as the same seed.
    std::string edited = stored;
    for (char& c : edited) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    secrets.entries["device_seed"] = edited + "\n";
    const auto third = load_or_create_device_key(secrets);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->device_id(), first->device_id());
}

TEST(DeviceKey, MalformedSeedIsRefusedAndNeverReplaced) {
    const std::string bad_values[] = {
        std::string(62, 'a'),
        std::string(63, 'a'),
        std::string(66, 'a'),
        std::string(63, 'a') + "g",
        "",
    };
    for (const std::string& bad : bad_values) {
        MemorySecrets secrets;
        secrets.entries["device_seed"] = bad;
        const auto key = load_or_create_device_key(secrets);
        ASSERT_FALSE(key) << bad;
        EXPECT_EQ(key.error().kind, SecretError::Kind::Secret);
        EXPECT_EQ(secrets.entries.at("device_seed"), bad);
        EXPECT_EQ(secrets.sets, 0);
        if (!bad.empty()) {
            EXPECT_EQ(key.error().message().find(bad), std::string::npos);
        }
    }
}

TEST(DeviceKey, StoreFailuresGiveNoKey) {
    const SecretError io{SecretError::Kind::Io, "write /keys/device_seed.secret.tmp: No space"};
    MemorySecrets cannot_write;
    cannot_write.fail_set = io;
    const auto unsaved = load_or_create_device_key(cannot_write);
    ASSERT_FALSE(unsaved);
    EXPECT_EQ(unsaved.error(), io);

    MemorySecrets cannot_read;
    cannot_read.fail_get = io;
    const auto unread = load_or_create_device_key(cannot_read);
    ASSERT_FALSE(unread);
    EXPECT_EQ(unread.error().message(), "io: write /keys/device_seed.secret.tmp: No space");
    EXPECT_EQ(cannot_read.sets, 0);
}

}  // namespace
}  // namespace vilo::oplog
