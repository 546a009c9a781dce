// How the catalogue's loader reads lines, shared by the parser, the pseudo-locale rewrite and
// the message-id list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vilo::i18n {

inline bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

inline std::string_view trim_left(std::string_view text) {
    while (!text.empty() && is_white(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

inline std::string_view trim_right(std::string_view text) {
    while (!text.empty() && is_white(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Calls `f` with each line of `text`: a line ends at "\n" (not included), a "\r" before it is
// dropped, and a final "\n" starts no further line.
template <class F>
void for_each_line(std::string_view text, F&& f) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        f(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

// Every message id of a resource in order: the text before the first " = " of each line that
// starts with neither a blank nor "#", trimmed.
std::vector<std::string> message_ids_of(std::string_view resource);

}  // namespace vilo::i18n
