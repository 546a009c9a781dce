// Statement: one prepared SQL statement, with values bound only as parameters.
//
// Values reach SQL only through bound parameters (?1, ?2, ...), never through
// the SQL text. Binding picks the SQL form from the C++ type: integers, doubles,
// text, byte ranges as BLOBs, NULL for an empty optional, and every value type
// with a declared column form (ids, money, clock values ...). Failures are
// SqliteError values carrying SQLite's extended result code and message.
//
// A Statement is used by one thread at a time and must not outlive the
// Connection that prepared it. Statements prepared through a connection's cache
// go back to the cache, reset and with their bindings cleared, when destroyed.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-store/store_error.h"
#include "vilo-types/column.h"
#include "vilo-types/value_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vilo::store {

// The storage class of one column value of the current row.
enum class SqlType : std::uint8_t { Integer, Float, Text, Blob, Null };

namespace detail {

class StatementCache;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsExpected : std::false_type {};
template <class T, class E>
struct IsExpected<std::expected<T, E>> : std::true_type {};

template <class T>
concept ByteRange = std::ranges::contiguous_range<T> && std::ranges::sized_range<T> &&
    (std::same_as<std::remove_cv_t<std::ranges::range_value_t<T>>, std::byte> ||
     std::same_as<std::remove_cv_t<std::ranges::range_value_t<T>>, unsigned char>);

template <class T>
concept HasColumnForm = requires {
    vilo::types::ColumnForm<T>::type;
};

template <class T>
concept CharType =
    std::same_as<T, char> || std::same_as<T, signed char> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t> || std::same_as<T, wchar_t>;

template <class>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

// One value of a statement whose number of values is known only while its text is built: bound
// as INTEGER, TEXT or BLOB. The text refers to each by its 1-based place in the list ("?3").
using SqlParam = std::variant<std::int64_t, std::string, std::vector<std::uint8_t>>;
using SqlParams = std::vector<SqlParam>;

class Statement {
  public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binds one value to the parameter at `index` (1-based, as ?1 is).
    template <class T>
    std::expected<void, SqliteError> bind(int index, const T& value);

    // Rewinds the statement, clears its bindings and binds `args` to ?1..?n.
    // The count must match the statement's parameter count.
    template <class... Args>
    std::expected<void, SqliteError> bind_all(const Args&... args);

    // As bind_all, for a list of values built at run time.
    std::expected<void, SqliteError> bind_params(const SqlParams& params);

    // Advances to the next row: true when a row is ready, false when done.
    std::expected<bool, SqliteError> step();

    // Steps until the statement is done, ignoring any rows.
    std::expected<void, SqliteError> run();

    // Rewinds to before the first row and clears every binding.
    void reset();

    // Calls f(const Statement&) for each remaining row. f returns void, or a
    // std::expected<void, E> whose first error ends the loop and is returned
    // (E must be constructible from SqliteError).
    template <class F>
    auto for_each_row(F&& f);

    int column_count() const;
    std::string_view column_name(int column) const;

    // Getters of the current row (0-based columns). SQLite converts between
    // storage classes as its rules say; check column_type where that matters.
    SqlType column_type(int column) const;
    bool column_is_null(int column) const;
    std::int64_t column_int64(int column) const;
    double column_double(int column) const;
    std::string column_text(int column) const;
    // Valid until the next step, reset or destruction.
    std::string_view column_text_view(int column) const;
    std::vector<std::uint8_t> column_blob(int column) const;
    // Valid until the next step, reset or destruction.
    std::span<const std::uint8_t> column_blob_view(int column) const;

    // One of the plain getters by type: std::int64_t, double, bool,
    // std::string, std::vector<std::uint8_t>, or std::optional of one of them
    // (empty for NULL).
    template <class T>
    T column(int column) const;

    // A value type read through its column form (Id, Money, Hlc, ...), checked
    // like any other input; std::optional<T> gives an empty optional for NULL.
    template <class T>
    std::expected<T, vilo::types::ValueError> column_value(int column) const;

    int parameter_count() const;
    sqlite3_stmt* handle() const { return stmt_; }

  private:
    friend class Connection;
    Statement(sqlite3_stmt* stmt, std::weak_ptr<detail::StatementCache> cache, std::string key);

    std::expected<void, SqliteError> bind_int64(int index, std::int64_t value);
    std::expected<void, SqliteError> bind_uint64(int index, std::uint64_t value);
    std::expected<void, SqliteError> bind_double(int index, double value);
    std::expected<void, SqliteError> bind_text(int index, std::string_view value);
    std::expected<void, SqliteError> bind_blob(int index, std::span<const std::uint8_t> value);
    std::expected<void, SqliteError> bind_null(int index);
    std::expected<void, SqliteError> check_parameter_count(int given) const;
    void release() noexcept;

    sqlite3_stmt* stmt_ = nullptr;
    std::weak_ptr<detail::StatementCache> cache_;
    std::string key_;
};

template <class T>
std::expected<void, SqliteError> Statement::bind(int index, const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (detail::IsOptional<U>::value) {
        if (!value.has_value()) {
            return bind_null(index);
        }
        return bind(index, *value);
    } else if constexpr (std::same_as<U, std::nullopt_t> || std::same_as<U, std::nullptr_t>) {
        return bind_null(index);
    } else if constexpr (detail::HasColumnForm<U>) {
        return bind(index, vilo::types::ColumnForm<U>::to(value));
    } else if constexpr (std::same_as<U, bool>) {
        return bind_int64(index, value ? 1 : 0);
    } else if constexpr (detail::CharType<U>) {
        static_assert(detail::kAlwaysFalse<U>, "bind a character as text, not as a number");
    } else if constexpr (std::integral<U>) {
        if constexpr (std::unsigned_integral<U> && sizeof(U) >= sizeof(std::int64_t)) {
            return bind_uint64(index, value);
        } else {
            return bind_int64(index, static_cast<std::int64_t>(value));
        }
    } else if constexpr (std::floating_point<U>) {
        return bind_double(index, static_cast<double>(value));
    } else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<U, std::string_view>) {
        if (value == nullptr) {
            return bind_null(index);
        }
        return bind_text(index, std::string_view(value));
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        return bind_text(index, std::string_view(value));
    } else if constexpr (detail::ByteRange<const U>) {
        return bind_blob(index, std::span<const std::uint8_t>(
                                    reinterpret_cast<const std::uint8_t*>(std::ranges::data(value)),
                                    std::ranges::size(value)));
    } else {
        static_assert(detail::kAlwaysFalse<U>, "no SQL form for this type");
    }
}

template <class... Args>
std::expected<void, SqliteError> Statement::bind_all(const Args&... args) {
    reset();
    if (auto ok = check_parameter_count(static_cast<int>(sizeof...(Args))); !ok) {
        return ok;
    }
    std::expected<void, SqliteError> result;
    if constexpr (sizeof...(Args) > 0) {
        int index = 0;
        // Stops at the first failure: later arguments are not bound.
        auto bind_next = [&](const auto& arg) {
            ++index;
            if (result) {
                result = bind(index, arg);
            }
        };
        (bind_next(args), ...);
    }
    return result;
}

template <class F>
auto Statement::for_each_row(F&& f) {
    using R = std::invoke_result_t<F&, const Statement&>;
    if constexpr (std::is_void_v<R>) {
        using Out = std::expected<void, SqliteError>;
        for (;;) {
            auto more = step();
            if (!more) {
                return Out(std::unexpect, std::move(more).error());
            }
            if (!*more) {
                return Out();
            }
            f(std::as_const(*this));
        }
    } else {
        static_assert(detail::IsExpected<R>::value && std::is_void_v<typename R::value_type>,
                      "a row callback returns void or std::expected<void, E>");
        using E = typename R::error_type;
        for (;;) {
            auto more = step();
            if (!more) {
                return R(std::unexpect, E(std::move(more).error()));
            }
            if (!*more) {
                return R();
            }
            R done = f(std::as_const(*this));
            if (!done) {
                return done;
            }
        }
    }
}

template <class T>
T Statement::column(int index) const {
    if constexpr (detail::IsOptional<T>::value) {
        if (column_is_null(index)) {
            return std::nullopt;
        }
        return T(column<typename T::value_type>(index));
    } else if constexpr (std::same_as<T, std::int64_t>) {
        return column_int64(index);
    } else if constexpr (std::same_as<T, bool>) {
        return column_int64(index) != 0;
    } else if constexpr (std::same_as<T, double>) {
        return column_double(index);
    } else if constexpr (std::same_as<T, std::string>) {
        return column_text(index);
    } else if constexpr (std::same_as<T, std::vector<std::uint8_t>>) {
        return column_blob(index);
    } else {
        static_assert(detail::kAlwaysFalse<T>,
                      "column<T> reads int64, double, bool, string or byte vector; "
                      "narrow integers explicitly and read value types with column_value");
    }
}

template <class T>
std::expected<T, vilo::types::ValueError> Statement::column_value(int index) const {
    if constexpr (detail::IsOptional<T>::value) {
        if (column_is_null(index)) {
            return T();
        }
        auto value = column_value<typename T::value_type>(index);
        if (!value) {
            return std::unexpected(std::move(value).error());
        }
        return T(std::move(*value));
    } else {
        using Form = vilo::types::ColumnForm<T>;
        if constexpr (Form::type == vilo::types::ColumnType::Blob) {
            return Form::from(column_blob_view(index));
        } else if constexpr (Form::type == vilo::types::ColumnType::Integer) {
            return Form::from(column_int64(index));
        } else {
            return Form::from(column_text_view(index));
        }
    }
}

}  // namespace vilo::store
