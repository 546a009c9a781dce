// The AEADs checked against known answers (RFC 8439 section 2.8.2, and its
// XChaCha20 counterpart with the 24-byte nonce), and the refusal of every
// change to a sealed message.

#include "vilo-crypto/aead.h"

#include "hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vilo::crypto {
namespace {

using test::from_hex;
using test::to_hex;
using Bytes = std::vector<std::uint8_t>;

using SealFn = std::expected<Bytes, CryptoError> (*)(ByteView, ByteView, ByteView, ByteView);

struct Aead {
    const char* name;
    SealFn seal;
    SealFn open;
    std::size_t nonce_size;
};

const Aead aeads[] = {
    {"xchacha20poly1305", &xchacha20poly1305_seal, &xchacha20poly1305_open,
     xchacha20poly1305_nonce_size},
    {"chacha20poly1305", &chacha20poly1305_seal, &chacha20poly1305_open,
     chacha20poly1305_nonce_size},
};

const char* const sunscreen =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
    "sunscreen would be it.";

Bytes range(std::uint8_t first, std::size_t count) {
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>(first + i);
    }
    return out;
}

TEST(Aead, KnownAnswers) {
    struct Case {
        const Aead& aead;
        Bytes nonce;
        const char* sealed;
    };
    const Case cases[] = {
        {aeads[0], range(0x40, 24),
         "bd6d179d3e83d43b9576579493c0e939572a1700252bfaccbed2902c21396cbb731c7f1b0b4aa6440bf3a82f4"
         "eda7e39ae64c6708c54c216cb96b72e1213b4522f8c9ba40db5d945b11b69b982c1bb9e3f3fac2bc369488f7"
         "6b2383565d3fff921f9664c97637da9768812f615c68b13b52e"
         "c0875924c1c7987947deafd8780acf49"},
        {aeads[1], from_hex("070000004041424344454647"),
         "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d63dbea45e8ca9671282fafb69d"
         "a92728b1a71de0a9e060b2905d6a5b67ecd3b3692ddbd7f2d778b8c9803aee328091b58fab324e4fad675945"
         "585808b4831d7bc3ff4def08e4b7a9de576d26586cec64b6116"
         "1ae10b594f09e26a7e902ecbd0600691"},
    };
    const Bytes key = range(0x80, 32);
    const Bytes associated = from_hex("50515253c0c1c2c3c4c5c6c7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aead.name);
        auto sealed = c.aead.seal(key, c.nonce, as_bytes(sunscreen), associated);
        ASSERT_TRUE(sealed.has_value());
        EXPECT_EQ(to_hex(*sealed), c.sealed);
        auto opened = c.aead.open(key, c.nonce, from_hex(c.sealed), associated);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(std::string(opened->begin(), opened->end()), sunscreen);
    }
}

TEST(Aead, EveryChangeIsRefused) {
    for (const Aead& aead : aeads) {
        SCOPED_TRACE(aead.name);
        const Bytes key = range(1, 32);
        const Bytes nonce = range(100, aead.nonce_size);
        const ByteView text = as_bytes("escrow");
        const Bytes associated(text.begin(), text.end());
        const Bytes sealed = *aead.seal(key, nonce, range(7, 48), associated);
        ASSERT_EQ(sealed.size(), 48 + aead_tag_size);

        auto flip = [](Bytes bytes, std::size_t at) {
            bytes[at] ^= 0x01;
            return bytes;
        };
        struct Case {
            const char* what;
            Bytes key, nonce, sealed, associated;
        };
        const Case cases[] = {
            {"ciphertext first byte", key, nonce, flip(sealed, 0), associated},
            {"ciphertext last byte", key, nonce, flip(sealed, 47), associated},
            {"tag", key, nonce, flip(sealed, sealed.size() - 1), associated},
            {"truncated", key, nonce, Bytes(sealed.begin(), sealed.end() - 1), associated},
            {"extended", key, nonce,
             [&] {
                 Bytes b = sealed;
                 b.push_back(0);
                 return b;
             }(),
             associated},
            {"tag only", key, nonce, Bytes(sealed.end() - 16, sealed.end()), associated},
            {"shorter than a tag", key, nonce, Bytes(15, 0), associated},
            {"empty", key, nonce, {}, associated},
            {"key", flip(key, 31), nonce, sealed, associated},
            {"nonce", key, flip(nonce, aead.nonce_size - 1), sealed, associated},
            {"associated data", key, nonce, sealed, flip(associated, 0)},
            {"associated data missing", key, nonce, sealed, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            auto opened = aead.open(c.key, c.nonce, c.sealed, c.associated);
            ASSERT_FALSE(opened.has_value());
            EXPECT_EQ(opened.error().kind(), CryptoError::Kind::OpenFailed);
        }
        auto opened = aead.open(key, nonce, sealed, associated);
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(*opened, range(7, 48));
    }
}

TEST(Aead, EmptyMessageRoundTrips) {
    for (const Aead& aead : aeads) {
        SCOPED_TRACE(aead.name);
        const Bytes key = range(9, 32);
        const Bytes nonce = range(3, aead.nonce_size);
        auto sealed = aead.seal(key, nonce, {}, {});
        ASSERT_TRUE(sealed.has_value());
        EXPECT_EQ(sealed->size(), aead_tag_size);
        auto opened = aead.open(key, nonce, *sealed, {});
        ASSERT_TRUE(opened.has_value());
        EXPECT_TRUE(opened->empty());
    }
}

TEST(Aead, WrongKeyOrNonceLengthIsRefused) {
    for (const Aead& aead : aeads) {
        SCOPED_TRACE(aead.name);
        const Bytes sealed(40, 1);
        struct Case {
            Bytes key, nonce;
            std::string text;
        };
        const std::string name = aead.name;
        const std::string nonce_size = std::to_string(aead.nonce_size);
        const Case cases[] = {
            {Bytes(31), Bytes(aead.nonce_size), name + " key: 31 bytes, expected 32"},
            {Bytes(33), Bytes(aead.nonce_size), name + " key: 33 bytes, expected 32"},
            {Bytes(32), Bytes(aead.nonce_size - 1),
             name + " nonce: " + std::to_string(aead.nonce_size - 1) + " bytes, expected " +
                 nonce_size},
            {Bytes(32), Bytes(aead.nonce_size + 1),
             name + " nonce: " + std::to_string(aead.nonce_size + 1) + " bytes, expected " +
                 nonce_size},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            for (SealFn fn : {aead.seal, aead.open}) {
                auto result = fn(c.key, c.nonce, sealed, {});
                ASSERT_FALSE(result.has_value());
                EXPECT_EQ(result.error().kind(), CryptoError::Kind::BadLength);
                EXPECT_EQ(result.error().text(), c.text);
            }
        }
    }
}

}  // namespace
}  // namespace vilo::crypto
