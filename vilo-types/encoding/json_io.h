// The JSON sides of record encoding: sinks that write, sources that read.
//
// Every record writes itself to a JsonSink and reads itself from a JsonSource, so one
// declaration serves both the JSON text and the JSON tree. The text source is a strict
// streaming reader: standard JSON only, strings checked as UTF-8, at most 128 nested
// arrays and objects, integers kept exact (a number with a fraction or an exponent is never
// an integer), and every failure ends with the line and column where reading stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-types/encoding/error.h"

namespace vilo::types::encoding {

inline constexpr std::size_t kMaxJsonDepth = 128;

class JsonSink {
  public:
    virtual ~JsonSink() = default;
    // Records the first failure (a value that cannot be written); finish() reports it.
    void fail(std::string message) {
        if (!error_)
            error_ = EncodingError{std::move(message)};
    }
    virtual void null_value() = 0;
    virtual void bool_value(bool value) = 0;
    virtual void u64_value(std::uint64_t value) = 0;
    virtual void i64_value(std::int64_t value) = 0;
    virtual void string_value(std::string_view value) = 0;
    virtual void begin_object() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;

  protected:
    std::optional<EncodingError> error_;
};

// Compact text: no spaces, no line breaks; the same escapes as the tree's own writer.
class TextSink final : public JsonSink {
  public:
    void null_value() override;
    void bool_value(bool value) override;
    void u64_value(std::uint64_t value) override;
    void i64_value(std::int64_t value) override;
    void string_value(std::string_view value) override;
    void begin_object() override;
    void key(std::string_view name) override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;

    Result<std::string> finish() &&;

  private:
    void separate();
    void quoted(std::string_view text);

    std::string out_;
};

class TreeSink final : public JsonSink {
  public:
    void null_value() override;
    void bool_value(bool value) override;
    void u64_value(std::uint64_t value) override;
    void i64_value(std::int64_t value) override;
    void string_value(std::string_view value) override;
    void begin_object() override;
    void key(std::string_view name) override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;

    Result<nlohmann::ordered_json> finish() &&;

  private:
    nlohmann::ordered_json* put(nlohmann::ordered_json value);

    nlohmann::ordered_json root_;
    std::vector<nlohmann::ordered_json*> open_;
    std::string pending_key_;
};

enum class JsonKind { Null, Bool, Number, String, Array, Object };

struct JsonNumber {
    enum class Kind { Unsigned, Negative, Float };
    Kind kind = Kind::Unsigned;
    std::uint64_t magnitude = 0;  // for Unsigned and Negative
    bool out_of_range = false;    // an integer whose magnitude exceeds 64 bits
    std::string literal;          // as written, for messages
};

// A pull reader. Each value is read by one call (read_* or skip_value, or begin_* followed by
// next_* until it answers false); peek tells what comes next.
class JsonSource {
  public:
    virtual ~JsonSource() = default;
    virtual Result<JsonKind> peek() = 0;
    virtual Status read_null() = 0;
    virtual Result<bool> read_bool() = 0;
    virtual Result<JsonNumber> read_number() = 0;
    virtual Result<std::string> read_string() = 0;
    virtual Status begin_object() = 0;
    // The next member's name, or false at the end of the object.
    virtual Result<bool> next_key(std::string& key) = 0;
    virtual Status begin_array() = 0;
    // Whether another element follows, or false at the end of the array.
    virtual Result<bool> next_element() = 0;
    virtual Status skip_value() = 0;
    // The message, with where reading stopped when the source knows it.
    virtual EncodingError error(std::string message) const = 0;

    // "invalid type: <what is there>, expected <expected>"; consumes the value.
    EncodingError invalid_type(std::string_view expected);
};

class TextSource final : public JsonSource {
  public:
    explicit TextSource(std::string_view text) : text_(text) {}

    Result<JsonKind> peek() override;
    Status read_null() override;
    Result<bool> read_bool() override;
    Result<JsonNumber> read_number() override;
    Result<std::string> read_string() override;
    Status begin_object() override;
    Result<bool> next_key(std::string& key) override;
    Status begin_array() override;
    Result<bool> next_element() override;
    Status skip_value() override;
    EncodingError error(std::string message) const override;

    // Only white space may follow the value.
    Status finish();

  private:
    struct Frame {
        bool object;
        bool first;
    };

    void skip_whitespace();
    Status expect_literal(std::string_view word);
    Status parse_string(std::string* out);
    Status enter(bool object);
    std::unexpected<EncodingError> fail(std::string message) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<Frame> frames_;
};

class TreeSource final : public JsonSource {
  public:
    explicit TreeSource(const nlohmann::ordered_json& root) : current_(&root) {}

    Result<JsonKind> peek() override;
    Status read_null() override;
    Result<bool> read_bool() override;
    Result<JsonNumber> read_number() override;
    Result<std::string> read_string() override;
    Status begin_object() override;
    Result<bool> next_key(std::string& key) override;
    Status begin_array() override;
    Result<bool> next_element() override;
    Status skip_value() override;
    EncodingError error(std::string message) const override;

  private:
    struct Frame {
        const nlohmann::ordered_json* node;
        nlohmann::ordered_json::const_iterator next;
    };

    Status expect(JsonKind kind, std::string_view expected);

    const nlohmann::ordered_json* current_;
    std::vector<Frame> frames_;
};

}  // namespace vilo::types::encoding
