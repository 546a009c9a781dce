// X25519 checked against RFC 7748 (sections 5.2 and 6.1), and the refusal of
// peer keys that give a known shared secret.

#include "vilo-crypto/x25519.h"

#include "hex.h"

#include <gtest/gtest.h>

namespace vilo::crypto {
namespace {

using test::from_hex;
using test::to_hex;

X25519SecretKey secret_from_hex(const char* hex) {
    auto bytes = from_hex(hex);
    return X25519SecretKey(std::span<const std::uint8_t, 32>(bytes.data(), 32));
}

TEST(X25519, Rfc7748ScalarMultiplication) {
    struct Case {
        const char* scalar;
        const char* u;
        const char* result;
    };
    const Case cases[] = {
        {"a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4",
         "e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c",
         "c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552"},
        // The top bit of this u is set and must be ignored.
        {"4b66e9d4d1b4673c5ad22691957d6af5c11b6421e0ea01d42ca4169e7918ba0d",
         "e5210f12786811d3f4b7959d0538ae2c31dbe7106fc03c3efc4cd549c715a493",
         "95cbde9476e8907d7aade45cb4b873f88b595a68799fa152e6f8f7647aac7957"},
        {"0900000000000000000000000000000000000000000000000000000000000000",
         "0900000000000000000000000000000000000000000000000000000000000000",
         "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scalar);
        auto shared = x25519(secret_from_hex(c.scalar), from_hex(c.u));
        ASSERT_TRUE(shared.has_value());
        EXPECT_EQ(to_hex(shared->bytes()), c.result);
    }
}

TEST(X25519, Rfc7748KeyAgreement) {
    auto alice = X25519KeyPair::from_secret_key(
        secret_from_hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"));
    auto bob = X25519KeyPair::from_secret_key(
        secret_from_hex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb"));
    EXPECT_EQ(to_hex(alice.public_key),
              "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    EXPECT_EQ(to_hex(bob.public_key),
              "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
    auto ab = x25519(alice.secret_key, bob.public_key);
    auto ba = x25519(bob.secret_key, alice.public_key);
    ASSERT_TRUE(ab.has_value());
    ASSERT_TRUE(ba.has_value());
    EXPECT_EQ(to_hex(ab->bytes()),
              "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742");
    EXPECT_EQ(to_hex(ba->bytes()), to_hex(ab->bytes()));
}

TEST(X25519, GeneratedPairsAgree) {
    auto a = X25519KeyPair::generate();
    auto b = X25519KeyPair::generate();
    EXPECT_NE(a.public_key, b.public_key);
    EXPECT_EQ(x25519_public_key(a.secret_key), a.public_key);
    auto ab = x25519(a.secret_key, b.public_key);
    auto ba = x25519(b.secret_key, a.public_key);
    ASSERT_TRUE(ab.has_value());
    ASSERT_TRUE(ba.has_value());
    EXPECT_TRUE(*ab == *ba);
}

TEST(X25519, BadPeerKeysAreRefused) {
    auto secret = X25519KeyPair::generate().secret_key;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> peer;
        CryptoError::Kind kind;
    };
    const Case cases[] = {
        {"point u = 0", std::vector<std::uint8_t>(32, 0), CryptoError::Kind::BadKey},
        {"small-order point u = 1", from_hex("01" + std::string(62, '0')),
         CryptoError::Kind::BadKey},
        {"point of order 8",
         from_hex("e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1fd866205165f49b800"),
         CryptoError::Kind::BadKey},
        {"short", std::vector<std::uint8_t>(31, 9), CryptoError::Kind::BadLength},
        {"long", std::vector<std::uint8_t>(33, 9), CryptoError::Kind::BadLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shared = x25519(secret, c.peer);
        ASSERT_FALSE(shared.has_value());
        EXPECT_EQ(shared.error().kind(), c.kind);
    }
}

}  // namespace
}  // namespace vilo::crypto
