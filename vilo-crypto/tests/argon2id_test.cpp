// Argon2 checked against the reference implementation's known answers, its
// refusals of bad parameters, and the password-hash text form.

#include "vilo-crypto/argon2id.h"

#include "hex.h"

#include <gtest/gtest.h>

namespace vilo::crypto {
namespace {

using test::to_hex;

// The bounds the program accepts for stored hashes and sealed records.
const Argon2Limits stored_limits{{8, 1, 1}, {262144, 10, 4}};

TEST(Argon2, RawKeyKnownAnswers) {
    struct Case {
        Argon2Params params;
        const char* password;
        const char* salt;
        const char* key;
    };
    const Case cases[] = {
        {{65536, 2, 1},
         "password",
         "somesalt",
         "09316115d5cf24ed5a15a31a3ba326e5cf32edc24702987c02b6566f61913cf7"},
        {{256, 2, 1},
         "password",
         "somesalt",
         "9dfeb910e80bad0311fee20f9c0e2b12c17987b4cac90c2ef54d5b3021c68bfe"},
        {{256, 2, 2},
         "password",
         "somesalt",
         "6d093c501fd5999645e0ea3bf620d7b8be7fd2db59c20d9fff9539da2bf57037"},
        {{65536, 1, 1},
         "password",
         "somesalt",
         "f6a5adc1ba723dddef9b5ac1d464e180fcd9dffc9d1cbf76cca2fed795d9ca98"},
        {{65536, 4, 1},
         "password",
         "somesalt",
         "9025d48e68ef7395cca9079da4c4ec3affb3c8911fe4f86d1a2520856f63172c"},
        {{65536, 2, 1},
         "differentpassword",
         "somesalt",
         "0b84d652cf6b0c4beaef0dfe278ba6a80df6696281d7e0d2891b817d8c458fde"},
        {{65536, 2, 1},
         "password",
         "diffsalt",
         "bdf32b05ccc42eb15d58fd19b1f856b113da1e9a5874fdcc544308565aa8141c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + "/" + c.salt +
                     " m=" + std::to_string(c.params.m_kib) + " t=" + std::to_string(c.params.t) +
                     " p=" + std::to_string(c.params.p));
        auto key = argon2id_derive_key(c.password, as_bytes(c.salt), c.params);
        ASSERT_TRUE(key.has_value()) << key.error().text();
        EXPECT_EQ(to_hex(key->bytes()), c.key);
    }
}

TEST(Argon2, RefusedParametersCarryTheLibraryReason) {
    struct Case {
        Argon2Params params;
        std::string salt;
        const char* text;
    };
    const Case cases[] = {
        {{7, 1, 1}, "somesalt", "memory cost is too small"},
        {{8, 1, 2}, "somesalt", "memory cost is too small"},  // 8 KiB per lane at least
        {{8, 0, 1}, "somesalt", "time cost is too small"},
        {{8, 1, 0}, "somesalt", "not enough threads"},
        {{0xffffffff, 1, 0x1000000}, "somesalt", "too many threads"},
        {{8, 1, 1}, "7 bytes", "salt is too short"},
        {{8, 1, 1}, "", "salt is too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto key = argon2id_derive_key("pw", as_bytes(c.salt), c.params);
        ASSERT_FALSE(key.has_value());
        EXPECT_EQ(key.error().kind(), CryptoError::Kind::Argon2);
        EXPECT_EQ(key.error().text(), c.text);
        auto encoded = argon2id_hash_encoded("pw", as_bytes(c.salt), c.params);
        ASSERT_FALSE(encoded.has_value());
        EXPECT_EQ(encoded.error().text(), c.text);
    }
}

TEST(Argon2, EncodedHashKnownAnswer) {
    auto encoded = argon2id_hash_encoded("password", as_bytes("somesalt"), {65536, 2, 1});
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(*encoded,
              "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$"
              "CTFhFdXPJO1aFaMaO6Mm5c8y7cJHAph8ArZWb2GRPPc");
}

TEST(Argon2, EncodedHashWithFreshSaltVerifies) {
    const Argon2Params params{1024, 2, 1};
    auto first = argon2id_hash_encoded("1234", params);
    auto second = argon2id_hash_encoded("1234", params);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->starts_with("$argon2id$v=19$m=1024,t=2,p=1$"));
    for (const std::string& encoded : {*first, *second}) {
        EXPECT_EQ(argon2_verify_encoded(encoded, "1234", stored_limits), true);
        EXPECT_EQ(argon2_verify_encoded(encoded, "1235", stored_limits), false);
        EXPECT_EQ(argon2_verify_encoded(encoded, "", stored_limits), false);
    }
    auto info = argon2_read_encoded(*first);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(*info, (Argon2HashInfo{Argon2Variant::Id, 19, params}));
}

TEST(Argon2, VerifiesEveryVariantAndVersion) {
    struct Case {
        const char* encoded;
        Argon2HashInfo info;
    };
    const Case cases[] = {
        {"$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$CTFhFdXPJO1aFaMaO6Mm5c8y7cJHAph8ArZWb2GRPPc",
         {Argon2Variant::Id, 19, {65536, 2, 1}}},
        {"$argon2id$v=19$m=256,t=2,p=2$c29tZXNhbHQ$bQk8UB/VmZZF4Oo79iDXuL5/0ttZwg2f/5U52iv1cDc",
         {Argon2Variant::Id, 19, {256, 2, 2}}},
        {"$argon2i$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$wWKIMhR9lyDFvRz9YTZweHKfbftvj+qf+YFY4NeBbtA",
         {Argon2Variant::I, 19, {65536, 2, 1}}},
        {"$argon2i$m=65536,t=2,p=1$c29tZXNhbHQ$9sTbSlTio3Biev89thdrlKKiCaYsjjYVJxGAL3swxpQ",
         {Argon2Variant::I, 16, {65536, 2, 1}}},
        {"$argon2d$v=19$m=256,t=2,p=1$c29tZXNhbHQ$JcTui6RIBUtJ78gE5Hi52CO+H5vS6Z9R1uxAB6OhUB8",
         {Argon2Variant::D, 19, {256, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        auto info = argon2_read_encoded(c.encoded);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(*info, c.info);
        EXPECT_EQ(argon2_verify_encoded(c.encoded, "password", stored_limits), true);
        EXPECT_EQ(argon2_verify_encoded(c.encoded, "Password", stored_limits), false);
    }
}

TEST(Argon2, CostsOutsideTheLimitsAreRefusedBeforeHashing) {
    // Refused before any hashing: a hash of 4 GiB or 2^32 passes would not
    // finish, so reaching the hashing step would hang the test.
    // The salt and hash are those of "password" with m=65536, t=2, p=1.
    auto with_costs = [](std::string costs) {
        return "$argon2id$v=19$" + costs +
               "$c29tZXNhbHQ$CTFhFdXPJO1aFaMaO6Mm5c8y7cJHAph8ArZWb2GRPPc";
    };
    const std::string cases[] = {
        with_costs("m=262145,t=2,p=1"), with_costs("m=4294967295,t=1,p=1"),
        with_costs("m=7,t=2,p=1"),      with_costs("m=65536,t=0,p=1"),
        with_costs("m=65536,t=11,p=1"), with_costs("m=65536,t=4294967295,p=1"),
        with_costs("m=65536,t=2,p=0"),  with_costs("m=65536,t=2,p=5"),
    };
    ASSERT_EQ(argon2_verify_encoded(with_costs("m=65536,t=2,p=1"), "password", stored_limits),
              true);
    for (const std::string& encoded : cases) {
        SCOPED_TRACE(encoded);
        auto verified = argon2_verify_encoded(encoded, "password", stored_limits);
        ASSERT_FALSE(verified.has_value());
        EXPECT_EQ(verified.error().kind(), CryptoError::Kind::Argon2);
    }
    // The bounds themselves are allowed.
    EXPECT_TRUE(stored_limits.allows({262144, 10, 4}));
    EXPECT_TRUE(stored_limits.allows({8, 1, 1}));
}

TEST(Argon2, UnreadableTextsAreErrors) {
    const char* const cases[] = {
        "",
        "password",
        "$argon2x$v=19$m=256,t=2,p=1$c29tZXNhbHQ$JcTui6RIBUtJ78gE5Hi52CO+H5vS6Z9R1uxAB6OhUB8",
        "$argon2id$v=19$m=256,t=2$c29tZXNhbHQ$JcTui6RIBUtJ78gE5Hi52CO+H5vS6Z9R1uxAB6OhUB8",
        "$argon2id$v=19$m=-256,t=2,p=1$c29tZXNhbHQ$JcTui6RIBUtJ78gE5Hi52CO+H5vS6Z9R1uxAB6OhUB8",
        "$argon2id$v=19$m=99999999999,t=2,p=1$c29tZXNhbHQ$JcTui6RIBUtJ78gE5Hi52CO+H5vS6Z9R1uxAB6",
        "$argon2id$v=19$m=256,t=2,p=1$c29tZXNhbHQ$",
        "$argon2id$v=19$m=256,t=2,p=1$c29tZXNhbHQ$JcTui6RIBUtJ78gE5Hi52CO+H5vS6Z9R1uxAB6OhUB8$",
        "$argon2id$v=19$m=256,t=2,p=1$c29tZXNhbHQ$!!!!",
        "$argon2id$v=19$m=256,t=2,p=1$c29tZXNhbHQ",
    };
    for (const char* encoded : cases) {
        SCOPED_TRACE(encoded);
        auto verified = argon2_verify_encoded(encoded, "password", stored_limits);
        ASSERT_FALSE(verified.has_value());
        EXPECT_EQ(verified.error().kind(), CryptoError::Kind::BadHashString);
    }
    // A NUL inside the text is refused, not taken as its end.
    std::string with_nul =
        "$argon2id$v=19$m=256,t=2,p=1$c29tZXNhbHQ$JcTui6RIBUtJ78gE5Hi52CO+H5vS6Z9R1uxAB6OhUB8";
    with_nul.insert(with_nul.size() - 4, 1, '\0');
    EXPECT_FALSE(argon2_verify_encoded(with_nul, "password", stored_limits).has_value());
}

TEST(Argon2, ChangedHashDoesNotVerify) {
    std::string encoded =
        "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$CTFhFdXPJO1aFaMaO6Mm5c8y7cJHAph8ArZWb2GRPPc";
    encoded[encoded.size() - 2] = 'Q';
    EXPECT_EQ(argon2_verify_encoded(encoded, "password", stored_limits), false);
}

}  // namespace
}  // namespace vilo::crypto
