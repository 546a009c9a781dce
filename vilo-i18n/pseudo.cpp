#include "vilo-i18n/pseudo.h"

#include "vilo-i18n/catalogue_lines.h"

namespace vilo::i18n {
namespace {

std::string_view accented(char c) {
    switch (c) {
        case 'A':
            return "\u00C5";
        case 'E':
            return "\u00C9";
        case 'I':
            return "\u00CE";
        case 'O':
            return "\u00D6";
        case 'S':
            return "\u0160";
        case 'U':
            return "\u00DC";
        case 'a':
            return "\u00E1";
        case 'c':
            return "\u00E7";
        case 'e':
            return "\u00E9";
        case 'g':
            return "\u011F";
        case 'i':
            return "\u00EE";
        case 'n':
            return "\u00F1";
        case 'o':
            return "\u00F6";
        case 's':
            return "\u0161";
        case 'u':
            return "\u00FC";
        default:
            return {};
    }
}

bool starts_with_blank(std::string_view line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

std::string rewrite_line(std::string_view line) {
    if (const auto equals = line.find(" = ");
        equals != std::string_view::npos && !starts_with_blank(line) && !line.starts_with('#')) {
        const auto value = line.substr(equals + 3);
        if (!trim_right(value).ends_with("->")) {
            return std::string(line.substr(0, equals)) + " = " + pseudo_localize(value);
        }
        return std::string(line);
    }
    if (const auto bracket = line.find("] ");
        bracket != std::string_view::npos && starts_with_blank(line)) {
        const auto head = line.substr(0, bracket);
        auto key = trim_left(head);
        while (key.starts_with('*')) {
            key.remove_prefix(1);
        }
        if (key.starts_with('[')) {
            return std::string(head) + "] " + pseudo_localize(line.substr(bracket + 2));
        }
    }
    return std::string(line);
}

}  // namespace

std::string pseudo_localize(std::string_view text) {
    std::string out = "[";
    out.reserve(text.size() * 3 / 2 + 2);
    int depth = 0;
    for (const char c : text) {
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (depth == 0) {
            if (const auto replaced = accented(c); !replaced.empty()) {
                out += replaced;
                continue;
            }
        }
        out += c;
    }
    out += ']';
    return out;
}

std::string pseudo_localize_resource(std::string_view resource) {
    std::string out;
    out.reserve(resource.size() * 3 / 2);
    bool first = true;
    for_each_line(resource, [&](std::string_view line) {
        if (!first) {
            out += '\n';
        }
        first = false;
        out += rewrite_line(line);
    });
    return out;
}

}  // namespace vilo::i18n
