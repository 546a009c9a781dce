#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vilo-types/encoding/codec.h"
#include "vilo-types/tests/encoding_test_records.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::types::encoding::testing {
namespace {

// The full record, with control characters in its text that JSON must escape.
Everything full_record_with_escapes() {
    Everything e = full_record();
    e.text = "na\xC3\xAFve \"q\"\n\x01";
    return e;
}

using test_tools::repeat;

std::string full_text() {
    return "{\"small\":250,\"u16\":65535,\"u32\":70000,\"u64\":1700000000000,\"i64\":-42,"
           "\"flag\":true,\"text\":\"na\xC3\xAFve \\\"q\\\"\\n\\u0001\",\"bytes\":[0,255,7],"
           "\"fixed\":[1,2,3,4],\"note\":\"n\",\"change\":null,"
           "\"files\":[{\"name\":\"a.csv\",\"rows\":3},{\"name\":\"b.csv\",\"rows\":0}],"
           "\"pair\":[9,\"p\"],\"color\":\"Green\",\"channel\":\"sms\","
           "\"choice\":{\"Named\":{\"id\":\"0000000000000000000000002D\",\"note\":null}},"
           "\"id\":\"01HF7YAT00041061050R3GG28A\",\"device\":\"" +
           repeat("5a", 32) +
           "\",\"money\":-5000,\"qty\":1500,\"rate\":125000,"
           "\"hlc\":{\"wall_ms\":1700000000000,\"counter\":3,\"device\":\"" +
           std::string(64, '1') + "\"}}";
}

TEST(EncodingJson, WritesEveryFieldInDeclarationOrder) {
    const Everything e = full_record_with_escapes();
    const auto text = to_json_text(e);
    ASSERT_TRUE(text.has_value()) << text.error().message;
    EXPECT_EQ(*text, full_text());
    const auto tree = to_json_value(e);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->dump(), *text);
    EXPECT_EQ(tree->begin().key(), "small");
    EXPECT_TRUE((*tree)["choice"]["Named"]["note"].is_null());
    EXPECT_TRUE((*tree)["i64"].is_number_integer());
}

TEST(EncodingJson, RoundTripsThroughTextAndTree) {
    Everything sparse;  // absent optionals, empty lists, the first variants
    Everything full = full_record_with_escapes();
    full.change.reset();
    Everything other = full_record_with_escapes();
    other.choice = Amount{Money(-1)};
    other.change = std::optional<std::uint32_t>(4);
    Everything rate = full_record_with_escapes();
    rate.choice = Pct{10'000};
    rate.note.reset();
    rate.change = std::optional<std::uint32_t>(0);
    for (const Everything& e : {full, sparse, other, rate}) {
        const auto text = *to_json_text(e);
        SCOPED_TRACE(text);
        EXPECT_EQ(from_json_text<Everything>(text), e);
        EXPECT_EQ(from_json_value<Everything>(*to_json_value(e)), e);
    }
    // A doubly optional field reads back from JSON as absent, whether it was cleared or not.
    Everything cleared = full_record_with_escapes();
    cleared.change = std::optional<std::uint32_t>();
    EXPECT_FALSE(from_json_text<Everything>(*to_json_text(cleared))->change.has_value());
    EXPECT_EQ(*to_json_text(sparse),
              *to_json_text(*from_json_text<Everything>(*to_json_text(sparse))));
}

// Reads one type from text and answers its canonical JSON text, or the failure.
using TextReader = std::function<Result<std::string>(std::string_view)>;
template <class T>
TextReader reader() {
    return [](std::string_view text) -> Result<std::string> {
        auto value = from_json_text<T>(text);
        if (!value)
            return std::unexpected(value.error());
        return to_json_text(*value);
    };
}

struct ReadCase {
    std::string name;
    TextReader read;
    std::string input;
    std::string expected;  // the canonical text read, or the error message
    bool ok;
};

void run(const std::vector<ReadCase>& cases) {
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.input);
        const auto got = c.read(c.input);
        if (c.ok) {
            ASSERT_TRUE(got.has_value()) << got.error().message;
            EXPECT_EQ(*got, c.expected);
        } else {
            ASSERT_FALSE(got.has_value()) << *got;
            EXPECT_EQ(got.error().message, c.expected);
        }
    }
}

TEST(EncodingJson, ReadsRecordsStrictly) {
    const auto inner = reader<Inner>();
    const std::string a1 = R"({"name":"a","rows":1})";
    std::string deep_ok =
        R"({"name":"a","rows":1,"x":)" + std::string(127, '[') + std::string(127, ']') + "}";
    std::string deep_bad =
        R"({"name":"a","rows":1,"x":)" + std::string(128, '[') + std::string(128, ']') + "}";
    run({
        {"object", inner, a1, a1, true},
        {"any member order", inner, R"({"rows":1,"name":"a"})", a1, true},
        {"unknown members ignored", inner, R"({"name":"a","x":[1,{"y":null}],"rows":1})", a1, true},
        {"white space around", inner, " \n\t{ \"name\" : \"a\" , \"rows\" : 1 }\r\n ", a1, true},
        {"array form", inner, R"(["a",1])", a1, true},
        {"128 levels deep", inner, deep_ok, a1, true},
        {"129 levels deep", inner, deep_bad, "recursion limit exceeded at line 1 column 152",
         false},
        {"array too short", inner, R"(["a"])",
         "invalid length 1, expected struct Inner with 2 elements at line 1 column 5", false},
        {"array too long", inner, R"(["a",1,2])",
         "invalid length 3, expected fewer elements in array: struct Inner with 2 elements at "
         "line 1 column 7",
         false},
        {"repeated member", inner, R"({"name":"a","name":"b","rows":1})",
         "duplicate field `name` at line 1 column 19", false},
        {"missing member", inner, R"({"name":"a"})", "missing field `rows` at line 1 column 12",
         false},
        {"negative unsigned", inner, R"({"name":"a","rows":-1})",
         "invalid value: integer `-1`, expected u32 at line 1 column 21", false},
        {"too large", inner, R"({"name":"a","rows":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 29", false},
        {"beyond 64 bits", inner, R"({"name":"a","rows":18446744073709551616})",
         "invalid value: integer `18446744073709551616`, expected u32 at line 1 column 39", false},
        {"fraction", inner, R"({"name":"a","rows":1.0})",
         "invalid type: floating point `1.0`, expected u32 at line 1 column 22", false},
        {"exponent", inner, R"({"name":"a","rows":1e3})",
         "invalid type: floating point `1e3`, expected u32 at line 1 column 22", false},
        {"quoted number", inner, R"({"name":"a","rows":"1"})",
         "invalid type: string \"1\", expected u32 at line 1 column 22", false},
        {"number for text", inner, R"({"name":1,"rows":1})",
         "invalid type: integer `1`, expected a string at line 1 column 9", false},
        {"not a record", inner, R"("x")",
         "invalid type: string \"x\", expected struct Inner at line 1 column 3", false},
        {"text after the value", inner, a1 + " x", "trailing characters at line 1 column 22",
         false},
        {"second value", inner, a1 + "{}", "trailing characters at line 1 column 21", false},
        {"trailing comma", inner, R"({"name":"a","rows":1,})", "trailing comma at line 1 column 21",
         false},
        {"empty", inner, "", "EOF while parsing a value at line 1 column 0", false},
        {"cut short", inner, R"({"name":"a","ro)", "EOF while parsing a string at line 1 column 15",
         false},
        {"single quotes", inner, "{'name':'a'}", "key must be a string at line 1 column 1", false},
        {"position on a later line", inner, "{\n  \"name\": \"a\",\n  \"rows\": true\n}",
         "invalid type: boolean `true`, expected u32 at line 3 column 14", false},
        {"escapes", inner, R"({"name":"\"\\\/\b\f\n\r\t\u0000\u00e9\ud83d\ude00","rows":1})",
         "{\"name\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0000\xC3\xA9\xF0\x9F\x98\x80\",\"rows\":1}", true},
        {"lone leading surrogate", inner, R"({"name":"\ud83d","rows":1})",
         "lone leading surrogate in hex escape at line 1 column 15", false},
        {"lone trailing surrogate", inner, R"({"name":"\ude00","rows":1})",
         "lone trailing surrogate in hex escape at line 1 column 15", false},
        {"invalid UTF-8", inner, "{\"name\":\"\xFF\",\"rows\":1}",
         "invalid unicode code point at line 1 column 9", false},
        {"raw control character", inner, "{\"name\":\"a\tb\",\"rows\":1}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 10",
         false},
        {"bad escape", inner, R"({"name":"\x","rows":1})", "invalid escape at line 1 column 11",
         false},
        {"leading zero", inner, R"({"name":"a","rows":01})", "invalid number at line 1 column 20",
         false},
    });
}

TEST(EncodingJson, ReadsFieldsOfEveryKind) {
    const std::string zero_id = "00000000000000000000000000";
    const std::string spent_ok =
        R"({"id":"00000000000000000000000000","amount":1250,"note":"x","paid":true})";
    run({
        {"money is the scaled integer", reader<Spent>(), spent_ok, spent_ok, true},
        {"money as decimal text", reader<Spent>(),
         R"({"id":"00000000000000000000000000","amount":"12.50","note":"x","paid":true})",
         "invalid type: string \"12.50\", expected i64 at line 1 column 51", false},
        {"money with a fraction", reader<Spent>(),
         R"({"id":"00000000000000000000000000","amount":12.5,"note":"x","paid":true})",
         "invalid type: floating point `12.5`, expected i64 at line 1 column 48", false},
        {"lower-case id", reader<Spent>(),
         R"({"id":"01hf7yat00041061050r3gg28a","amount":-1,"note":"","paid":false})",
         R"({"id":"01HF7YAT00041061050R3GG28A","amount":-1,"note":"","paid":false})", true},
        {"id with the letter I", reader<Spent>(),
         R"({"id":"0000000000000000000000000I","amount":1,"note":"x","paid":true})",
         "invalid id: 0000000000000000000000000I at line 1 column 34", false},
        {"id of 25 characters", reader<Spent>(),
         R"({"id":"0000000000000000000000000","amount":1,"note":"x","paid":true})",
         "invalid id: 0000000000000000000000000 at line 1 column 33", false},
        {"short array of a record", reader<Spent>(), "[\"" + zero_id + "\",5]",
         "invalid length 2, expected struct Spent with 4 elements at line 1 column 32", false},
        {"i64 extremes", reader<std::vector<std::int64_t>>(),
         "[-9223372036854775808,9223372036854775807,-0]",
         "[-9223372036854775808,9223372036854775807,0]", true},
        {"i64 below range", reader<std::vector<std::int64_t>>(), "[-9223372036854775809]",
         "invalid value: integer `-9223372036854775809`, expected i64 at line 1 column 21", false},
        {"u8 too large", reader<std::uint8_t>(), "256",
         "invalid value: integer `256`, expected u8 at line 1 column 3", false},
        {"u16 too large", reader<std::uint16_t>(), "65536",
         "invalid value: integer `65536`, expected u16 at line 1 column 5", false},
        {"u64 largest", reader<std::uint64_t>(), "18446744073709551615", "18446744073709551615",
         true},
        {"bool from number", reader<bool>(), "1",
         "invalid type: integer `1`, expected a boolean at line 1 column 1", false},
        {"fixed array too short", reader<std::array<std::uint8_t, 4>>(), "[1,2,3]",
         "invalid length 3, expected an array of length 4 at line 1 column 7", false},
        {"fixed array too long", reader<std::array<std::uint8_t, 2>>(), "[1,2,3]",
         "invalid length 3, expected an array of length 2 at line 1 column 5", false},
        {"byte above 255", reader<Bytes>(), "[1,256]",
         "invalid value: integer `256`, expected u8 at line 1 column 6", false},
        {"pair too long", reader<std::pair<std::uint32_t, std::string>>(), R"([1,"a",2])",
         "invalid length 3, expected a tuple of size 2 at line 1 column 7", false},
        {"optional null", reader<std::optional<std::string>>(), "null", "null", true},
        {"device id in upper case", reader<DeviceId>(), "\"" + std::string(64, 'A') + "\"",
         "\"" + std::string(64, 'a') + "\"", true},
        {"device id too short", reader<DeviceId>(), "\"abcd\"",
         "invalid id: abcd at line 1 column 6", false},
        {"hlc", reader<Hlc>(),
         R"({"counter":2,"wall_ms":1,"device":")" + std::string(64, '0') + "\"}",
         R"({"wall_ms":1,"counter":2,"device":")" + std::string(64, '0') + "\"}", true},
        {"hlc without counter", reader<Hlc>(),
         R"({"wall_ms":1,"device":")" + std::string(64, '0') + "\"}",
         "missing field `counter` at line 1 column 89", false},
    });
}

TEST(EncodingJson, RecordsWhoseFieldsAllDefault) {
    const std::string defaults = R"({"days":[],"enabled":false,"owner":null,"limit":7})";
    run({
        {"empty object", reader<Settings>(), "{}", defaults, true},
        {"empty array", reader<Settings>(), "[]", defaults, true},
        {"leading fields of an array", reader<Settings>(), "[[1,2],true]",
         R"({"days":[1,2],"enabled":true,"owner":null,"limit":7})", true},
        {"some members", reader<Settings>(), R"({"limit":3})",
         R"({"days":[],"enabled":false,"owner":null,"limit":3})", true},
        {"missing optional member reads as absent", reader<Named>(),
         R"({"id":"00000000000000000000000001"})",
         R"({"id":"00000000000000000000000001","note":null})", true},
        {"both optionals absent", reader<TwoTexts>(), "{}", R"({"a":null,"b":null})", true},
    });
}

TEST(EncodingJson, ReadsEnumsAndVariants) {
    const auto colors = reader<std::vector<Color>>();
    const auto choice = reader<Choice>();
    run({
        {"names", colors, R"(["Red","Blue"])", R"(["Red","Blue"])", true},
        {"one-member object", colors, R"([{"Green":null}])", R"(["Green"])", true},
        {"unknown name", colors, R"(["Purple"])",
         "unknown variant `Purple`, expected one of `Red`, `Green`, `Blue` at line 1 column 9",
         false},
        {"number", colors, "[1]",
         "invalid type: integer `1`, expected string or map at line 1 column 2", false},
        {"value for a variant without one", colors, R"([{"Red":1}])",
         "invalid type: integer `1`, expected unit variant at line 1 column 9", false},
        {"two members", colors, R"([{"Red":null,"Green":null}])",
         "expected a map with a single key at line 1 column 21", false},
        {"no member", colors, "[{}]",
         "invalid length 0, expected a map with a single key at line 1 column 3", false},
        {"lower-case names", reader<Channel>(), R"("sms")", R"("sms")", true},
        {"names are exact", reader<Channel>(), R"("Sms")",
         "unknown variant `Sms`, expected one of `email`, `sms` at line 1 column 5", false},
        {"variant without data", choice, R"("Nothing")", R"("Nothing")", true},
        {"variant without data as object", choice, R"({"Nothing":null})", R"("Nothing")", true},
        {"variant with a value", choice, R"({"Amount":-5})", R"({"Amount":-5})", true},
        {"variant renamed", choice, R"({"Rate":10000})", R"({"Rate":10000})", true},
        {"variant by its type name", choice, R"({"Pct":1})",
         "unknown variant `Pct`, expected one of `Nothing`, `Amount`, `Rate`, `Named` at line 1 "
         "column 7",
         false},
        {"bare struct variant", choice, R"("Named")",
         "invalid type: unit variant, expected struct variant at line 1 column 7", false},
        {"bare value variant", choice, R"("Amount")",
         "invalid type: unit variant, expected newtype variant at line 1 column 8", false},
        {"struct variant", choice, R"({"Named":{"id":"00000000000000000000000001"}})",
         R"({"Named":{"id":"00000000000000000000000001","note":null}})", true},
        {"struct variant as array", choice, R"({"Named":["00000000000000000000000001","n"]})",
         R"({"Named":{"id":"00000000000000000000000001","note":"n"}})", true},
        {"struct variant missing a field", choice, R"({"Named":{}})",
         "missing field `id` at line 1 column 11", false},
    });
}

TEST(EncodingJson, ReadsFromATree) {
    const auto tree = nlohmann::ordered_json::parse(R"({"rows":3,"name":"b","x":1.5})");
    EXPECT_EQ(from_json_value<Inner>(tree), (Inner{"b", 3}));

    struct Case {
        std::string name;
        nlohmann::ordered_json tree;
        std::string error;
    };
    const Case cases[] = {
        {"missing", nlohmann::ordered_json::parse(R"({"name":"b"})"), "missing field `rows`"},
        {"fraction", nlohmann::ordered_json::parse(R"({"name":"b","rows":2.5})"),
         "invalid type: floating point `2.5`, expected u32"},
        {"negative", nlohmann::ordered_json::parse(R"({"name":"b","rows":-2})"),
         "invalid value: integer `-2`, expected u32"},
        {"short array", nlohmann::ordered_json::parse(R"(["b"])"),
         "invalid length 1, expected struct Inner with 2 elements"},
        {"wrong type", nlohmann::ordered_json::parse(R"({"name":null,"rows":1})"),
         "invalid type: null, expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = from_json_value<Inner>(c.tree);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().message, c.error);
    }
}

TEST(EncodingJson, WritersRefuseInvalidText) {
    const auto text = to_json_text(Inner{"a\xC3", 1});
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().message, "text is not valid UTF-8");
    const auto tree = to_json_value(Inner{"\xFF", 1});
    ASSERT_FALSE(tree.has_value());
    EXPECT_EQ(tree.error().message, "text is not valid UTF-8");
}

TEST(EncodingJson, ParsesTreesUnderTheSameRules) {
    const std::string docs[] = {
        R"({"a":[1,-2,3.5,"x",true,false,null,{}],"b":{"c":[]}})",
        R"([18446744073709551615,-9223372036854775808])",
        R"("\u00e9\ud83d\ude00")",
    };
    for (const std::string& doc : docs) {
        SCOPED_TRACE(doc);
        const auto ours = parse_json_value(doc);
        ASSERT_TRUE(ours.has_value()) << ours.error().message;
        EXPECT_EQ(*ours, nlohmann::ordered_json::parse(doc));
        EXPECT_EQ(ours->dump(), nlohmann::ordered_json::parse(doc).dump());
    }
    EXPECT_EQ(parse_json_value(R"(  0  )"), nlohmann::ordered_json(0u));
    EXPECT_EQ(parse_json_value("[18446744073709551616]")->at(0).get<double>(),
              18446744073709551616.0);
    // Too small for a double reads as zero, as the C library's reader does.
    EXPECT_EQ(parse_json_value("[1e-400,-0.0000e-999,1e-310]")->dump(),
              nlohmann::ordered_json::parse("[1e-400,-0.0000e-999,1e-310]").dump());

    struct Case {
        std::string name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"repeated key", R"({"a":1,"a":2})", "duplicate key `a` at line 1 column 11"},
        {"too deep", std::string(129, '['), "recursion limit exceeded at line 1 column 128"},
        {"number out of range", "1e400", "number out of range at line 1 column 5"},
        {"number out of range after the extremes of 64 bits",
         R"([18446744073709551615,-9223372036854775808,1e400000000000000000000])",
         "number out of range at line 1 column 66"},
        {"trailing", "1 2", "trailing characters at line 1 column 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = parse_json_value(c.text);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().message, c.error);
    }
    EXPECT_TRUE(parse_json_value(std::string(128, '[') + std::string(128, ']')).has_value());
}

}  // namespace
}  // namespace vilo::types::encoding::testing
