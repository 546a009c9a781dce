// Ed25519 checked against the RFC 8032 test vectors, and the refusals that
// protect signed operations: wrong key, changed message, changed or
// non-canonical signature, keys that are no curve point or of small order.

#include "vilo-crypto/ed25519.h"

#include "hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vilo::crypto {
namespace {

using test::from_hex;
using test::to_hex;

// The 1023-byte message of RFC 8032's "TEST 1024".
const char* const test_1024_message =
    "08b8b2b733424243760fe426a4b54908632110a66c2f6591eabd3345e3e4eb98fa6e264bf09efe12ee50f8f5"
    "4e9f77b1e355f6c50544e23fb1433ddf73be84d879de7c0046dc4996d9e773f4bc9efe5738829adb26c81b37"
    "c93a1b270b20329d658675fc6ea534e0810a4432826bf58c941efb65d57a338bbd2e26640f89ffbc1a858efc"
    "b8550ee3a5e1998bd177e93a7363c344fe6b199ee5d02e82d522c4feba15452f80288a821a579116ec6dad2b"
    "3b310da903401aa62100ab5d1a36553e06203b33890cc9b832f79ef80560ccb9a39ce767967ed628c6ad573c"
    "b116dbefefd75499da96bd68a8a97b928a8bbc103b6621fcde2beca1231d206be6cd9ec7aff6f6c94fcd7204"
    "ed3455c68c83f4a41da4af2b74ef5c53f1d8ac70bdcb7ed185ce81bd84359d44254d95629e9855a94a7c1958"
    "d1f8ada5d0532ed8a5aa3fb2d17ba70eb6248e594e1a2297acbbb39d502f1a8c6eb6f1ce22b3de1a1f40cc24"
    "554119a831a9aad6079cad88425de6bde1a9187ebb6092cf67bf2b13fd65f27088d78b7e883c8759d2c4f5c6"
    "5adb7553878ad575f9fad878e80a0c9ba63bcbcc2732e69485bbc9c90bfbd62481d9089beccf80cfe2df16a2"
    "cf65bd92dd597b0707e0917af48bbb75fed413d238f5555a7a569d80c3414a8d0859dc65a46128bab27af87a"
    "71314f318c782b23ebfe808b82b0ce26401d2e22f04d83d1255dc51addd3b75a2b1ae0784504df543af8969b"
    "e3ea7082ff7fc9888c144da2af58429ec96031dbcad3dad9af0dcbaaaf268cb8fcffead94f3c7ca495e056a9"
    "b47acdb751fb73e666c6c655ade8297297d07ad1ba5e43f1bca32301651339e22904cc8c42f58c30c04aafdb"
    "038dda0847dd988dcda6f3bfd15c4b4c4525004aa06eeff8ca61783aacec57fb3d1f92b0fe2fd1a85f672451"
    "7b65e614ad6808d6f6ee34dff7310fdc82aebfd904b01e1dc54b2927094b2db68d6f903b68401adebf5a7e08"
    "d78ff4ef5d63653a65040cf9bfd4aca7984a74d37145986780fc0b16ac451649de6188a7dbdf191f64b5fc5e"
    "2ab47b57f7f7276cd419c17a3ca8e1b939ae49e488acba6b965610b5480109c8b17b80e1b7b750dfc7598d5d"
    "5011fd2dcc5600a32ef5b52a1ecc820e308aa342721aac0943bf6686b64b2579376504ccc493d97e6aed3fb0"
    "f9cd71a43dd497f01f17c0e2cb3797aa2a2f256656168e6c496afc5fb93246f6b1116398a346f1a641f3b041"
    "e989f7914f90cc2c7fff357876e506b50d334ba77c225bc307ba537152f3f1610e4eafe595f6d9d90d11faa9"
    "33a15ef1369546868a7f3a45a96768d40fd9d03412c091c6315cf4fde7cb68606937380db2eaaa707b4c4185"
    "c32eddcdd306705e4dc1ffc872eeee475a64dfac86aba41c0618983f8741c5ef68d3a101e8a3b8cac60c905c"
    "15fc910840b94c00a0b9d0";

struct Vector {
    const char* name;
    const char* seed;
    const char* public_key;
    std::string message;
    const char* signature;
};

const std::vector<Vector>& rfc8032_vectors() {
    static const std::vector<Vector> vectors = {
        {"TEST 1", "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
         "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701"
         "cf9b46bd25bf5f0595bbe24655141438e7a100b"},
        {"TEST 2", "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
         "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d"
         "0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
        {"TEST 3", "c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
         "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
         "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f7609"
         "84dc6594a7c15e9716ed28dc027beceea1ec40a"},
        {"TEST 1024", "f5e5767cf153319517630f226876b86c8160cc583bc013744c6bf255f5cc0ee5",
         "278117fc144c72340f67d0f2316e8386ceffbf2b2428c9c51fef7c597f1d426e", test_1024_message,
         "0aab4c900501b3e24d7cdf4663326a3a87df5e4843b2cbdb67cbf6e460fec350aa5371b1508f9f4528ecea23c"
         "436d94b5e8fcd4f681e30a6ac00a9704a188a03"},
        {"TEST SHA(abc)", "833fe62409237b9d62ec77587520911e9a759cec1d19755b7da901b96dca3d42",
         "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a"
         "3feebbd454d4423643ce80e2a9ac94fa54ca49f",
         "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b58909351fc9ac90b3ecfdfbc7c66"
         "431e0303dca179c138ac17ad9bef1177331a704"},
    };
    return vectors;
}

TEST(Ed25519, Rfc8032Vectors) {
    for (const Vector& v : rfc8032_vectors()) {
        SCOPED_TRACE(v.name);
        auto seed = from_hex(v.seed);
        auto message = from_hex(v.message);

        auto public_key = ed25519_public_key_from_seed(seed);
        ASSERT_TRUE(public_key.has_value());
        EXPECT_EQ(to_hex(*public_key), v.public_key);

        auto pair = Ed25519KeyPair::from_seed(seed);
        ASSERT_TRUE(pair.has_value());
        EXPECT_EQ(to_hex(pair->public_key()), v.public_key);
        EXPECT_EQ(to_hex(pair->seed()), v.seed);
        EXPECT_EQ(to_hex(pair->sign(message)), v.signature);
        EXPECT_TRUE(ed25519_verify(from_hex(v.public_key), message, from_hex(v.signature)));
    }
}

TEST(Ed25519, SeedOfWrongLengthIsRefused) {
    for (std::size_t length : {0u, 31u, 33u, 64u}) {
        std::vector<std::uint8_t> seed(length, 7);
        auto pair = Ed25519KeyPair::from_seed(seed);
        ASSERT_FALSE(pair.has_value());
        EXPECT_EQ(pair.error().kind(), CryptoError::Kind::BadLength);
        EXPECT_EQ(pair.error().text(),
                  "ed25519 seed: " + std::to_string(length) + " bytes, expected 32");
        EXPECT_FALSE(ed25519_public_key_from_seed(seed).has_value());
    }
}

TEST(Ed25519, GeneratedKeysAreFreshAndRebuildFromTheirSeed) {
    auto a = Ed25519KeyPair::generate();
    auto b = Ed25519KeyPair::generate();
    EXPECT_NE(a.public_key(), b.public_key());

    auto rebuilt = Ed25519KeyPair::from_seed(a.seed());
    ASSERT_TRUE(rebuilt.has_value());
    EXPECT_EQ(rebuilt->public_key(), a.public_key());

    auto message = as_bytes("pos.sale.completed");
    auto signature = a.sign(message);
    // Signing is deterministic.
    EXPECT_EQ(rebuilt->sign(message), signature);
    EXPECT_TRUE(ed25519_verify(a.public_key(), message, signature));
    EXPECT_FALSE(ed25519_verify(b.public_key(), message, signature));
}

// s + L, where L is the order of the base point: the same scalar modulo L, but
// not in canonical form.
std::vector<std::uint8_t> add_group_order(std::vector<std::uint8_t> signature) {
    const auto order = from_hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
    unsigned carry = 0;
    for (std::size_t i = 0; i < 32; ++i) {
        unsigned sum = signature[32 + i] + order[i] + carry;
        signature[32 + i] = static_cast<std::uint8_t>(sum);
        carry = sum >> 8;
    }
    return signature;
}

TEST(Ed25519, ChangedInputsAreRefused) {
    const Vector& v = rfc8032_vectors()[2];  // TEST 3: a two-byte message
    const auto public_key = from_hex(v.public_key);
    const auto message = from_hex(v.message);
    const auto signature = from_hex(v.signature);
    ASSERT_TRUE(ed25519_verify(public_key, message, signature));

    auto flip = [](std::vector<std::uint8_t> bytes, std::size_t byte, int bit) {
        bytes[byte] ^= static_cast<std::uint8_t>(1 << bit);
        return bytes;
    };
    auto with_size = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    std::vector<std::uint8_t> y_two(32, 0);  // y = 2 has no x on the curve
    y_two[0] = 2;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> public_key;
        std::vector<std::uint8_t> message;
        std::vector<std::uint8_t> signature;
    };
    const Case cases[] = {
        {"message bit 0 flipped", public_key, flip(message, 0, 0), signature},
        {"message last bit flipped", public_key, flip(message, 1, 7), signature},
        {"message extended", public_key, from_hex("af8200"), signature},
        {"message empty", public_key, {}, signature},
        {"R changed", public_key, message, flip(signature, 0, 0)},
        {"s changed", public_key, message, flip(signature, 40, 3)},
        {"s not canonical", public_key, message, add_group_order(signature)},
        {"s top bits set", public_key, message, flip(signature, 63, 7)},
        {"other key", from_hex(rfc8032_vectors()[1].public_key), message, signature},
        {"key changed", flip(public_key, 5, 1), message, signature},
        {"key not a curve point", y_two, message, signature},
        {"key short", with_size(public_key, 31), message, signature},
        {"key long", with_size(public_key, 33), message, signature},
        {"signature short", public_key, message, with_size(signature, 63)},
        {"signature long", public_key, message, with_size(signature, 65)},
        {"signature empty", public_key, message, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ed25519_verify(c.public_key, c.message, c.signature));
    }
}

TEST(Ed25519, NonCanonicalScalarIsRefused) {
    // s + L (worked out by hand below) still fits 32 bytes with the top bits
    // clear, so only the canonical-scalar rule can refuse it.
    const Vector& v = rfc8032_vectors()[0];
    auto changed = add_group_order(from_hex(v.signature));
    EXPECT_EQ(to_hex(changed).substr(64),
              "4c8c7872aa064e049dbb3013fbf29380d25bf5f0595bbe24655141438e7a101b");
    EXPECT_FALSE(ed25519_verify(from_hex(v.public_key), {}, changed));
}

TEST(Ed25519, SmallOrderKeyIsRefusedEvenWithAMatchingSignature) {
    // With the neutral point as key, R the neutral point and s = 0, the
    // equation [s]B = R + [k]A holds for every message. Such a key proves
    // nothing, so it is refused.
    std::vector<std::uint8_t> identity(32, 0);
    identity[0] = 1;
    std::vector<std::uint8_t> signature(64, 0);
    signature[0] = 1;
    for (const char* message : {"", "any message", "pos.sale.completed"}) {
        SCOPED_TRACE(message);
        EXPECT_FALSE(ed25519_verify(identity, as_bytes(message), signature));
    }
}

}  // namespace
}  // namespace vilo::crypto
