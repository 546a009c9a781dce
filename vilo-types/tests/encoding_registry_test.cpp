// The record registry: what a registration enters, the type-erased calls, the checks the fuzz
// targets run (each invariant they guard, broken on purpose by a test-only codec), the
// version-1 reading of a record with an older layout, and the refusal of a second entry
// under a name or a type already registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-types/encoding/registration.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::types::encoding::testing {

// A value whose codec breaks one invariant of the checks, chosen by the value itself.
struct Faulty {
    std::uint8_t fault = 0;
    friend bool operator==(const Faulty&, const Faulty&) = default;
};
inline constexpr std::uint8_t kSound = 0;
inline constexpr std::uint8_t kCompactDrift = 1;  // written as the next value
inline constexpr std::uint8_t kJsonDrift = 3;     // written in JSON as the next value
inline constexpr std::uint8_t kTreeDiffers = 5;   // the tree holds the next value
inline constexpr std::uint8_t kTreeMisread = 7;   // a tree reads as the next value
inline constexpr std::uint8_t kLastFault = 9;     // above it, nothing reads

struct Label {
    std::string text;
    std::optional<std::uint16_t> size;
    VILO_RECORD(Label, text, size)
};

struct LabelV1 {
    std::string text;
    VILO_RECORD(LabelV1, text)
};

inline Label upgrade_label(LabelV1 old) {
    return upgrade_by_name<Label>(std::move(old));
}

// A three-state change: unchanged (absent) and cleared (an absent value) both write null.
struct Change {
    std::optional<std::optional<std::uint16_t>> size;
    VILO_RECORD(Change, size)
};

}  // namespace vilo::types::encoding::testing

namespace vilo::types::encoding {

template <>
struct Codec<testing::Faulty> {
    using Faulty = testing::Faulty;
    static constexpr std::size_t min_size = 1;
    static std::uint8_t shifted(std::uint8_t fault, std::uint8_t when) {
        return fault == when ? static_cast<std::uint8_t>(fault + 1) : fault;
    }
    static void write(Writer& w, const Faulty& v) {
        w.put_u8(shifted(v.fault, testing::kCompactDrift));
    }
    static Status read(Reader& r, Faulty& v) {
        v.fault = VILO_TRY(r.u8());
        if (v.fault > testing::kLastFault)
            return encoding_failure("no such fault");
        return {};
    }
    static void write_json(JsonSink& s, const Faulty& v) {
        std::uint8_t out = shifted(v.fault, testing::kJsonDrift);
        if (dynamic_cast<TreeSink*>(&s) != nullptr)
            out = shifted(out, testing::kTreeDiffers);
        s.u64_value(out);
    }
    static Status read_json(JsonSource& src, Faulty& v) {
        std::uint64_t wide = 0;
        VILO_TRY(detail::read_json_unsigned(src, testing::kLastFault, "fault", wide));
        v.fault = static_cast<std::uint8_t>(wide);
        if (dynamic_cast<TreeSource*>(&src) != nullptr) {
            v.fault = shifted(v.fault, testing::kTreeMisread);
        }
        return {};
    }
};

}  // namespace vilo::types::encoding

namespace testing_records = vilo::types::encoding::testing;

VILO_ENCODING_REGISTER(testing_records::Faulty)
VILO_ENCODING_REGISTER(testing_records::Change)
VILO_ENCODING_REGISTER_VERSIONED(testing_records::Label, testing_records::LabelV1,
                                 testing_records::upgrade_label)

namespace vilo::types::encoding::testing {
namespace {

using test_tools::hex;

const RegisteredRecord& registered(std::string_view name) {
    const RegisteredRecord* record = find_record(name);
    if (record == nullptr)
        throw std::runtime_error("not registered: " + std::string(name));
    return *record;
}

// What a check said, as one comparable text: "passed", "unreadable" or the broken invariant.
std::string said(const CheckResult& checked) {
    if (!checked)
        return checked.error().message;
    return *checked == Checked::passed ? "passed" : "unreadable";
}

TEST(EncodingRegistry, EntriesByNameAndType) {
    std::vector<std::string_view> names;
    for (const RegisteredRecord* record : registered_records())
        names.push_back(record->name);
    EXPECT_EQ(names, (std::vector<std::string_view>{
                         "testing_records::Change", "testing_records::Faulty",
                         "testing_records::Label", "testing_records::LabelV1"}));

    EXPECT_EQ(find_record(typeid(Label)), &registered("testing_records::Label"));
    EXPECT_EQ(find_record(typeid(LabelV1)), &registered("testing_records::LabelV1"));
    EXPECT_EQ(find_record(typeid(int)), nullptr);
    EXPECT_EQ(find_record("testing_records::Unknown"), nullptr);
    EXPECT_EQ(find_record("Label"), nullptr);  // only the name as its module writes it

    // Only the layouts of a versioned record carry the version-1 check.
    EXPECT_EQ(registered("testing_records::Change").check_version_1, nullptr);
    EXPECT_NE(registered("testing_records::Label").check_version_1, nullptr);
    EXPECT_NE(registered("testing_records::LabelV1").check_version_1, nullptr);
}

TEST(EncodingRegistry, ErasedFormsMatchTheTypedCalls) {
    const RegisteredRecord& label = registered("testing_records::Label");
    const Label value{"tea", 12};
    const Bytes bytes = *encode_payload(value);
    EXPECT_EQ(bytes, hex("03 746561 01 0C"));

    EXPECT_EQ(label.encode(R"({"text":"tea","size":12})"), bytes);
    EXPECT_EQ(label.decode(bytes), R"({"text":"tea","size":12})");
    EXPECT_EQ(label.to_json_value(bytes), to_json_value(value));
    EXPECT_EQ(label.from_json_value(*to_json_value(value)), bytes);

    // Bytes after the value are ignored, as the payload readers ignore them.
    EXPECT_EQ(label.decode(test_tools::concat({bytes, hex("FF")})), R"({"text":"tea","size":12})");
    // A refusal is the reader's own.
    EXPECT_EQ(label.encode(R"({"size":1})").error(),
              from_json_text<Label>(R"({"size":1})").error());
    EXPECT_EQ(label.decode(hex("05 74")).error(), decode_payload<Label>(hex("05 74")).error());
}

TEST(EncodingRegistry, DescribeReadsOlderLayoutsOnlyForVersionedRecords) {
    const RegisteredRecord& label = registered("testing_records::Label");
    const RegisteredRecord& change = registered("testing_records::Change");
    const Bytes v1 = *encode_payload(LabelV1{"tea"});

    EXPECT_EQ(label.describe("x.label", 1, v1), to_json_value(Label{"tea", std::nullopt}));
    EXPECT_EQ(label.describe("x.label", 2, *encode_payload(Label{"tea", 3})),
              to_json_value(Label{"tea", 3}));
    EXPECT_EQ(label.describe("x.label", 0, v1).error().message, "x.label: no reader for v0");
    EXPECT_EQ(change.describe("x.change", 1, hex("01 01 07")),
              to_json_value(Change{std::optional<std::uint16_t>{7}}));
    EXPECT_EQ(change.describe("x.change", 0, hex("00")).error().message,
              "x.change: no reader for v0");
}

TEST(EncodingRegistry, CompactCheckNamesEachBrokenInvariant) {
    const RegisteredRecord& faulty = registered("testing_records::Faulty");
    struct Case {
        std::uint8_t byte;
        std::string expected;
    };
    const Case cases[] = {
        {kSound, "passed"},
        {kCompactDrift, "compact round trip"},
        {kJsonDrift, "JSON text round trip"},
        {kTreeDiffers, "JSON text differs from the tree"},
        {kTreeMisread, "JSON tree round trip"},
        {kLastFault + 1, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.byte});
        EXPECT_EQ(said(faulty.check_compact(Bytes{c.byte})), c.expected);
    }
    EXPECT_EQ(said(faulty.check_compact(Bytes{})), "unreadable");
}

TEST(EncodingRegistry, JsonTextCheck) {
    const RegisteredRecord& faulty = registered("testing_records::Faulty");
    const RegisteredRecord& label = registered("testing_records::Label");
    struct Case {
        const RegisteredRecord& record;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {faulty, "0", "passed"},
        {faulty, " 0 ", "passed"},
        {faulty, "3", "JSON text round trip"},
        {faulty, "10", "unreadable"},
        {faulty, "0 0", "unreadable"},
        {label, R"({"text":"tea","size":null})", "passed"},
        {label, R"({"text":"tea"})", "passed"},
        // The text reader skips a member the record does not know; the tree parser refuses
        // its repeated key, so there is no tree reading to compare.
        {label, R"({"text":"a","x":1,"x":2})", "passed"},
        {label, R"({"size":1})", "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(said(c.record.check_json_text(c.text)), c.expected);
    }
}

TEST(EncodingRegistry, LossyJsonComparesTexts) {
    const RegisteredRecord& change = registered("testing_records::Change");
    // Cleared: its JSON text reads back as unchanged, a different value with the same text.
    const Bytes cleared = *encode_payload(Change{std::optional<std::uint16_t>{}});
    EXPECT_EQ(cleared, hex("01 00"));
    EXPECT_EQ(said(change.check_compact(cleared)), "passed");
    EXPECT_EQ(said(change.check_compact(hex("00"))), "passed");
    EXPECT_EQ(said(change.check_json_text(R"({"size":null})")), "passed");
}

TEST(EncodingRegistry, VersionOneCheck) {
    const RegisteredRecord& label = registered("testing_records::Label");
    const RegisteredRecord& old = registered("testing_records::LabelV1");
    EXPECT_EQ(label.check_version_1, old.check_version_1);
    struct Case {
        std::string name;
        Bytes bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"the older layout", *encode_payload(LabelV1{"tea"}), "passed"},
        {"the current layout", *encode_payload(Label{"tea", 7}), "passed"},
        {"neither, exactly", hex("03 746561 01 0C FF"), "unreadable"},
        {"nothing", Bytes{}, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(said(label.check_version_1(c.bytes)), c.expected);
    }
}

TEST(EncodingRegistryDeathTest, ASecondEntryStopsTheProgram) {
    const RegisteredRecord label = registered("testing_records::Label");
    EXPECT_DEATH(register_record(label), "testing_records::Label is registered twice");
    RegisteredRecord renamed = label;
    renamed.name = "testing_records::Other";
    EXPECT_DEATH(register_record(renamed),
                 "testing_records::Other is a type already registered under another name");
}

}  // namespace
}  // namespace vilo::types::encoding::testing
