// Tables of JSON texts that a record must read, or must refuse, checked through both JSON
// readers: the streaming text reader and the reader of a parsed tree.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "vilo-types/encoding/record.h"

namespace vilo::core::records::testing {

struct Refusal {
    std::string name;
    std::string text;
    std::string error;  // a part of the reader's message
};

// Each text is refused by the streaming reader with a message holding `error` and its
// position; when the text is well-formed JSON, reading it through a tree refuses it too.
template <class T>
void expect_refused(std::initializer_list<Refusal> cases) {
    namespace enc = types::encoding;
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = enc::from_json_text<T>(c.text);
        ASSERT_FALSE(got.has_value());
        EXPECT_THAT(got.error().message, ::testing::HasSubstr(c.error));
        EXPECT_THAT(got.error().message, ::testing::HasSubstr(" at line "));
        if (const auto tree = enc::parse_json_value(c.text)) {
            const auto from_tree = enc::from_json_value<T>(*tree);
            ASSERT_FALSE(from_tree.has_value());
            EXPECT_THAT(from_tree.error().message, ::testing::HasSubstr(c.error));
        }
    }
}

// Every text reads, through the text reader and through a tree, as `expected`.
template <class T>
void expect_reads(std::initializer_list<std::string> texts, const T& expected) {
    namespace enc = types::encoding;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto got = enc::from_json_text<T>(text);
        ASSERT_TRUE(got.has_value()) << got.error().message;
        EXPECT_EQ(*got, expected);
        const auto tree = enc::parse_json_value(text);
        ASSERT_TRUE(tree.has_value()) << tree.error().message;
        const auto from_tree = enc::from_json_value<T>(*tree);
        ASSERT_TRUE(from_tree.has_value()) << from_tree.error().message;
        EXPECT_EQ(*from_tree, expected);
    }
}

}  // namespace vilo::core::records::testing
