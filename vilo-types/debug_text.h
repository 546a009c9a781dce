// Small pieces shared by the debug forms of the error types.
//
// A debug form is read in logs, so payload texts are quoted with quotes, backslashes and control
// characters escaped: an empty or odd input stays visible exactly as it was refused.
#pragma once

#include <string>
#include <string_view>

namespace vilo::types {

void append_debug_quoted(std::string& out, std::string_view text);
std::string debug_quoted(std::string_view text);

// Visitor built from lambdas, for std::visit over an error's variants.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Clang before 17 does not deduce an aggregate's arguments by itself.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace vilo::types
