// JSON sinks and sources behind the record encodings, and the strict tree parser.
//
// The text reader is written here rather than taken from the JSON library because the records
// need what a general parser does not give: repeated keys seen (the tree would keep only one),
// exact integers (a big integer must not quietly become a floating-point number), a depth
// limit that no input can get around, and the position of every failure.
#include "vilo-types/encoding/json_io.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include "vilo-types/encoding/compact.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::types::encoding {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

template <class Int>
std::string decimal(Int value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The length of the valid UTF-8 sequence starting at p, or 0.
std::size_t utf8_sequence(const unsigned char* p, const unsigned char* end) {
    const std::size_t avail = static_cast<std::size_t>(end - p);
    for (std::size_t len = 2; len <= 4 && len <= avail; ++len) {
        std::string_view candidate(reinterpret_cast<const char*>(p), len);
        if (is_valid_utf8(candidate)) {
            return len;
        }
    }
    return 0;
}

}  // namespace

// ---- JsonSource --------------------------------------------------------------------------

EncodingError JsonSource::invalid_type(std::string_view expected) {
    auto kind = peek();
    if (!kind) {
        return kind.error();
    }
    std::string what;
    switch (*kind) {
        case JsonKind::Null:
            if (auto st = read_null(); !st)
                return st.error();
            what = "null";
            break;
        case JsonKind::Bool: {
            auto b = read_bool();
            if (!b)
                return b.error();
            what = *b ? "boolean `true`" : "boolean `false`";
            break;
        }
        case JsonKind::Number: {
            auto n = read_number();
            if (!n)
                return n.error();
            what = (n->kind == JsonNumber::Kind::Float ? "floating point `" : "integer `") +
                   n->literal + "`";
            break;
        }
        case JsonKind::String: {
            auto s = read_string();
            if (!s)
                return s.error();
            what = "string \"" + *s + "\"";
            break;
        }
        case JsonKind::Array:
            if (auto st = skip_value(); !st)
                return st.error();
            what = "sequence";
            break;
        case JsonKind::Object:
            if (auto st = skip_value(); !st)
                return st.error();
            what = "map";
            break;
    }
    return error("invalid type: " + what + ", expected " + std::string(expected));
}

// ---- TextSource --------------------------------------------------------------------------

std::unexpected<EncodingError> TextSource::fail(std::string message) const {
    return std::unexpected(error(std::move(message)));
}

EncodingError TextSource::error(std::string message) const {
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    return EncodingError{std::move(message) + " at line " + decimal(line) + " column " +
                         decimal(pos_ - line_start)};
}

void TextSource::skip_whitespace() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++pos_;
    }
}

Result<JsonKind> TextSource::peek() {
    skip_whitespace();
    if (pos_ >= text_.size()) {
        return fail("EOF while parsing a value");
    }
    switch (text_[pos_]) {
        case 'n':
            return JsonKind::Null;
        case 't':
        case 'f':
            return JsonKind::Bool;
        case '"':
            return JsonKind::String;
        case '[':
            return JsonKind::Array;
        case '{':
            return JsonKind::Object;
        default:
            if (text_[pos_] == '-' || is_digit(text_[pos_])) {
                return JsonKind::Number;
            }
            return fail("expected value");
    }
}

Status TextSource::expect_literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        // Stop at the first character that differs, as a reader going forward would.
        while (pos_ < text_.size() && !word.empty() && text_[pos_] == word.front()) {
            ++pos_;
            word.remove_prefix(1);
        }
        return fail(pos_ >= text_.size() ? "EOF while parsing a value" : "expected ident");
    }
    pos_ += word.size();
    return {};
}

Status TextSource::read_null() {
    skip_whitespace();
    return expect_literal("null");
}

Result<bool> TextSource::read_bool() {
    skip_whitespace();
    if (pos_ < text_.size() && text_[pos_] == 't') {
        VILO_TRY(expect_literal("true"));
        return true;
    }
    if (pos_ < text_.size() && text_[pos_] == 'f') {
        VILO_TRY(expect_literal("false"));
        return false;
    }
    return fail(pos_ >= text_.size() ? "EOF while parsing a value" : "expected value");
}

Result<JsonNumber> TextSource::read_number() {
    skip_whitespace();
    const std::size_t start = pos_;
    JsonNumber number;
    bool negative = false;
    if (pos_ < text_.size() && text_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    if (pos_ >= text_.size()) {
        return fail("EOF while parsing a value");
    }
    if (!is_digit(text_[pos_])) {
        return fail("invalid number");
    }
    if (text_[pos_] == '0') {
        ++pos_;
        if (pos_ < text_.size() && is_digit(text_[pos_])) {
            return fail("invalid number");
        }
    } else {
        while (pos_ < text_.size() && is_digit(text_[pos_])) {
            const auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
            if (number.magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
                number.out_of_range = true;
            } else {
                number.magnitude = number.magnitude * 10 + digit;
            }
            ++pos_;
        }
    }
    bool is_float = false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        if (pos_ >= text_.size() || !is_digit(text_[pos_])) {
            return fail(pos_ >= text_.size() ? "EOF while parsing a value" : "invalid number");
        }
        while (pos_ < text_.size() && is_digit(text_[pos_]))
            ++pos_;
        is_float = true;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        if (pos_ >= text_.size() || !is_digit(text_[pos_])) {
            return fail(pos_ >= text_.size() ? "EOF while parsing a value" : "invalid number");
        }
        while (pos_ < text_.size() && is_digit(text_[pos_]))
            ++pos_;
        is_float = true;
    }
    number.literal = std::string(text_.substr(start, pos_ - start));
    if (is_float) {
        number.kind = JsonNumber::Kind::Float;
        number.out_of_range = false;
        number.magnitude = 0;
    } else if (negative && (number.magnitude != 0 || number.out_of_range)) {
        number.kind = JsonNumber::Kind::Negative;
    } else {
        number.kind = JsonNumber::Kind::Unsigned;
    }
    return number;
}

Status TextSource::parse_string(std::string* out) {
    ++pos_;  // the opening quote
    const auto* base = reinterpret_cast<const unsigned char*>(text_.data());
    const auto* end = base + text_.size();
    for (;;) {
        const std::size_t run_start = pos_;
        while (pos_ < text_.size()) {
            const unsigned char c = base[pos_];
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++pos_;
        }
        if (out != nullptr)
            out->append(text_.data() + run_start, pos_ - run_start);
        if (pos_ >= text_.size()) {
            return fail("EOF while parsing a string");
        }
        const unsigned char c = base[pos_];
        if (c == '"') {
            ++pos_;
            return {};
        }
        if (c < 0x20) {
            return fail("control character (\\u0000-\\u001F) found while parsing a string");
        }
        if (c >= 0x80) {
            const std::size_t len = utf8_sequence(base + pos_, end);
            if (len == 0) {
                return fail("invalid unicode code point");
            }
            if (out != nullptr)
                out->append(text_.data() + pos_, len);
            pos_ += len;
            continue;
        }
        // A backslash escape.
        ++pos_;
        if (pos_ >= text_.size()) {
            return fail("EOF while parsing a string");
        }
        const char e = text_[pos_++];
        char simple = 0;
        switch (e) {
            case '"':
                simple = '"';
                break;
            case '\\':
                simple = '\\';
                break;
            case '/':
                simple = '/';
                break;
            case 'b':
                simple = '\b';
                break;
            case 'f':
                simple = '\f';
                break;
            case 'n':
                simple = '\n';
                break;
            case 'r':
                simple = '\r';
                break;
            case 't':
                simple = '\t';
                break;
            case 'u':
                break;
            default:
                return fail("invalid escape");
        }
        if (e != 'u') {
            if (out != nullptr)
                *out += simple;
            continue;
        }
        auto hex4 = [&]() -> Result<std::uint32_t> {
            if (text_.size() - pos_ < 4) {
                pos_ = text_.size();
                return fail("EOF while parsing a string");
            }
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i) {
                const char h = text_[pos_];
                std::uint32_t d;
                if (h >= '0' && h <= '9')
                    d = static_cast<std::uint32_t>(h - '0');
                else if (h >= 'a' && h <= 'f')
                    d = static_cast<std::uint32_t>(h - 'a' + 10);
                else if (h >= 'A' && h <= 'F')
                    d = static_cast<std::uint32_t>(h - 'A' + 10);
                else
                    return fail("invalid escape");
                v = v * 16 + d;
                ++pos_;
            }
            return v;
        };
        auto unit = VILO_TRY(hex4());
        std::uint32_t cp = unit;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return fail("lone trailing surrogate in hex escape");
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u") {
                return fail("lone leading surrogate in hex escape");
            }
            pos_ += 2;
            auto low = VILO_TRY(hex4());
            if (low < 0xDC00 || low > 0xDFFF) {
                return fail("lone leading surrogate in hex escape");
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out != nullptr)
            append_utf8(*out, cp);
    }
}

Result<std::string> TextSource::read_string() {
    skip_whitespace();
    if (pos_ >= text_.size()) {
        return fail("EOF while parsing a value");
    }
    if (text_[pos_] != '"') {
        return fail("expected a string");
    }
    std::string out;
    VILO_TRY(parse_string(&out));
    return out;
}

Status TextSource::enter(bool object) {
    if (frames_.size() >= kMaxJsonDepth) {
        return fail("recursion limit exceeded");
    }
    frames_.push_back(Frame{object, true});
    ++pos_;
    return {};
}

Status TextSource::begin_object() {
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != '{') {
        return fail(pos_ >= text_.size() ? "EOF while parsing a value" : "expected an object");
    }
    return enter(true);
}

Status TextSource::begin_array() {
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != '[') {
        return fail(pos_ >= text_.size() ? "EOF while parsing a value" : "expected an array");
    }
    return enter(false);
}

Result<bool> TextSource::next_key(std::string& key) {
    Frame& frame = frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size()) {
        return fail("EOF while parsing an object");
    }
    if (frame.first) {
        frame.first = false;
        if (text_[pos_] == '}') {
            ++pos_;
            frames_.pop_back();
            return false;
        }
    } else if (text_[pos_] == '}') {
        ++pos_;
        frames_.pop_back();
        return false;
    } else if (text_[pos_] == ',') {
        ++pos_;
        skip_whitespace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            return fail("trailing comma");
        }
    } else {
        return fail("expected `,` or `}`");
    }
    if (pos_ >= text_.size()) {
        return fail("EOF while parsing an object");
    }
    if (text_[pos_] != '"') {
        return fail("key must be a string");
    }
    key.clear();
    VILO_TRY(parse_string(&key));
    skip_whitespace();
    if (pos_ >= text_.size()) {
        return fail("EOF while parsing an object");
    }
    if (text_[pos_] != ':') {
        return fail("expected `:`");
    }
    ++pos_;
    return true;
}

Result<bool> TextSource::next_element() {
    Frame& frame = frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size()) {
        return fail("EOF while parsing a list");
    }
    if (frame.first) {
        frame.first = false;
        if (text_[pos_] == ']') {
            ++pos_;
            frames_.pop_back();
            return false;
        }
        return true;
    }
    if (text_[pos_] == ']') {
        ++pos_;
        frames_.pop_back();
        return false;
    }
    if (text_[pos_] != ',') {
        return fail("expected `,` or `]`");
    }
    ++pos_;
    skip_whitespace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
        return fail("trailing comma");
    }
    return true;
}

Status TextSource::skip_value() {
    const std::size_t base = frames_.size();
    std::string scratch;
    for (;;) {
        auto kind = VILO_TRY(peek());
        Status st;
        switch (kind) {
            case JsonKind::Object:
                st = begin_object();
                break;
            case JsonKind::Array:
                st = begin_array();
                break;
            case JsonKind::Null:
                st = read_null();
                break;
            case JsonKind::Bool: {
                auto b = read_bool();
                if (!b)
                    st = std::unexpected(b.error());
                break;
            }
            case JsonKind::Number: {
                auto n = read_number();
                if (!n)
                    st = std::unexpected(n.error());
                break;
            }
            case JsonKind::String:
                st = parse_string(nullptr);
                break;
        }
        if (!st)
            return st;
        for (;;) {
            if (frames_.size() == base)
                return {};
            auto more = VILO_TRY(frames_.back().object ? next_key(scratch) : next_element());
            if (more)
                break;
        }
    }
}

Status TextSource::finish() {
    skip_whitespace();
    if (pos_ != text_.size()) {
        return fail("trailing characters");
    }
    return {};
}

// ---- TreeSource --------------------------------------------------------------------------

EncodingError TreeSource::error(std::string message) const {
    return EncodingError{std::move(message)};
}

Result<JsonKind> TreeSource::peek() {
    switch (current_->type()) {
        case nlohmann::json::value_t::null:
            return JsonKind::Null;
        case nlohmann::json::value_t::boolean:
            return JsonKind::Bool;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return JsonKind::Number;
        case nlohmann::json::value_t::string:
            return JsonKind::String;
        case nlohmann::json::value_t::array:
            return JsonKind::Array;
        case nlohmann::json::value_t::object:
            return JsonKind::Object;
        default:
            return std::unexpected(error("unsupported JSON value"));
    }
}

Status TreeSource::expect(JsonKind kind, std::string_view expected) {
    auto actual = VILO_TRY(peek());
    if (actual != kind)
        return std::unexpected(invalid_type(expected));
    return {};
}

Status TreeSource::read_null() {
    return expect(JsonKind::Null, "null");
}

Result<bool> TreeSource::read_bool() {
    VILO_TRY(expect(JsonKind::Bool, "a boolean"));
    return current_->get<bool>();
}

Result<JsonNumber> TreeSource::read_number() {
    VILO_TRY(expect(JsonKind::Number, "a number"));
    JsonNumber number;
    if (current_->is_number_unsigned()) {
        number.magnitude = current_->get<std::uint64_t>();
        number.literal = decimal(number.magnitude);
    } else if (current_->is_number_integer()) {
        const auto v = current_->get<std::int64_t>();
        if (v < 0) {
            number.kind = JsonNumber::Kind::Negative;
            number.magnitude = static_cast<std::uint64_t>(-(v + 1)) + 1;
        } else {
            number.magnitude = static_cast<std::uint64_t>(v);
        }
        number.literal = decimal(v);
    } else {
        number.kind = JsonNumber::Kind::Float;
        number.literal = current_->dump();
    }
    return number;
}

Result<std::string> TreeSource::read_string() {
    VILO_TRY(expect(JsonKind::String, "a string"));
    return current_->get<std::string>();
}

Status TreeSource::begin_object() {
    VILO_TRY(expect(JsonKind::Object, "a map"));
    frames_.push_back(Frame{current_, current_->cbegin()});
    return {};
}

Status TreeSource::begin_array() {
    VILO_TRY(expect(JsonKind::Array, "a sequence"));
    frames_.push_back(Frame{current_, current_->cbegin()});
    return {};
}

Result<bool> TreeSource::next_key(std::string& key) {
    Frame& frame = frames_.back();
    if (frame.next == frame.node->cend()) {
        frames_.pop_back();
        return false;
    }
    key = frame.next.key();
    current_ = &frame.next.value();
    ++frame.next;
    return true;
}

Result<bool> TreeSource::next_element() {
    Frame& frame = frames_.back();
    if (frame.next == frame.node->cend()) {
        frames_.pop_back();
        return false;
    }
    current_ = &*frame.next;
    ++frame.next;
    return true;
}

Status TreeSource::skip_value() {
    return {};
}

// ---- TextSink ----------------------------------------------------------------------------

void TextSink::separate() {
    if (!out_.empty()) {
        const char last = out_.back();
        if (last != '[' && last != '{' && last != ':') {
            out_ += ',';
        }
    }
}

void TextSink::quoted(std::string_view text) {
    if (!is_valid_utf8(text)) {
        fail("text is not valid UTF-8");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out_ += "\\u00";
                    out_ += kHex[c >> 4];
                    out_ += kHex[c & 0xF];
                } else {
                    out_ += ch;
                }
        }
    }
    out_ += '"';
}

void TextSink::null_value() {
    separate();
    out_ += "null";
}
void TextSink::bool_value(bool value) {
    separate();
    out_ += value ? "true" : "false";
}
void TextSink::u64_value(std::uint64_t value) {
    separate();
    out_ += decimal(value);
}
void TextSink::i64_value(std::int64_t value) {
    separate();
    out_ += decimal(value);
}
void TextSink::string_value(std::string_view value) {
    separate();
    quoted(value);
}
void TextSink::begin_object() {
    separate();
    out_ += '{';
}
void TextSink::key(std::string_view name) {
    separate();
    quoted(name);
    out_ += ':';
}
void TextSink::end_object() {
    out_ += '}';
}
void TextSink::begin_array() {
    separate();
    out_ += '[';
}
void TextSink::end_array() {
    out_ += ']';
}

Result<std::string> TextSink::finish() && {
    if (error_)
        return std::unexpected(std::move(*error_));
    return std::move(out_);
}

// ---- TreeSink ----------------------------------------------------------------------------

nlohmann::ordered_json* TreeSink::put(nlohmann::ordered_json value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    nlohmann::ordered_json* parent = open_.back();
    if (parent->is_array()) {
        parent->push_back(std::move(value));
        return &parent->back();
    }
    nlohmann::ordered_json& slot = (*parent)[pending_key_];
    slot = std::move(value);
    return &slot;
}

void TreeSink::null_value() {
    put(nullptr);
}
void TreeSink::bool_value(bool value) {
    put(value);
}
void TreeSink::u64_value(std::uint64_t value) {
    put(value);
}
void TreeSink::i64_value(std::int64_t value) {
    put(value);
}

void TreeSink::string_value(std::string_view value) {
    if (!is_valid_utf8(value)) {
        fail("text is not valid UTF-8");
    }
    put(std::string(value));
}

void TreeSink::begin_object() {
    open_.push_back(put(nlohmann::ordered_json::object()));
}
void TreeSink::key(std::string_view name) {
    pending_key_.assign(name);
}
void TreeSink::end_object() {
    open_.pop_back();
}
void TreeSink::begin_array() {
    open_.push_back(put(nlohmann::ordered_json::array()));
}
void TreeSink::end_array() {
    open_.pop_back();
}

Result<nlohmann::ordered_json> TreeSink::finish() && {
    if (error_)
        return std::unexpected(std::move(*error_));
    return std::move(root_);
}

// ---- The strict tree parser --------------------------------------------------------------

namespace {

// A JSON number literal as a double, independent of the locale. A magnitude too small for a
// double reads as zero (as the C library does); one too large is refused.
std::optional<double> double_from_literal(std::string_view literal) {
    double d = 0;
    const char* first = literal.data();
    const char* last = first + literal.size();
    auto [ptr, ec] = std::from_chars(first, last, d);
    if (ec == std::errc() && ptr == last) {
        return d;
    }
    if (ec != std::errc::result_out_of_range) {
        return std::nullopt;
    }
    // Out of range: an underflow when the value's decimal order is negative.
    std::size_t i = 0;
    const bool negative = i < literal.size() && literal[i] == '-';
    if (negative)
        ++i;
    long long order = 0;
    bool found = false;
    for (; i < literal.size() && is_digit(literal[i]); ++i) {
        if (!found && literal[i] != '0') {
            found = true;
            order = 0;
        }
        if (found)
            ++order;
    }
    if (i < literal.size() && literal[i] == '.') {
        ++i;
        long long zeros = 0;
        for (; i < literal.size() && is_digit(literal[i]); ++i) {
            if (!found) {
                if (literal[i] == '0') {
                    ++zeros;
                } else {
                    found = true;
                    order = -zeros;
                }
            }
        }
    }
    long long exponent = 0;
    if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) {
            exp_negative = literal[i] == '-';
            ++i;
        }
        for (; i < literal.size() && is_digit(literal[i]); ++i) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (literal[i] - '0');
        }
        if (exp_negative)
            exponent = -exponent;
    }
    if (found && order + exponent <= 0) {
        return negative ? -0.0 : 0.0;
    }
    return std::nullopt;
}

Result<nlohmann::ordered_json> parse_tree_value(TextSource& src) {
    auto kind = VILO_TRY(src.peek());
    switch (kind) {
        case JsonKind::Null: {
            VILO_TRY(src.read_null());
            return nlohmann::ordered_json(nullptr);
        }
        case JsonKind::Bool: {
            auto b = VILO_TRY(src.read_bool());
            return nlohmann::ordered_json(b);
        }
        case JsonKind::String: {
            auto s = VILO_TRY(src.read_string());
            return nlohmann::ordered_json(std::move(s));
        }
        case JsonKind::Number: {
            auto n = VILO_TRY(src.read_number());
            if (n.kind == JsonNumber::Kind::Unsigned && !n.out_of_range) {
                return nlohmann::ordered_json(n.magnitude);
            }
            if (n.kind == JsonNumber::Kind::Negative && !n.out_of_range &&
                n.magnitude <=
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
                return nlohmann::ordered_json(static_cast<std::int64_t>(0 - n.magnitude));
            }
            // A fraction, an exponent or an integer beyond 64 bits: kept as a floating-point
            // number, as a general JSON tree does.
            auto d = double_from_literal(n.literal);
            if (!d) {
                return std::unexpected(src.error("number out of range"));
            }
            return nlohmann::ordered_json(*d);
        }
        case JsonKind::Array: {
            VILO_TRY(src.begin_array());
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            for (;;) {
                auto more = VILO_TRY(src.next_element());
                if (!more)
                    break;
                auto element = parse_tree_value(src);
                if (!element)
                    return element;
                array.push_back(std::move(*element));
            }
            return array;
        }
        case JsonKind::Object: {
            VILO_TRY(src.begin_object());
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            std::string key;
            for (;;) {
                auto more = VILO_TRY(src.next_key(key));
                if (!more)
                    break;
                if (object.contains(key)) {
                    return std::unexpected(src.error("duplicate key `" + key + "`"));
                }
                auto member = parse_tree_value(src);
                if (!member)
                    return member;
                object.emplace(key, std::move(*member));
            }
            return object;
        }
    }
    return std::unexpected(src.error("expected value"));
}

}  // namespace

Result<nlohmann::ordered_json> parse_json_value(std::string_view text) {
    TextSource src(text);
    auto tree = parse_tree_value(src);
    if (!tree)
        return tree;
    VILO_TRY(src.finish());
    return tree;
}

}  // namespace vilo::types::encoding
