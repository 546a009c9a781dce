// The Fluent subset: what the parser accepts and refuses, and how values are formatted.
#include <gtest/gtest.h>

#include "vilo-i18n/fluent.h"
#include "vilo-i18n/pseudo.h"

namespace vilo::i18n::fluent {
namespace {

std::string format(std::string_view resource, std::string_view id, std::vector<TextArg> args = {}) {
    auto messages = parse_resource(resource);
    EXPECT_TRUE(messages.has_value()) << describe(messages.error());
    if (!messages) {
        return {};
    }
    Bundle bundle;
    EXPECT_TRUE(bundle.add_resource(std::move(*messages)).has_value());
    const auto* pattern = bundle.find(id);
    EXPECT_NE(pattern, nullptr);
    std::string out;
    if (pattern != nullptr) {
        format_pattern(*pattern, args, out);
    }
    return out;
}

TEST(Fluent, FormatsTheSubsetWithFluentsMeaning) {
    struct Case {
        std::string_view resource;
        std::vector<TextArg> args;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {"m = Plain text   \n", {}, "Plain text"},
        {"m = Hello { $name }!\n", {{"name", "Ann"}}, "Hello Ann!"},
        {"m = Hello {$name}\n", {{"name", "Ann"}}, "Hello Ann"},
        {"m = {\"{\"}SEQ:n{\"}\"} and { $n }\r\n", {{"n", 7}}, "{SEQ:n} and 7"},
        {"m = { $n } of { $n }\n", {{"n", 1000000}}, "1,000,000 of 1,000,000"},
        {"m = { $n }\n", {{"n", INT64_MIN}}, "-9,223,372,036,854,775,808"},
        {"m = { $count ->\n    [one] one thing\n   *[other] { $count } things   \n}\n",
         {{"count", 1}},
         "one thing"},
        {"m = { $count ->\n    [one] one thing\n   *[other] { $count } things   \n}\n",
         {{"count", 21}},
         "21 things"},
        // The exact number wins over the category, wherever it stands.
        {"m = { $n ->\n    [one] one\n    [1] exactly one\n   *[other] many\n}\n",
         {{"n", 1}},
         "exactly one"},
        {"m = Backed up to { $n ->\n    [one] { $n } place\n   *[other] { $n } places\n}\n",
         {{"n", 2}},
         "Backed up to 2 places"},
        // Text after a closing brace continues the value and may open a second selector.
        {"m = { $a ->\n *[other] A\n    } and { $b ->\n        [one] one B\n       *[other] B\n    "
         "}.\n",
         {{"b", 1}},
         "A and one B."},
        {"# comment\n## Section\n\nm = x\n", {}, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        EXPECT_EQ(format(c.resource, "m", c.args), c.expected);
    }
}

TEST(Fluent, RefusesEverythingOutsideTheSubset) {
    const std::vector<std::string_view> refused = {
        "m=x\n",                                                  // no blanks around "="
        "m =\n",                                                  // no value
        "m = \n",                                                 // blank value
        "Msg = x\n",                                              // capital id
        "-term = x\n",                                            // term
        "m = x\n    .attr = y\n",                                 // attribute
        "m = x\n    continued\n",                                 // multi-line text
        "m = { other-message }\n",                                // message reference
        "m = { NUMBER($n) }\n",                                   // function
        "m = { 5 }\n",                                            // number literal
        "m = a } b\n",                                            // unmatched brace
        "m = { $n\n",                                             // unclosed placeable
        "m = { \"a\\\"b\" }\n",                                   // escapes
        "m = { $n ->\n    [one] x\n    [other] y\n}\n",           // no default
        "m = { $n ->\n   *[one] x\n   *[other] y\n}\n",           // two defaults
        "m = { $n ->\n    [one] x\n   *[other] y\n",              // never closed
        "m = { $n ->\n[one] x\n   *[other] y\n}\n",               // variant in column 0
        "m = { $n ->\n    [one]\n   *[other] y\n}\n",             // empty variant
        "m = { $n ->\n    [one] { $n ->\n   *[other] y\n}\n}\n",  // nested selector
        "m = { $n -> }\n",                                        // selector on one line
        "#comment\n",                                             // comment without a blank
    };
    for (const auto resource : refused) {
        EXPECT_FALSE(parse_resource(resource).has_value()) << resource;
    }
}

TEST(Fluent, BundleRefusesAnIdDefinedTwice) {
    Bundle bundle;
    ASSERT_TRUE(bundle.add_resource(*parse_resource("a = 1\nb = 2\n")).has_value());
    const auto again = bundle.add_resource(*parse_resource("c = 3\nb = 4\nc = 5\n"));
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(bundle.find("c"), nullptr);
}

TEST(Pseudo, ConvertsValuesAndVariantsOnly) {
    EXPECT_EQ(pseudo_localize("Save"), "[\u0160\u00E1v\u00E9]");
    EXPECT_EQ(pseudo_localize("Search { $what }\u2026"),
              "[\u0160\u00E9\u00E1r\u00E7h { $what }\u2026]");
    // Every brace counts, also inside a quoted literal: the text between {"{"} and {"}"} stays
    // plain ("{DEV}"), and after an unpaired {"}"} the depth is below zero for the rest.
    EXPECT_EQ(pseudo_localize(R"(a{"{"}a{"}"}a{"}"}a)"), "[\u00E1{\"{\"}a{\"}\"}\u00E1{\"}\"}a]");
    const std::string_view resource =
        "# Comment stays\n"
        "m = Save\n"
        "s = Sent to { $count ->\n"
        "        [one] one customer\n"
        "       *[other] { $count } customers\n"
        "    } in all\r\n"
        "  not [a variant] line";
    EXPECT_EQ(pseudo_localize_resource(resource),
              "# Comment stays\n"
              "m = [\u0160\u00E1v\u00E9]\n"
              "s = Sent to { $count ->\n"
              "        [one] [\u00F6\u00F1\u00E9 \u00E7\u00FC\u0161t\u00F6m\u00E9r]\n"
              "       *[other] [{ $count } \u00E7\u00FC\u0161t\u00F6m\u00E9r\u0161]\n"
              "    } in all\n"
              "  not [a variant] line");
}

}  // namespace
}  // namespace vilo::i18n::fluent
