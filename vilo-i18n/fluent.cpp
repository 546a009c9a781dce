#include "vilo-i18n/fluent.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_set>

#include <fmt/format.h>

#include "vilo-i18n/catalogue_lines.h"
#include "vilo-i18n/grouping.h"

namespace vilo::i18n::fluent {
namespace {

bool is_blank(char c) {
    return c == ' ';
}

bool is_id_start(char c) {
    return c >= 'a' && c <= 'z';
}

bool is_id_char(char c) {
    return is_id_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_var_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

std::string_view trim_blanks_right(std::string_view text) {
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view skip_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

void append_text(Pattern& pattern, std::string_view text) {
    if (text.empty()) {
        return;
    }
    if (!pattern.empty() && pattern.back().kind == Element::Kind::Text) {
        pattern.back().text += text;
        return;
    }
    pattern.push_back(Element{.kind = Element::Kind::Text, .text = std::string(text)});
}

// Fluent drops the blanks at the end of a value (and of each variant's value).
void trim_pattern(Pattern& pattern) {
    if (pattern.empty() || pattern.back().kind != Element::Kind::Text) {
        return;
    }
    auto& text = pattern.back().text;
    text.resize(trim_blanks_right(text).size());
    if (text.empty()) {
        pattern.pop_back();
    }
}

class Parser {
  public:
    explicit Parser(std::string_view text) {
        for_each_line(text, [this](std::string_view line) { lines_.push_back(line); });
    }

    std::expected<std::vector<Message>, std::vector<ParseError>> run() {
        std::vector<Message> messages;
        for (at_ = 0; at_ < lines_.size(); ++at_) {
            const auto line = lines_[at_];
            if (skip_blanks(line).empty()) {
                continue;
            }
            if (line.front() == '#') {
                check_comment(line);
                continue;
            }
            if (!is_id_start(line.front())) {
                fail("expected a message id in the first column");
                continue;
            }
            if (auto message = parse_message(line)) {
                messages.push_back(std::move(*message));
            }
        }
        if (!errors_.empty()) {
            return std::unexpected(std::move(errors_));
        }
        return messages;
    }

  private:
    void fail(std::string what) { errors_.push_back(ParseError{at_ + 1, std::move(what)}); }

    void check_comment(std::string_view line) {
        const auto hashes = std::min(line.find_first_not_of('#'), line.size());
        if (hashes > 3 || (hashes < line.size() && line[hashes] != ' ')) {
            fail("a comment is \"#\", \"##\" or \"###\" followed by a blank");
        }
    }

    std::optional<Message> parse_message(std::string_view line) {
        std::size_t end = 0;
        while (end < line.size() && is_id_char(line[end])) {
            ++end;
        }
        Message message{.id = std::string(line.substr(0, end))};
        if (line.substr(end, 3) != " = ") {
            fail("a message id is followed by \" = \" and its value");
            return std::nullopt;
        }
        const auto errors_before = errors_.size();
        parse_inline(skip_blanks(line.substr(end + 3)), message.value, true);
        if (errors_.size() != errors_before) {
            return std::nullopt;
        }
        trim_pattern(message.value);
        if (message.value.empty()) {
            fail("message " + message.id + " has no value");
            return std::nullopt;
        }
        return message;
    }

    // Reads text and placeables up to the end of `text`; a selector that opens at its end
    // reads the following lines up to its closing brace, then goes on with the text after it.
    void parse_inline(std::string_view text, Pattern& pattern, bool selectors_allowed) {
        while (!text.empty()) {
            const auto stop = text.find_first_of("{}");
            append_text(pattern, text.substr(0, stop));
            if (stop == std::string_view::npos) {
                return;
            }
            if (text[stop] == '}') {
                fail("an unmatched \"}\" in text");
                return;
            }
            text = skip_blanks(text.substr(stop + 1));
            if (!text.empty() && text.front() == '"') {
                const auto close = text.find_first_of("\"\\", 1);
                if (close == std::string_view::npos || text[close] == '\\') {
                    fail("a string literal is plain text between quotes");
                    return;
                }
                append_text(pattern, text.substr(1, close - 1));
                text = skip_blanks(text.substr(close + 1));
                if (text.empty() || text.front() != '}') {
                    fail("a string literal stands alone in its braces");
                    return;
                }
                text.remove_prefix(1);
                continue;
            }
            if (text.empty() || text.front() != '$') {
                fail("a placeable holds a variable or a string literal");
                return;
            }
            std::size_t name_end = 1;
            while (name_end < text.size() && is_var_char(text[name_end])) {
                ++name_end;
            }
            if (name_end == 1) {
                fail("a variable needs a name");
                return;
            }
            const auto name = text.substr(1, name_end - 1);
            text = skip_blanks(text.substr(name_end));
            if (!text.empty() && text.front() == '}') {
                pattern.push_back(
                    Element{.kind = Element::Kind::Variable, .text = std::string(name)});
                text.remove_prefix(1);
                continue;
            }
            if (text.substr(0, 2) != "->" || !skip_blanks(text.substr(2)).empty()) {
                fail("a selector's \"->\" ends its line");
                return;
            }
            if (!selectors_allowed) {
                fail("a variant holds no selector");
                return;
            }
            auto rest = parse_selector(name, pattern);
            if (!rest) {
                return;
            }
            text = *rest;
        }
    }

    // The variant lines after the current one and the closing line; answers the text after
    // the closing brace.
    std::optional<std::string_view> parse_selector(std::string_view name, Pattern& pattern) {
        Element select{.kind = Element::Kind::Select, .text = std::string(name)};
        std::size_t defaults = 0;
        for (++at_; at_ < lines_.size(); ++at_) {
            const auto line = lines_[at_];
            const auto content = skip_blanks(line);
            if (content.empty() || (content.size() == line.size() && content.front() != '}')) {
                fail("a selector's variant lines are indented");
                return std::nullopt;
            }
            if (content.front() == '}') {
                if (select.variants.empty() || defaults != 1) {
                    fail("a selector has exactly one default variant");
                    return std::nullopt;
                }
                pattern.push_back(std::move(select));
                return content.substr(1);
            }
            auto variant_text = content;
            const bool is_default = !variant_text.empty() && variant_text.front() == '*';
            if (is_default) {
                ++defaults;
                variant_text.remove_prefix(1);
            }
            const auto close = variant_text.find(']');
            if (variant_text.empty() || variant_text.front() != '[' ||
                close == std::string_view::npos) {
                fail("a variant line starts with [key] or *[key]");
                return std::nullopt;
            }
            Variant variant;
            if (!parse_key(variant_text.substr(1, close - 1), variant)) {
                return std::nullopt;
            }
            const auto errors_before = errors_.size();
            parse_inline(trim_blanks_right(skip_blanks(variant_text.substr(close + 1))),
                         variant.value, false);
            if (errors_.size() != errors_before) {
                return std::nullopt;
            }
            if (variant.value.empty()) {
                fail("a variant has a value on its own line");
                return std::nullopt;
            }
            if (is_default) {
                select.default_variant = select.variants.size();
            }
            select.variants.push_back(std::move(variant));
        }
        fail("a selector is closed by \"}\"");
        return std::nullopt;
    }

    bool parse_key(std::string_view key, Variant& variant) {
        key = trim_blanks_right(skip_blanks(key));
        if (!key.empty() && key.front() >= '0' && key.front() <= '9') {
            std::int64_t number = 0;
            const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
            if (ec != std::errc{} || end != key.data() + key.size()) {
                fail("a variant key is a whole number or a name");
                return false;
            }
            variant.key = number;
            return true;
        }
        if (key.empty() || !is_id_start(key.front()) || !std::ranges::all_of(key, is_id_char)) {
            fail("a variant key is a whole number or a name");
            return false;
        }
        variant.key = std::string(key);
        return true;
    }

    std::vector<std::string_view> lines_;
    std::size_t at_ = 0;
    std::vector<ParseError> errors_;
};

const TextArg* find_arg(std::span<const TextArg> args, std::string_view name) {
    for (const auto& arg : args) {
        if (arg.name == name) {
            return &arg;
        }
    }
    return nullptr;
}

const Variant& choose_variant(const Element& select, const TextArg* arg) {
    const auto& variants = select.variants;
    if (arg == nullptr) {
        return variants[select.default_variant];
    }
    if (const auto* number = std::get_if<std::int64_t>(&arg->value)) {
        // An exact-number variant wins over the plural category, whatever their order.
        for (const auto& variant : variants) {
            if (const auto* key = std::get_if<std::int64_t>(&variant.key); key && *key == *number) {
                return variant;
            }
        }
        const std::string_view category = *number == 1 ? "one" : "other";
        for (const auto& variant : variants) {
            if (const auto* key = std::get_if<std::string>(&variant.key); key && *key == category) {
                return variant;
            }
        }
        return variants[select.default_variant];
    }
    const auto& text = std::get<std::string>(arg->value);
    for (const auto& variant : variants) {
        if (const auto* key = std::get_if<std::string>(&variant.key); key && *key == text) {
            return variant;
        }
    }
    return variants[select.default_variant];
}

}  // namespace

std::expected<std::vector<Message>, std::vector<ParseError>> parse_resource(std::string_view text) {
    return Parser(text).run();
}

std::string describe(std::span<const ParseError> errors) {
    std::string out = "[";
    for (const auto& error : errors) {
        if (out.size() > 1) {
            out += ", ";
        }
        out += fmt::format("line {}: {}", error.line, error.what);
    }
    return out + "]";
}

std::expected<void, std::vector<std::string>> Bundle::add_resource(std::vector<Message> messages) {
    std::vector<std::string> duplicates;
    std::unordered_set<std::string_view> seen;
    for (const auto& message : messages) {
        if (messages_.contains(message.id) || !seen.insert(message.id).second) {
            duplicates.push_back(message.id);
        }
    }
    if (!duplicates.empty()) {
        return std::unexpected(std::move(duplicates));
    }
    for (auto& message : messages) {
        messages_.emplace(std::move(message.id), std::move(message.value));
    }
    return {};
}

const Pattern* Bundle::find(std::string_view id) const {
    const auto found = messages_.find(id);
    return found == messages_.end() ? nullptr : &found->second;
}

void format_pattern(const Pattern& pattern, std::span<const TextArg> args, std::string& out) {
    for (const auto& element : pattern) {
        switch (element.kind) {
            case Element::Kind::Text:
                out += element.text;
                break;
            case Element::Kind::Variable:
                if (const auto* arg = find_arg(args, element.text); arg == nullptr) {
                    out += "{$";
                    out += element.text;
                    out += '}';
                } else if (const auto* number = std::get_if<std::int64_t>(&arg->value)) {
                    append_grouped(out, *number, ",");
                } else {
                    out += std::get<std::string>(arg->value);
                }
                break;
            case Element::Kind::Select:
                format_pattern(choose_variant(element, find_arg(args, element.text)).value, args,
                               out);
                break;
        }
    }
}

}  // namespace vilo::i18n::fluent
