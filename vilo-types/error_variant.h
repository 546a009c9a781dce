// ErrorVariant: one error class over a fixed list of alternatives.
//
// The value errors, the store's errors, the operation log's and the core's all
// have the same shape: a closed list of small structs, one per way of failing,
// whose declaration order is the error's `Kind` (part of the debug form and of
// code that stores an error). This template gives every such class the same
// `kind()`, `value()`, `get_if<T>()`, `is<T>()`, equality, alternative name and
// debug form, so no error type keeps its own copy of them.
//
// A class declares its alternatives in a plain struct `D` holding `enum class
// Kind`, the alternative structs and `using Variant = std::variant<...>` (the
// enum's order is the variant's), then derives from `ErrorVariant<D>`; the
// alternatives stay reachable as `Error::Name`. Each alternative states its
// name once (`static constexpr std::string_view name`) and, when it carries a
// payload, how that payload shows in the debug form (`void debug(DebugForm&)
// const`). The display texts stay with each class: they are its own vocabulary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace vilo::types {

// The debug form of one value: its name alone, `Name(a, b)` for a tuple
// payload, or `Name { x: 1, y: 2 }` for named fields. Each value added is
// already in its own debug form (quoted text, a nested error's debug form ...).
// One alternative uses items or fields, never both.
class DebugForm {
  public:
    explicit DebugForm(std::string_view name) : out_(name) {}

    DebugForm& item(std::string_view value) {
        out_ += open_ == Open::None ? "(" : ", ";
        open_ = Open::Items;
        out_ += value;
        return *this;
    }

    DebugForm& field(std::string_view name, std::string_view value) {
        out_ += open_ == Open::None ? " { " : ", ";
        open_ = Open::Fields;
        out_ += name;
        out_ += ": ";
        out_ += value;
        return *this;
    }

    std::string finish() && {
        if (open_ == Open::Items) {
            out_ += ')';
        } else if (open_ == Open::Fields) {
            out_ += " }";
        }
        return std::move(out_);
    }

  private:
    enum class Open : std::uint8_t { None, Items, Fields };
    std::string out_;
    Open open_ = Open::None;
};

// An optional payload value: None, or Some(...) around the value's debug form.
template <class T, class Show>
std::string debug_optional(const std::optional<T>& value, Show&& show) {
    return value ? "Some(" + std::string(show(*value)) + ")" : std::string("None");
}

// The debug form of a value that states its `name` (and its `debug` payload).
template <class T>
std::string debug_form(const T& value) {
    DebugForm out(T::name);
    if constexpr (requires { value.debug(out); }) {
        value.debug(out);
    } else {
        static_assert(std::is_empty_v<T>,
                      "an alternative with a payload states its debug form with debug()");
    }
    return std::move(out).finish();
}

namespace detail {

template <class T, class V>
struct AlternativeIndex;
template <class T, class... A>
struct AlternativeIndex<T, std::variant<A...>> {
    static constexpr std::size_t value = [] {
        constexpr bool same[] = {std::is_same_v<T, A>...};
        for (std::size_t i = 0; i < sizeof...(A); ++i) {
            if (same[i]) {
                return i;
            }
        }
        return sizeof...(A);
    }();
};

template <class V>
struct AlternativeNames;
template <class... A>
struct AlternativeNames<std::variant<A...>> {
    static constexpr std::array<std::string_view, sizeof...(A)> value{A::name...};
};

}  // namespace detail

template <class D>
class ErrorVariant : public D {
  public:
    using Kind = typename D::Kind;
    using Variant = typename D::Variant;

    // True when T is one of the alternatives.
    template <class T>
    static constexpr bool kIsAlternative =
        detail::AlternativeIndex<T, Variant>::value < std::variant_size_v<Variant>;

    // Every alternative converts implicitly: `return CoreError::Stale{};`.
    template <class V>
    requires kIsAlternative<std::remove_cvref_t<V>> ErrorVariant(V&& v)
        : value_(std::forward<V>(v)) {}
    // The whole variant, for a class that picks the alternative at run time.
    explicit ErrorVariant(Variant v) : value_(std::move(v)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const Variant& value() const { return value_; }

    template <class T>
    const T* get_if() const {
        return std::get_if<T>(&value_);
    }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value_);
    }

    template <class T>
    requires kIsAlternative<T>
    static constexpr Kind kind_of() {
        return static_cast<Kind>(detail::AlternativeIndex<T, Variant>::value);
    }

    // The alternative's name as the debug form writes it ("NeedsOverride").
    static constexpr std::string_view name_of(Kind kind) {
        return detail::AlternativeNames<Variant>::value[static_cast<std::size_t>(kind)];
    }
    std::string_view name() const { return name_of(kind()); }

    // The debug form for logs: Stale, Forbidden("pos.void"), WrongSecret { remaining: 2 }.
    std::string debug() const {
        return std::visit([](const auto& alternative) { return debug_form(alternative); }, value_);
    }

    friend bool operator==(const ErrorVariant& a, const ErrorVariant& b) {
        return a.value_ == b.value_;
    }

  private:
    Variant value_;
};

}  // namespace vilo::types
