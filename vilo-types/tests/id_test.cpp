#include "vilo-types/id.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace vilo::types {
namespace {

constexpr std::array<std::uint8_t, 10> kRandom = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// time 1,700,000,000,000 ms with random bytes 01..0A, worked out independently.
constexpr const char* kText = "01HF7YAT00041061050R3GG28A";
constexpr Id::Bytes kBytes = {0x01, 0x8b, 0xcf, 0xe5, 0x68, 0x00, 0x01, 0x02,
                              0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a};

std::uint64_t now_ms() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

TEST(Id, LayoutTextAndBytesAgree) {
    const Id id = id_from_parts(1'700'000'000'000, kRandom);
    EXPECT_EQ(id.text(), kText);
    EXPECT_EQ(id.bytes(), kBytes);
    EXPECT_EQ(Id::from_bytes(kBytes), id);
    EXPECT_TRUE(id.value() >> 80 == 1'700'000'000'000);
    EXPECT_EQ(debug_string(id), std::string("Id(") + kText + ")");
    // Only the low 48 bits of the time fit.
    EXPECT_EQ(id_from_parts((std::uint64_t{1} << 48) + 5, kRandom), id_from_parts(5, kRandom));
}

TEST(Id, ParseCases) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {kText, true},
        {"01hf7yat00041061050r3gg28a", true},  // lower case reads the same
        {"00000000000000000000000000", true},
        {"7ZZZZZZZZZZZZZZZZZZZZZZZZZ", true},   // the largest 128-bit value
        {"80000000000000000000000000", false},  // would need 129 bits
        {"ZZZZZZZZZZZZZZZZZZZZZZZZZZ", false},
        {"01HF7YAT00041061050R3GG28", false},    // 25 characters
        {"01HF7YAT00041061050R3GG28AA", false},  // 27 characters
        {"", false},
        {"01HF7YAT00041061050R3GG28I", false},  // I, L, O, U are not in the alphabet
        {"01HF7YAT00041061050R3GG28L", false},
        {"01HF7YAT00041061050R3GG28O", false},
        {"01HF7YAT00041061050R3GG28U", false},
        {"01HF7YAT00041061050R3GG28-", false},
        {" 1HF7YAT00041061050R3GG28A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parse_id(c.text);
        ASSERT_EQ(got.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(got.error(), ValueError::invalid_id(c.text));
        }
    }
    EXPECT_EQ(parse_id(kText), id_from_parts(1'700'000'000'000, kRandom));
    EXPECT_EQ(parse_id("01hf7yat00041061050r3gg28a"), parse_id(kText));
    EXPECT_TRUE(parse_id("7ZZZZZZZZZZZZZZZZZZZZZZZZZ")->value() == ~Uint128{0});
}

TEST(Id, FromBlobNeedsSixteenBytes) {
    EXPECT_EQ(id_from_blob(kBytes), id_from_parts(1'700'000'000'000, kRandom));
    for (std::size_t len : {0u, 15u, 17u}) {
        const std::vector<std::uint8_t> blob(len, 0xAB);
        const auto got = id_from_blob(blob);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().message(), "invalid id: " + std::to_string(len) + " bytes");
    }
}

TEST(Id, NewIdsCarryTheTimeAndRoundTrip) {
    const std::uint64_t before = now_ms();
    std::set<Id> seen;
    for (int i = 0; i < 100; ++i) {
        const Id id = new_id();
        EXPECT_TRUE(seen.insert(id).second);
        EXPECT_EQ(parse_id(id.text()), id);
        EXPECT_EQ(id_from_blob(id.bytes()), id);
    }
    const std::uint64_t after = now_ms();
    for (const Id& id : seen) {
        const auto ms = static_cast<std::uint64_t>(id.value() >> 80);
        EXPECT_GE(ms, before);
        EXPECT_LE(ms, after);
    }
}

TEST(Id, ByteOrderAndValueOrderFollowTime) {
    const Id earlier =
        id_from_parts(1000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    const Id later = id_from_parts(1001, {});
    EXPECT_LT(earlier, later);
    EXPECT_LT(earlier.bytes(), later.bytes());
    EXPECT_LT(earlier.text(), later.text());
}

}  // namespace
}  // namespace vilo::types
