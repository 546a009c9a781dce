// The text a declared enum is stored under in a table column: its name in snake_case.
//
// Many columns keep an enum as the lower-case, underscore-separated form of its declared
// name ("GenericCsv" -> "generic_csv", "To10" -> "to10"). Deriving that text from the enum's
// declaration means a new variant gets its column text without a hand-kept switch that can
// miss it or spell it differently. The texts are built while compiling; a value outside the
// enum is a broken invariant and stops the program.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "vilo-types/encoding/record.h"
#include "vilo-types/fatal.h"

namespace vilo::core::records {

namespace enum_column_detail {

constexpr bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

// The length of `name` in snake_case: one underscore before each capital but the first.
constexpr std::size_t snake_length(std::string_view name) {
    std::size_t length = name.size();
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (is_upper(name[i])) {
            ++length;
        }
    }
    return length;
}

template <types::encoding::NamedEnum E>
struct SnakeNames {
    static constexpr auto names = vilo_enum_names(E{});

    // starts[i] is where name i begins in `text`; starts[size] is the end of the last.
    static constexpr auto starts = [] {
        std::array<std::size_t, names.size() + 1> out{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            out[i + 1] = out[i] + snake_length(names[i]);
        }
        return out;
    }();

    static constexpr auto text = [] {
        std::array<char, starts[names.size()]> out{};
        std::size_t at = 0;
        for (std::string_view name : names) {
            for (std::size_t i = 0; i < name.size(); ++i) {
                const char c = name[i];
                if (is_upper(c)) {
                    if (i > 0) {
                        out[at++] = '_';
                    }
                    out[at++] = static_cast<char>(c - 'A' + 'a');
                } else {
                    out[at++] = c;
                }
            }
        }
        return out;
    }();
};

}  // namespace enum_column_detail

// The snake_case form of the declared name of `value`; `out_of_range` is the fixed text the
// program stops with for a value the enum does not declare.
template <types::encoding::NamedEnum E>
constexpr std::string_view snake_case_column(E value, std::string_view out_of_range) {
    using Names = enum_column_detail::SnakeNames<E>;
    const auto index = static_cast<std::size_t>(value);
    if (index >= Names::names.size()) {
        types::fatal(out_of_range);
    }
    return std::string_view(Names::text.data() + Names::starts[index],
                            Names::starts[index + 1] - Names::starts[index]);
}

// The enum value stored under `text`, or none for a text no value is stored under.
template <types::encoding::NamedEnum E>
constexpr std::optional<E> parse_snake_case_column(std::string_view text) {
    using Names = enum_column_detail::SnakeNames<E>;
    for (std::size_t i = 0; i < Names::names.size(); ++i) {
        if (std::string_view(Names::text.data() + Names::starts[i],
                             Names::starts[i + 1] - Names::starts[i]) == text) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

}  // namespace vilo::core::records
