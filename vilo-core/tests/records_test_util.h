// Helpers shared by the payload record tests: ids with short known forms, hex byte strings, the
// round trip of a record through every form, and a versioned reader checked against its
// describer.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "vilo-types/device_id.h"
#include "vilo-types/id.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::records::testing {

using test_tools::concat;
using test_tools::device_of;
using test_tools::error_of;
using test_tools::hex;
using test_tools::repeat;

// Two ids with short, known forms: 1 is the byte 01, 300 the bytes AC 02.
inline const types::Id kA(types::Uint128{1});
inline const types::Id kB(types::Uint128{300});
inline const std::string kAText = "00000000000000000000000001";
inline const std::string kBText = "0000000000000000000000009C";

// An id whose number is `n`.
inline types::Id id(unsigned n) {
    return types::Id(types::Uint128{n});
}

// Only whether a read succeeded, with its error message when it did not: reads of different
// records then fit in one table.
template <class T>
types::encoding::Result<bool> outcome(const types::encoding::Result<T>& r) {
    if (!r) return std::unexpected(r.error());
    return true;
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

// A versioned reader and its describer agree: both give the expected record (the describer as
// its JSON tree), or both refuse with the same text.
template <class T, class Read, class Described>
void expect_versioned_read(const Read& read, const Described& described,
                           const std::optional<T>& expected, std::string_view error) {
    if (expected) {
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(*read, *expected);
        ASSERT_TRUE(described.has_value()) << described.error().message;
        EXPECT_EQ(*described, *types::encoding::to_json_value(*expected));
    } else {
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message, error);
        ASSERT_FALSE(described.has_value());
        EXPECT_EQ(described.error().message, error);
    }
}

}  // namespace vilo::core::records::testing
