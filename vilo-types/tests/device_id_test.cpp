#include "vilo-types/device_id.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace vilo::types {
namespace {

DeviceId::Bytes counting_bytes() {
    DeviceId::Bytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<std::uint8_t>(i * 8 + 7);  // 07 0f 17 ... ff
    }
    return b;
}
const std::string kHex = "070f171f272f373f474f575f676f777f878f979fa7afb7bfc7cfd7dfe7eff7ff";

TEST(DeviceId, TextShortAndDebugForms) {
    const DeviceId d(counting_bytes());
    EXPECT_EQ(d.text(), kHex);
    EXPECT_EQ(hex_encode(d.bytes()), kHex);
    EXPECT_EQ(short_id(d), "070f171f");
    EXPECT_EQ(debug_string(d), "DeviceId(070f171f)");
    EXPECT_EQ(hex_encode(std::vector<std::uint8_t>{}), "");
    EXPECT_EQ(hex_encode(std::vector<std::uint8_t>{0x00, 0xA5}), "00a5");
}

TEST(DeviceId, ParseHex32Cases) {
    std::string upper = kHex;
    for (auto& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {kHex, true},
        {upper, true},
        {kHex.substr(0, 63), false},
        {kHex + "0", false},
        {kHex.substr(0, 62) + "g0", false},
        {kHex.substr(0, 62) + " f", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parse_hex32(c.text);
        ASSERT_EQ(got.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*got, counting_bytes());
        } else {
            EXPECT_EQ(got.error(), ValueError::invalid_id(c.text));
        }
    }
}

TEST(DeviceId, FromBlobNeedsThirtyTwoBytes) {
    const auto b = counting_bytes();
    EXPECT_EQ(device_id_from_blob(b), DeviceId(b));
    for (std::size_t len : {0u, 16u, 31u, 33u}) {
        const std::vector<std::uint8_t> blob(len, 1);
        const auto got = device_id_from_blob(blob);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().message(),
                  "invalid id: device id of " + std::to_string(len) + " bytes");
    }
}

TEST(DeviceId, OrdersAsUnsignedBytes) {
    DeviceId::Bytes low{}, high{};
    low[0] = 0x7F;
    high[0] = 0x80;  // above 0x7F only when bytes compare unsigned
    EXPECT_LT(DeviceId(low), DeviceId(high));
    low[0] = high[0];
    low[31] = 1;
    EXPECT_GT(DeviceId(low), DeviceId(high));
}

}  // namespace
}  // namespace vilo::types
