#include "vilo-types/hlc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "vilo-types/tests/test_tools.h"

namespace vilo::types {
namespace {

using test_tools::device_of;

TEST(Hlc, TickCases) {
    struct Case {
        std::uint64_t wall_ms;
        std::uint32_t counter;
        std::uint64_t now;
        std::uint64_t want_wall_ms;
        std::uint32_t want_counter;
    };
    const Case cases[] = {
        {1000, 7, 999, 1000, 8},   // wall clock went back: count on
        {1000, 7, 1000, 1000, 8},  // same millisecond
        {1000, 7, 1001, 1001, 0},  // wall clock moved on
        {1000, 4294967295u, 1000, 1001, 0},
        {1000, 4294967295u, 5, 1001, 0},
        {1000, 4294967295u, 2000, 2000, 0},
        {0, 0, 0, 0, 1},
    };
    const DeviceId own = device_of(0xAA);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wall_ms) + "," + std::to_string(c.counter) + " now " +
                     std::to_string(c.now));
        Hlc state{c.wall_ms, c.counter, own};
        const Hlc before = state;
        const Hlc got = tick_hlc(state, c.now);
        EXPECT_EQ(got, (Hlc{c.want_wall_ms, c.want_counter, own}));
        EXPECT_EQ(state, got);  // the new value is the new state
        EXPECT_GT(got, before);
    }
}

TEST(Hlc, OrderIsWallThenCounterThenDeviceBytes) {
    const DeviceId a = device_of(0x01);
    const DeviceId b = device_of(0xF0);
    EXPECT_LT((Hlc{4, 9, b}), (Hlc{5, 0, a}));
    EXPECT_LT((Hlc{5, 0, b}), (Hlc{5, 1, a}));
    EXPECT_LT((Hlc{5, 1, a}), (Hlc{5, 1, b}));
    EXPECT_EQ((Hlc{5, 1, a}), (Hlc{5, 1, a}));
    EXPECT_NE((Hlc{5, 1, a}), (Hlc{5, 1, b}));
}

TEST(Hlc, FortyFourByteForm) {
    const Hlc hlc{1, 2, device_of(0xFF)};
    const HlcBytes bytes = encode_hlc(hlc);
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2}));
    EXPECT_TRUE(std::all_of(bytes.begin() + 12, bytes.end(), [](auto x) { return x == 0xFF; }));
    EXPECT_EQ(decode_hlc(bytes), hlc);

    const Hlc wide{0x0102030405060708, 0x090A0B0C, device_of(0x11)};
    const HlcBytes wide_bytes = encode_hlc(wide);
    EXPECT_EQ(hex_encode(std::span(wide_bytes).first(12)), "0102030405060708090a0b0c");
    EXPECT_EQ(decode_hlc(wide_bytes), wide);
}

TEST(Hlc, DecodeRefusesOtherLengths) {
    for (std::size_t len : {0u, 12u, 43u, 45u}) {
        const std::vector<std::uint8_t> blob(len, 0);
        const auto got = decode_hlc(blob);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error(), ValueError::invalid_hlc(std::to_string(len) + " bytes"));
        EXPECT_EQ(got.error().message(), "invalid hlc: " + std::to_string(len) + " bytes");
    }
}

TEST(Hlc, ByteOrderIsValueOrder) {
    // Values that differ in every field and in high and low bytes of each.
    std::mt19937_64 rng(42);
    const std::uint64_t walls[] = {0, 1, 255, 256, 1'700'000'000'000, ~std::uint64_t{0}};
    const std::uint32_t counters[] = {0, 1, 255, 256, 4294967295u};
    std::vector<Hlc> values;
    for (auto w : walls) {
        for (auto c : counters) {
            for (std::uint8_t d : {0x00, 0x7F, 0x80, 0xFF}) {
                DeviceId::Bytes b{};
                b.fill(d);
                b[31] = static_cast<std::uint8_t>(rng());
                values.push_back(Hlc{w, c, DeviceId(b)});
            }
        }
    }
    for (const auto& x : values) {
        for (const auto& y : values) {
            ASSERT_EQ(x <=> y, encode_hlc(x) <=> encode_hlc(y));
        }
    }
}

}  // namespace
}  // namespace vilo::types
