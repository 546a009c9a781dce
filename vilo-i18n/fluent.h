// The strict subset of Fluent that the message catalogue is written in, with Fluent's meaning.
//
// A message is one line `id = value`; a value holds text, variables `{ $name }`, string
// literals `{"{"}` and selectors on a variable whose variants stand one per line:
//
//     cat-att-expiring = { $days ->
//             [0] Catalogue { $number } ends today.
//            *[other] Catalogue { $number } ends in { $days } days.
//         } It was sent to { $count } customers.
//
// Comments start with "#". Anything else Fluent knows (terms, attributes, references,
// functions, number literals, multi-line text) is refused as a parse error, so the catalogue
// can never silently mean something this engine does not do.
//
// Formatting follows Fluent with isolation marks off: the trailing blanks of a value are
// dropped, integers are written exactly and grouped by three with ",", a missing variable is
// written `{$name}`, a selector without its variable takes its default variant, and English
// plurals pick `one` for exactly 1 after any exact-number variant.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vilo::i18n {

// A named argument of a lookup: an integer (which selects plural variants) or a text.
struct TextArg {
    template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>)
        TextArg(std::string arg_name, Number number)
        : name(std::move(arg_name)), value(static_cast<std::int64_t>(number)) {}
    TextArg(std::string arg_name, std::string text)
        : name(std::move(arg_name)), value(std::move(text)) {}
    TextArg(std::string arg_name, std::string_view text)
        : TextArg(std::move(arg_name), std::string(text)) {}
    TextArg(std::string arg_name, const char* text)
        : TextArg(std::move(arg_name), std::string(text)) {}

    std::string name;
    std::variant<std::int64_t, std::string> value;
};

namespace fluent {

struct Element;

// One variant of a selector: `[one] text`, `[0] text` or the default `*[other] text`.
struct Variant {
    std::variant<std::int64_t, std::string> key;
    std::vector<Element> value;
};

struct Element {
    enum class Kind : std::uint8_t { Text, Variable, Select };
    Kind kind = Kind::Text;
    std::string text;  // the text, or the variable's name for Variable and Select
    std::vector<Variant> variants;
    std::size_t default_variant = 0;
};

using Pattern = std::vector<Element>;

struct Message {
    std::string id;
    Pattern value;
};

struct ParseError {
    std::size_t line;  // from 1
    std::string what;
};

// The messages of one resource in their order, or every line it could not read.
std::expected<std::vector<Message>, std::vector<ParseError>> parse_resource(std::string_view text);

std::string describe(std::span<const ParseError> errors);

struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// The messages of one language, added resource by resource; an id is defined once.
class Bundle {
  public:
    // The ids already defined, when there are any (nothing of the resource is then added).
    std::expected<void, std::vector<std::string>> add_resource(std::vector<Message> messages);

    const Pattern* find(std::string_view id) const;

  private:
    std::unordered_map<std::string, Pattern, IdHash, std::equal_to<>> messages_;
};

// Appends the formatted pattern to `out`. Errors (a missing variable) are not reported: the
// text is still written, with the variable as `{$name}`.
void format_pattern(const Pattern& pattern, std::span<const TextArg> args, std::string& out);

}  // namespace fluent
}  // namespace vilo::i18n
