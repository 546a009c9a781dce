#include "vilo-core/escrow/root_escrow.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "vilo-crypto/aead.h"
#include "vilo-types/device_id.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::escrow {
namespace {

RootSecret secret_of(std::uint8_t first) {
    std::array<std::uint8_t, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return RootSecret(bytes);
}

std::string hex(std::span<const std::uint8_t> bytes) {
    return types::hex_encode(bytes);
}

// An escrow made with the given costs, sealing any plaintext, through the same primitives.
records::RootEscrow escrow_with(std::uint32_t m_kib, std::uint32_t t, std::uint32_t p,
                                std::span<const std::uint8_t> plaintext,
                                std::string_view password) {
    records::RootEscrow escrow;
    escrow.salt.fill(0x5a);
    escrow.nonce.fill(0xa5);
    escrow.m_kib = m_kib;
    escrow.t = t;
    escrow.p = p;
    auto key = derive_argon2_key(password, escrow.salt, m_kib, t, p);
    EXPECT_TRUE(key) << key.error().message();
    escrow.ciphertext = *crypto::xchacha20poly1305_seal(key->bytes(), escrow.nonce, plaintext);
    return escrow;
}

// Runs the independent implementation beside this file with Debian's Python; its output
// without the closing line break.
test_tools::CommandResult run_independent(const std::string& args) {
    const auto script = std::filesystem::path(__FILE__).parent_path() / "escrow_independent.py";
    auto run = test_tools::run_command("/usr/bin/python3 '" + script.string() + "' " + args);
    while (!run.output.empty() && (run.output.back() == '\n' || run.output.back() == '\r')) {
        run.output.pop_back();
    }
    return run;
}

TEST(RootEscrow, SealsFreshlyAndOpensWithThePasswordOnly) {
    const auto secret = secret_of(1);
    auto a = seal_root_escrow(secret, "correct horse");
    auto b = seal_root_escrow(secret, "correct horse");
    ASSERT_TRUE(a) << a.error().message();
    ASSERT_TRUE(b) << b.error().message();
    EXPECT_EQ(a->m_kib, 65536u);
    EXPECT_EQ(a->t, 3u);
    EXPECT_EQ(a->p, 1u);
    EXPECT_EQ(a->ciphertext.size(), 48u);
    EXPECT_NE(a->salt, b->salt);
    EXPECT_NE(a->nonce, b->nonce);
    EXPECT_NE(a->ciphertext, b->ciphertext);
    for (const auto* escrow : {&*a, &*b}) {
        auto opened = open_root_escrow(*escrow, "correct horse");
        ASSERT_TRUE(opened) << opened.error().message();
        EXPECT_TRUE(*opened == secret);
    }

    auto flipped_ciphertext = *a;
    flipped_ciphertext.ciphertext[5] ^= 0x01;
    auto flipped_nonce = *a;
    flipped_nonce.nonce[23] ^= 0x80;
    struct Case {
        const char* name;
        const records::RootEscrow* escrow;
        const char* password;
    };
    const Case cases[] = {
        {"wrong password", &*a, "correct horsE"},
        {"empty password", &*a, ""},
        {"changed ciphertext", &flipped_ciphertext, "correct horse"},
        {"changed nonce", &flipped_nonce, "correct horse"},
    };
    for (const auto& c : cases) {
        auto opened = open_root_escrow(*c.escrow, c.password);
        ASSERT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.error(), CoreError::validation("wrong password")) << c.name;
    }
}

TEST(RootEscrow, CostBoundsAreCheckedBeforeAnyDerivation) {
    const auto secret = secret_of(9);
    struct Case {
        std::uint32_t m_kib, t, p;
        bool accepted;
    };
    const Case cases[] = {
        {64, 0, 1, false},     {64, 11, 1, false},   {7, 1, 1, false},
        {262145, 1, 1, false}, {64, 1, 0, false},    {64, 1, 5, false},
        {8, 10, 1, true},      {262144, 1, 1, true}, {32, 1, 4, true},
    };
    for (const auto& c : cases) {
        records::RootEscrow escrow;
        if (c.accepted) {
            escrow = escrow_with(c.m_kib, c.t, c.p, secret.bytes(), "pw");
        } else {
            // Ciphertext that would never open: only the bounds can refuse it first.
            escrow.m_kib = c.m_kib;
            escrow.t = c.t;
            escrow.p = c.p;
            escrow.ciphertext.assign(48, 0);
        }
        auto opened = open_root_escrow(escrow, "pw");
        if (c.accepted) {
            ASSERT_TRUE(opened) << c.m_kib << "/" << c.t << "/" << c.p << ": "
                                << opened.error().message();
            EXPECT_TRUE(*opened == secret);
        } else {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error(), CoreError::validation("unsupported escrow parameters"))
                << c.m_kib << "/" << c.t << "/" << c.p;
        }
    }
}

TEST(RootEscrow, KeyDerivationReportsTheLibrarysReasons) {
    const std::array<std::uint8_t, 16> salt{};
    struct Case {
        std::span<const std::uint8_t> salt;
        std::uint32_t m_kib, t, p;
        const char* text;
    };
    const std::array<std::uint8_t, 4> short_salt{};
    const Case cases[] = {
        {short_salt, 64, 1, 1, "salt is too short"},
        {salt, 4, 1, 1, "memory cost is too small"},
        {salt, 64, 0, 1, "time cost is too small"},
        {salt, 64, 1, 0, "not enough threads"},
    };
    for (const auto& c : cases) {
        auto key = derive_argon2_key("pw", c.salt, c.m_kib, c.t, c.p);
        ASSERT_FALSE(key) << c.text;
        EXPECT_EQ(key.error(), CoreError::encoding(c.text));
    }
    auto one = derive_argon2_key("pw", salt, 64, 1, 1);
    auto two = derive_argon2_key("pw", salt, 64, 1, 1);
    auto other = derive_argon2_key("pW", salt, 64, 1, 1);
    ASSERT_TRUE(one && two && other);
    EXPECT_TRUE(*one == *two);
    EXPECT_FALSE(*one == *other);
}

TEST(RootEscrow, OpensWithAnIndependentImplementation) {
    const auto secret = secret_of(0x40);
    auto sealed = seal_root_escrow(secret, "s3cret-Pass");
    ASSERT_TRUE(sealed) << sealed.error().message();
    auto args = [&](const char* password) {
        std::ostringstream s;
        s << "open '" << password << "' " << hex(sealed->salt) << " " << sealed->m_kib << " "
          << sealed->t << " " << sealed->p << " " << hex(sealed->nonce) << " "
          << hex(sealed->ciphertext);
        return s.str();
    };
    const auto opened = run_independent(args("s3cret-Pass"));
    ASSERT_EQ(opened.exit_code, 0)
        << "the independent check needs /usr/bin/python3 with "
           "python3-argon2 and python3-cryptography (scripts/install-deps)";
    EXPECT_EQ(opened.output, hex(secret.bytes()));
    const auto refused = run_independent(args("s3cret-pass"));
    EXPECT_EQ(refused.exit_code, 3);
    EXPECT_TRUE(refused.output.empty());
}

TEST(RootEscrow, OpensWhatAnIndependentImplementationSealed) {
    struct Case {
        std::string secret_hex;
        std::uint32_t m_kib, t, p;
        std::optional<CoreError> error;
    };
    const std::string thirty_two = hex(secret_of(0x70).bytes());
    const Case cases[] = {
        {thirty_two, 256, 2, 2, std::nullopt},
        {thirty_two.substr(0, 62), 64, 1, 1, CoreError::encoding("escrow payload is not 32 bytes")},
    };
    for (const auto& c : cases) {
        std::ostringstream s;
        s << "seal 'other side' " << c.secret_hex << " " << c.m_kib << " " << c.t << " " << c.p;
        const auto run = run_independent(s.str());
        ASSERT_EQ(run.exit_code, 0);
        std::istringstream fields(run.output);
        std::string salt, nonce, ciphertext;
        fields >> salt >> nonce >> ciphertext;
        records::RootEscrow escrow;
        const auto salt_bytes = test_tools::hex(salt);
        const auto nonce_bytes = test_tools::hex(nonce);
        ASSERT_EQ(salt_bytes.size(), 16u);
        ASSERT_EQ(nonce_bytes.size(), 24u);
        std::copy(salt_bytes.begin(), salt_bytes.end(), escrow.salt.begin());
        std::copy(nonce_bytes.begin(), nonce_bytes.end(), escrow.nonce.begin());
        escrow.ciphertext = test_tools::hex(ciphertext);
        escrow.m_kib = c.m_kib;
        escrow.t = c.t;
        escrow.p = c.p;
        auto opened = open_root_escrow(escrow, "other side");
        if (c.error) {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error(), *c.error);
        } else {
            ASSERT_TRUE(opened) << opened.error().message();
            EXPECT_EQ(hex(opened->bytes()), c.secret_hex);
        }
    }
}

}  // namespace
}  // namespace vilo::core::escrow
