// Constant-time comparison, wiping, secret buffers and OS randomness.

#include "vilo-crypto/bytes.h"
#include "vilo-crypto/random.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <vector>

namespace vilo::crypto {
namespace {

TEST(ConstantTimeEqual, ComparesWholeViews) {
    const std::vector<std::uint8_t> base{1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> other;
        bool equal;
    };
    const Case cases[] = {
        {"same bytes", base, true},
        {"first byte differs", {0, 2, 3, 4, 5, 6, 7, 8}, false},
        {"last byte differs", {1, 2, 3, 4, 5, 6, 7, 9}, false},
        {"prefix", {1, 2, 3, 4, 5, 6, 7}, false},
        {"longer", {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(constant_time_equal(base, c.other), c.equal);
        EXPECT_EQ(constant_time_equal(c.other, base), c.equal);
    }
    EXPECT_TRUE(constant_time_equal({}, {}));
}

TEST(Secret, CopiesCompareAndWipe) {
    std::array<std::uint8_t, 4> raw{9, 8, 7, 6};
    Secret<4> a(raw);
    Secret<4> b = a;
    EXPECT_TRUE(a == b);
    b.bytes()[3] = 0;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(Secret<4>() == Secret<4>(std::array<std::uint8_t, 4>{}));

    wipe(raw);
    EXPECT_EQ(raw, (std::array<std::uint8_t, 4>{}));
}

TEST(Random, FillsWithFreshBytes) {
    auto a = random_array<32>();
    auto b = random_array<32>();
    EXPECT_NE(a, b);
    EXPECT_NE(a, (std::array<std::uint8_t, 32>{}));
    // Every byte of a large buffer is written: 4 KiB of zeros would survive a
    // short fill with certainty, and a full fill leaves no 64-byte zero run.
    std::vector<std::uint8_t> big(4096, 0);
    random_fill(big);
    for (std::size_t at = 0; at + 64 <= big.size(); at += 64) {
        EXPECT_NE(std::vector<std::uint8_t>(big.begin() + at, big.begin() + at + 64),
                  std::vector<std::uint8_t>(64, 0));
    }
    random_fill({});
}

// A random source that fails the way libsodium's system source does.
void failing_buf(void*, size_t) {
    sodium_misuse();
}
std::uint32_t failing_random() {
    sodium_misuse();
}
const char* failing_name() {
    return "failing";
}

TEST(RandomDeathTest, MissingRandomnessStopsTheProgram) {
    EXPECT_DEATH(
        {
            random_array<1>();  // starts libsodium and its failure handler
            static randombytes_implementation failing{};
            failing.implementation_name = &failing_name;
            failing.random = &failing_random;
            failing.buf = &failing_buf;
            randombytes_set_implementation(&failing);
            random_array<16>();
        },
        "OS randomness unavailable");
}

}  // namespace
}  // namespace vilo::crypto
