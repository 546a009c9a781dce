// Helpers shared by the payload record tests: hex byte strings and the round trip of a
// record through every form.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::records::testing {

inline types::encoding::Bytes hex(std::string_view text) {
    types::encoding::Bytes out;
    unsigned value = 0;
    int digits = 0;
    for (char c : text) {
        if (c == ' ') continue;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (++digits == 2) {
            out.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}

inline types::encoding::Bytes concat(std::initializer_list<types::encoding::Bytes> parts) {
    types::encoding::Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

inline types::DeviceId device_of(std::uint8_t fill) {
    types::DeviceId::Bytes raw;
    raw.fill(fill);
    return types::DeviceId(raw);
}

// The value comes back unchanged from its compact bytes, its JSON text and its JSON tree,
// and the text is the tree written compactly.
template <class T>
void expect_round_trip(const T& value) {
    namespace enc = types::encoding;
    const auto bytes = enc::encode_payload(value);
    ASSERT_TRUE(bytes.has_value()) << bytes.error().message;
    EXPECT_EQ(enc::decode_payload_exact<T>(*bytes), value);
    const auto text = enc::to_json_text(value);
    ASSERT_TRUE(text.has_value()) << text.error().message;
    SCOPED_TRACE(*text);
    EXPECT_EQ(enc::from_json_text<T>(*text), value);
    const auto tree = enc::to_json_value(value);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    EXPECT_EQ(tree->dump(), *text);
    EXPECT_EQ(enc::from_json_value<T>(*tree), value);
}

}  // namespace vilo::core::records::testing
