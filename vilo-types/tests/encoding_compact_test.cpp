#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "vilo-types/encoding/codec.h"
#include "vilo-types/tests/encoding_test_records.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::types::encoding::testing {
namespace {

using test_tools::concat;
using test_tools::hex;

// One encoding case: the bytes a value encodes to, and whether they decode back to it.
struct Case {
    std::string name;
    Result<Bytes> encoded;
    Bytes expected;
    bool decodes_back;
};

template <class T>
Case make_case(std::string name, const T& value, Bytes expected) {
    auto encoded = encode_payload(value);
    bool back = false;
    if (encoded) {
        auto decoded = decode_payload_exact<T>(*encoded);
        back = decoded.has_value() && *decoded == value;
    }
    return Case{std::move(name), std::move(encoded), std::move(expected), back};
}

TEST(EncodingCompact, ValuesEncodeToTheirBytes) {
    const Id some_id = id_from_parts(1'700'000'000'000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const Case cases[] = {
        make_case("money -5000", Money(-5000), hex("8F 4E")),
        make_case("money 0", Money(0), hex("00")),
        make_case("money -1", Money(-1), hex("01")),
        make_case("money 1", Money(1), hex("02")),
        make_case("money 1250", Money(1250), hex("C4 13")),
        make_case("i64 max", std::numeric_limits<std::int64_t>::max(),
                  hex("FE FF FF FF FF FF FF FF FF 01")),
        make_case("i64 min", std::numeric_limits<std::int64_t>::min(),
                  hex("FF FF FF FF FF FF FF FF FF 01")),
        make_case("qty -2", Qty(-2), hex("03")),
        make_case("rate 100%", Rate(1'000'000), hex("80 89 7A")),
        make_case("u64 128", std::uint64_t{128}, hex("80 01")),
        make_case("u64 0", std::uint64_t{0}, hex("00")),
        make_case("u64 max", std::numeric_limits<std::uint64_t>::max(),
                  hex("FF FF FF FF FF FF FF FF FF 01")),
        make_case("u32 max", std::numeric_limits<std::uint32_t>::max(), hex("FF FF FF FF 0F")),
        make_case("u16 max", std::numeric_limits<std::uint16_t>::max(), hex("FF FF 03")),
        make_case("u8 200 is one raw byte", std::uint8_t{200}, hex("C8")),
        make_case("wall_ms", std::uint64_t{1'700'000'000'000}, hex("80 D0 95 FF BC 31")),
        make_case("bool true", true, hex("01")),
        make_case("text", std::string("exit"), hex("04 65 78 69 74")),
        make_case("optional text ab", std::optional<std::string>("ab"), hex("01 02 61 62")),
        make_case("optional text absent", std::optional<std::string>(), hex("00")),
        make_case("doubly optional absent", std::optional<std::optional<std::uint32_t>>(),
                  hex("00")),
        make_case("doubly optional cleared",
                  std::optional<std::optional<std::uint32_t>>(std::optional<std::uint32_t>()),
                  hex("01 00")),
        make_case("doubly optional set", std::optional<std::optional<std::uint32_t>>(5u),
                  hex("01 01 05")),
        make_case("variant index 2 without data", Color::Blue, hex("02")),
        make_case("variant with data", Choice(Amount{Money(-5000)}), hex("01 8F 4E")),
        make_case("variant with named fields", Choice(Named{Id(Uint128{5}), std::string("x")}),
                  hex("03 05 01 01 78")),
        make_case("byte string", Bytes{1, 2, 3}, hex("03 01 02 03")),
        make_case("empty byte string", Bytes{}, hex("00")),
        make_case("fixed bytes", std::array<std::uint8_t, 3>{9, 8, 7}, hex("09 08 07")),
        make_case("list of records", std::vector<Inner>{{"a", 1}, {"", 300}},
                  hex("02 01 61 01 00 AC 02")),
        make_case("pair", std::pair<std::uint32_t, std::string>{1, "z"}, hex("01 01 7A")),
        make_case("two absent optionals", TwoTexts{}, hex("00 00")),
        make_case("id 0", Id(), hex("00")),
        make_case("id 127", Id(Uint128{127}), hex("7F")),
        make_case("id 128", Id(Uint128{128}), hex("80 01")),
        make_case("id made in 2023 takes 18 bytes", some_id,
                  hex("8A 92 A0 B8 E0 A0 81 82 83 84 84 80 80 AD F9 E7 8B 03")),
        make_case("largest id takes 19 bytes", Id(~Uint128{0}),
                  hex("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 03")),
        make_case("device id", device_of(0xAB), Bytes(32, 0xAB)),
        make_case("hlc", Hlc{1'700'000'000'000, 3, device_of(0x11)},
                  concat({hex("80 D0 95 FF BC 31 03"), Bytes(32, 0x11)})),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.encoded.has_value()) << c.encoded.error().message;
        EXPECT_EQ(*c.encoded, c.expected);
        EXPECT_TRUE(c.decodes_back);
    }
}

TEST(EncodingCompact, IdLengthFollowsItsValue) {
    // Every id made between November 2004 and September 2039 takes 18 bytes.
    for (std::uint64_t ms : {std::uint64_t{1'100'000'000'000}, std::uint64_t{2'199'000'000'000}}) {
        const Id id =
            id_from_parts(ms, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        EXPECT_EQ(encode_payload(id)->size(), 18u) << ms;
    }
    EXPECT_EQ(encode_payload(Hlc{1'700'000'000'000, 3, device_of(1)})->size(), 39u);
}

// A decoder of one type, bound for the table below.
using Decoder = std::function<Status(const Bytes&)>;
template <class T>
Decoder decoder() {
    return [](const Bytes& bytes) -> Status {
        auto value = decode_payload<T>(bytes);
        if (!value)
            return std::unexpected(value.error());
        return {};
    };
}

TEST(EncodingCompact, StrictReaderRefusesBadInput) {
    struct Refusal {
        std::string name;
        Decoder decode;
        Bytes input;
        std::string error;  // empty: accepted
    };
    const std::string bad_u16 = "bad varint: too long or too large for u16";
    const std::string bad_u32 = "bad varint: too long or too large for u32";
    const std::string bad_u64 = "bad varint: too long or too large for u64";
    const std::string bad_id = "bad varint: too long or too large for id";
    const Refusal cases[] = {
        {"u16 third byte 3", decoder<std::uint16_t>(), hex("FF FF 03"), ""},
        {"u16 third byte 4", decoder<std::uint16_t>(), hex("FF FF 04"), bad_u16},
        {"u16 fourth byte", decoder<std::uint16_t>(), hex("80 80 80 00"), bad_u16},
        {"u32 fifth byte 15", decoder<std::uint32_t>(), hex("FF FF FF FF 0F"), ""},
        {"u32 fifth byte 16", decoder<std::uint32_t>(), hex("FF FF FF FF 10"), bad_u32},
        {"u32 sixth byte", decoder<std::uint32_t>(), hex("80 80 80 80 80 00"), bad_u32},
        {"u64 tenth byte 1", decoder<std::uint64_t>(), hex("FF FF FF FF FF FF FF FF FF 01"), ""},
        {"u64 tenth byte 2", decoder<std::uint64_t>(), hex("FF FF FF FF FF FF FF FF FF 02"),
         bad_u64},
        {"u64 eleventh byte", decoder<std::uint64_t>(), hex("80 80 80 80 80 80 80 80 80 80 00"),
         bad_u64},
        {"i64 tenth byte 2", decoder<std::int64_t>(), hex("FF FF FF FF FF FF FF FF FF 02"),
         bad_u64},
        {"money tenth byte 2", decoder<Money>(), hex("80 80 80 80 80 80 80 80 80 02"), bad_u64},
        {"id nineteenth byte 3", decoder<Id>(),
         hex("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 03"), ""},
        {"id nineteenth byte 4", decoder<Id>(),
         hex("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 04"), bad_id},
        {"id twentieth byte", decoder<Id>(),
         hex("80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 80 00"), bad_id},
        {"varint cut short", decoder<std::uint64_t>(), hex("80 80"), "unexpected end of input"},
        {"empty input", decoder<Money>(), Bytes{}, "unexpected end of input"},
        {"bool 2", decoder<bool>(), hex("02"), "invalid bool byte 2"},
        {"option tag 2", decoder<std::optional<std::string>>(), hex("02 00"),
         "invalid option tag 2"},
        {"text not UTF-8", decoder<std::string>(), hex("02 C3 28"), "text is not valid UTF-8"},
        {"text with a surrogate", decoder<std::string>(), hex("03 ED A0 80"),
         "text is not valid UTF-8"},
        {"text with an overlong slash", decoder<std::string>(), hex("02 C0 AF"),
         "text is not valid UTF-8"},
        {"text longer than the input", decoder<std::string>(), hex("05 61 62"),
         "length 5 exceeds the 2 remaining bytes"},
        {"enum index out of range", decoder<Color>(), hex("03"),
         "variant index 3 out of range (3 variants)"},
        {"enum index over-wide", decoder<Color>(), hex("80 80 80 80 10"), bad_u32},
        {"variant index out of range", decoder<Choice>(), hex("04"),
         "variant index 4 out of range (4 variants)"},
        {"a million list elements in a short payload", decoder<std::vector<Inner>>(),
         hex("C0 84 3D 01 61 01"),
         "a list of 1000000 elements cannot fit in the 3 remaining bytes"},
        {"a huge byte string", decoder<Bytes>(), hex("FF FF FF FF FF FF FF FF 7F 00"),
         "a list of 9223372036854775807 elements cannot fit in the 1 remaining bytes"},
        {"a list of device ids counts their 32 bytes", decoder<std::vector<DeviceId>>(),
         concat({hex("02"), Bytes(63, 0)}),
         "a list of 2 elements cannot fit in the 63 remaining bytes"},
        {"device id cut short", decoder<DeviceId>(), Bytes(31, 0), "unexpected end of input"},
        {"hlc without device", decoder<Hlc>(), hex("01 02"), "unexpected end of input"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const Status got = c.decode(c.input);
        if (c.error.empty()) {
            EXPECT_TRUE(got.has_value()) << got.error().message;
        } else {
            ASSERT_FALSE(got.has_value());
            EXPECT_EQ(got.error().message, c.error);
        }
    }
}

TEST(EncodingCompact, EveryCutOfARecordFails) {
    const Everything e = full_record();
    const Bytes bytes = *encode_payload(e);
    EXPECT_EQ(decode_payload_exact<Everything>(bytes), e);
    for (std::size_t len = 0; len < bytes.size(); ++len) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(len));
        EXPECT_FALSE(decode_payload<Everything>(cut).has_value()) << "cut at " << len;
    }
    // Identical records give identical bytes.
    EXPECT_EQ(*encode_payload(full_record()), bytes);
}

TEST(EncodingCompact, TrailingBytesIgnoredOnlyByThePlainDecode) {
    Bytes bytes = *encode_payload(Inner{"a", 1});
    bytes.push_back(0x99);
    EXPECT_EQ(decode_payload<Inner>(bytes), (Inner{"a", 1}));
    const auto exact = decode_payload_exact<Inner>(bytes);
    ASSERT_FALSE(exact.has_value());
    EXPECT_EQ(exact.error().message, "1 bytes left after the value");
}

TEST(EncodingCompact, EncoderRefusesWhatNoReaderCouldRead) {
    struct Case {
        std::string name;
        Result<Bytes> got;
        std::string error;
    };
    const Case cases[] = {
        {"invalid UTF-8 text", encode_payload(Inner{"\xFF", 1}), "text is not valid UTF-8"},
        {"invalid UTF-8 inside a list",
         encode_payload(std::vector<Inner>{{"ok", 1}, {"bad\xC3", 2}}), "text is not valid UTF-8"},
        {"enum value outside its names", encode_payload(static_cast<Color>(7)),
         "variant index 7 out of range (3 variants)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.got.has_value());
        EXPECT_EQ(c.got.error().message, c.error);
    }
}

TEST(EncodingCompact, ZigzagMapsSmallMagnitudesToSmallCodes) {
    const std::pair<std::int64_t, std::uint64_t> cases[] = {
        {0, 0},
        {-1, 1},
        {1, 2},
        {-2, 3},
        {2, 4},
        {-5000, 9999},
        {std::numeric_limits<std::int64_t>::max(), 0xFFFFFFFFFFFFFFFEu},
        {std::numeric_limits<std::int64_t>::min(), 0xFFFFFFFFFFFFFFFFu},
    };
    for (const auto& [n, u] : cases) {
        EXPECT_EQ(zigzag_encode(n), u) << n;
        EXPECT_EQ(zigzag_decode(u), n) << n;
    }
}

}  // namespace
}  // namespace vilo::types::encoding::testing
