// HMAC-SHA-256 checked against RFC 4231, with keys shorter than, equal to and
// longer than the hash's block.

#include "vilo-crypto/hmac.h"

#include "hex.h"

#include <gtest/gtest.h>

namespace vilo::crypto {
namespace {

using test::from_hex;
using test::to_hex;

struct Case {
    const char* name;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> message;
    const char* tag;
};

std::vector<Case> rfc4231_cases() {
    return {
        {"case 1", std::vector<std::uint8_t>(20, 0x0b), from_hex("4869205468657265"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"case 2", from_hex("4a656665"),
         from_hex("7768617420646f2079612077616e7420666f72206e6f7468696e673f"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"case 3", std::vector<std::uint8_t>(20, 0xaa), std::vector<std::uint8_t>(50, 0xdd),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"case 4", from_hex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
         std::vector<std::uint8_t>(50, 0xcd),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"case 6", std::vector<std::uint8_t>(131, 0xaa),
         from_hex("54657374205573696e67204c6172676572205468616e20426c6f636b2d53697a65204b6579202d"
                  "2048617368204b6579204669727374"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"case 7", std::vector<std::uint8_t>(131, 0xaa),
         from_hex("5468697320697320612074657374207573696e672061206c6172676572207468616e20626c6f63"
                  "6b2d73697a65206b657920616e642061206c6172676572207468616e20626c6f636b2d73697a"
                  "6520646174612e20546865206b6579206e6565647320746f20626520686173686564206265666f"
                  "7265206265696e6720757365642062792074686520484d414320616c676f726974686d2e"),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
}

TEST(HmacSha256, Rfc4231Vectors) {
    for (const Case& c : rfc4231_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_hex(hmac_sha256(c.key, c.message)), c.tag);
        EXPECT_TRUE(hmac_sha256_verify(c.key, c.message, from_hex(c.tag)));
    }
}

TEST(HmacSha256, VerifyRefusesAnyChange) {
    const Case c = rfc4231_cases()[1];
    const auto tag = from_hex(c.tag);
    auto flip = [](std::vector<std::uint8_t> bytes, std::size_t at) {
        bytes[at] ^= 0x80;
        return bytes;
    };
    struct Change {
        const char* what;
        std::vector<std::uint8_t> key, message, tag;
    };
    const Change changes[] = {
        {"key", flip(c.key, 0), c.message, tag},
        {"message", c.key, flip(c.message, c.message.size() - 1), tag},
        {"tag first byte", c.key, c.message, flip(tag, 0)},
        {"tag last byte", c.key, c.message, flip(tag, 31)},
        {"tag short", c.key, c.message, std::vector<std::uint8_t>(tag.begin(), tag.end() - 1)},
        {"tag empty", c.key, c.message, {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        EXPECT_FALSE(hmac_sha256_verify(change.key, change.message, change.tag));
    }
}

}  // namespace
}  // namespace vilo::crypto
