#include <gtest/gtest.h>

#include <span>
#include <string>

#include "vilo-types/encoding/codec.h"
#include "vilo-types/tests/encoding_test_records.h"

namespace vilo::types::encoding::testing {
namespace {

Note upgrade(NoteV1 old) {
    return Note{old.id, std::move(old.text), Color::Blue};
}

Bytes with(Bytes bytes, std::initializer_list<std::uint8_t> extra) {
    bytes.insert(bytes.end(), extra);
    return bytes;
}

struct Case {
    std::string name;
    std::uint16_t version;
    Bytes bytes;
    std::string expected;  // JSON text of the record, or the error
    bool ok;
};

// The reader and the describer of a kind give the same record, or the same refusal.
template <class Read, class Describe>
void expect_readings(std::span<const Case> cases, Read read_payload, Describe describe) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = read_payload(c.version, c.bytes);
        const auto described = describe(c.version, c.bytes);
        ASSERT_EQ(read.has_value(), c.ok);
        ASSERT_EQ(described.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*to_json_text(*read), c.expected);
            EXPECT_EQ(described->dump(), c.expected);
        } else {
            EXPECT_EQ(read.error().message, c.expected);
            EXPECT_EQ(described.error().message, c.expected);
        }
    }
}

TEST(EncodingPayload, VersionOneKinds) {
    const Bytes bytes = *encode_payload(Inner{"a", 2});
    const Case cases[] = {
        {"current version", 1, bytes, R"({"name":"a","rows":2})", true},
        {"a later version reads the current layout", 7, bytes, R"({"name":"a","rows":2})", true},
        {"bytes after the record are ignored", 1, with(bytes, {9, 9}), R"({"name":"a","rows":2})",
         true},
        {"version 0 has no reader", 0, bytes, "test.kind: no reader for v0", false},
        {"a decoding failure names the kind", 1, Bytes{0x05, 0x61},
         "test.kind: length 5 exceeds the 1 remaining bytes", false},
    };
    expect_readings(
        cases,
        [](std::uint16_t v, const Bytes& b) { return read_payload<Inner>("test.kind", v, b); },
        [](std::uint16_t v, const Bytes& b) { return describe_payload<Inner>("test.kind", v, b); });
}

TEST(EncodingPayload, VersionTwoKindsReadTheirEarlierLayout) {
    const Id id(Uint128{3});
    const Bytes old = *encode_payload(NoteV1{id, "hi"});
    const Bytes current = *encode_payload(Note{id, "hi", Color::Green});
    const Case cases[] = {
        {"version 1 in the version-1 layout", 1, old,
         R"({"id":"00000000000000000000000003","text":"hi","color":"Blue"})", true},
        {"version 1 in the current layout", 1, current,
         R"({"id":"00000000000000000000000003","text":"hi","color":"Green"})", true},
        {"version 1 with a byte to spare in both layouts", 1, with(current, {0}),
         "kind.v2: a v1 payload that doesn't read", false},
        {"version 1 cut short", 1, Bytes{0x03, 0x02}, "kind.v2: a v1 payload that doesn't read",
         false},
        {"version 2 reads the current layout", 2, with(current, {0}),
         R"({"id":"00000000000000000000000003","text":"hi","color":"Green"})", true},
        {"version 2 refuses the old layout", 2, old, "kind.v2: unexpected end of input", false},
        {"version 0", 0, current, "kind.v2: no reader for v0", false},
    };
    expect_readings(
        cases,
        [](std::uint16_t v, const Bytes& b) {
            return read_payload_v2<Note, NoteV1>("kind.v2", v, b, upgrade);
        },
        [](std::uint16_t v, const Bytes& b) {
            return describe_payload_v2<Note, NoteV1>("kind.v2", v, b, upgrade);
        });
}

}  // namespace
}  // namespace vilo::types::encoding::testing
