// Helpers shared by the payload record tests: ids with short known forms, hex byte strings, the
// round trip of a record through every form (and through the record registry's checks), and a
// versioned reader checked against its describer.
//
// The tests call the encoding functions that the record modules emit (declared in record.h);
// they never instantiate the codec themselves.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/encoding/registry.h"
#include "vilo-types/id.h"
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
    if (!r)
        return std::unexpected(r.error());
    return true;
}

// A registry check found the input readable and every invariant kept.
inline void expect_passed(const types::encoding::CheckResult& checked) {
    ASSERT_TRUE(checked.has_value()) << "broken invariant: " << checked.error().message;
    EXPECT_EQ(*checked, types::encoding::Checked::passed);
}

// The value comes back unchanged from its compact bytes, its JSON text and its JSON tree,
// and the text is the tree written compactly. The record is registered, and the registry's
// checks (those the fuzz targets run) pass on its bytes and its text.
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

    const enc::RegisteredRecord* record = enc::find_record(typeid(T));
    ASSERT_NE(record, nullptr) << "the record is not registered";
    expect_passed(record->check_compact(*bytes));
    expect_passed(record->check_json_text(*text));
    if (record->check_version_1)
        expect_passed(record->check_version_1(*bytes));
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
