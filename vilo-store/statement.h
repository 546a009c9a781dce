// Statement: one prepared SQL statement, with values bound only as parameters.
//
// Values reach SQL only through bound parameters (?1, ?2, ...), never through
// the SQL text. Binding picks the SQL form from the C++ type: integers, doubles,
// text, byte ranges as BLOBs, NULL for an empty optional, and every value type
// with a declared column form (ids, money, clock values ...). Failures are
// SqliteError values carrying SQLite's extended result code and message.
//
// Rows are read through column_value<T>, which checks the storage class, the
// range of narrow integers and the value types, and names the column in its
// error; a NULL is accepted only where std::optional<T> asks for it.
//
// A Statement is used by one thread at a time and must not outlive the
// Connection that prepared it. Statements prepared through a connection's cache
// go back to the cache, reset and with their bindings cleared, when destroyed.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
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
#include "vilo-types/try.h"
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

    // The checked, typed reading of a column of the current row (0-based), the
    // one way rows are read. The stored value must have the storage class the
    // type needs, or the result is a ColumnError naming the column:
    //   std::int64_t                   INTEGER
    //   narrower integers, uint64_t    INTEGER within the type's range
    //   bool                           INTEGER; any value other than 0 is true
    //   double                         REAL
    //   std::string, std::string_view  TEXT holding valid UTF-8
    //   std::vector<std::uint8_t>,
    //   std::span<const std::uint8_t>  BLOB
    //   std::array<std::uint8_t, N>    BLOB of exactly N bytes
    //   value types (Id, Money, Hlc, Currency ...) through their column form,
    //   checked like any other input: a refused value is a ColumnError carrying
    //   the ValueError
    //   std::optional<T>               NULL (empty), or what T accepts
    // Views (string_view, span) are valid until the next step, reset or destruction.
    template <class T>
    std::expected<T, ColumnError> column_value(int column) const;

    int column_count() const;
    std::string_view column_name(int column) const;
    SqlType column_type(int column) const;

    // Raw getters: SQLite converts between storage classes as its rules say,
    // so NULL reads as zero or empty. For this library's own use; elsewhere
    // only in measured inner loops, with a comment saying why.
    bool column_is_null(int column) const;
    std::int64_t column_int64(int column) const;
    double column_double(int column) const;
    std::string column_text(int column) const;
    // Valid until the next step, reset or destruction.
    std::string_view column_text_view(int column) const;
    std::vector<std::uint8_t> column_blob(int column) const;
    // Valid until the next step, reset or destruction.
    std::span<const std::uint8_t> column_blob_view(int column) const;

    int parameter_count() const;
    sqlite3_stmt* handle() const { return stmt_; }

  private:
    friend class Connection;
    Statement(sqlite3_stmt* stmt, std::weak_ptr<detail::StatementCache> cache, void* slot);

    std::expected<void, SqliteError> bind_int64(int index, std::int64_t value);
    std::expected<void, SqliteError> bind_uint64(int index, std::uint64_t value);
    std::expected<void, SqliteError> bind_double(int index, double value);
    std::expected<void, SqliteError> bind_text(int index, std::string_view value);
    std::expected<void, SqliteError> bind_blob(int index, std::span<const std::uint8_t> value);
    std::expected<void, SqliteError> bind_null(int index);
    std::expected<void, SqliteError> check_parameter_count(int given) const;
    std::expected<void, ColumnError> expect_class(int column, SqlType wanted,
                                                  std::string_view expected) const;
    std::expected<std::int64_t, ColumnError> checked_integer(int column, std::int64_t min,
                                                             std::int64_t max,
                                                             std::string_view range) const;
    std::expected<std::string_view, ColumnError> checked_text(int column) const;
    std::expected<std::span<const std::uint8_t>, ColumnError> checked_blob(int column) const;
    void release() noexcept;

    sqlite3_stmt* stmt_ = nullptr;
    std::weak_ptr<detail::StatementCache> cache_;
    // The cache's slot for this statement's SQL text (a StatementCache::Slot).
    void* slot_ = nullptr;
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

namespace detail {

template <class T>
struct IsByteArray : std::false_type {};
template <std::size_t N>
struct IsByteArray<std::array<std::uint8_t, N>> : std::true_type {};

// "unsigned 32-bit", as an out-of-range message names the reader's range.
template <class T>
constexpr std::string_view integer_range_name() {
    constexpr bool is_signed = std::is_signed_v<T>;
    switch (sizeof(T)) {
        case 1:
            return is_signed ? "signed 8-bit" : "unsigned 8-bit";
        case 2:
            return is_signed ? "signed 16-bit" : "unsigned 16-bit";
        case 4:
            return is_signed ? "signed 32-bit" : "unsigned 32-bit";
        default:
            return is_signed ? "signed 64-bit" : "unsigned 64-bit";
    }
}

}  // namespace detail

template <class T>
std::expected<T, ColumnError> Statement::column_value(int index) const {
    using Out = std::expected<T, ColumnError>;
    if constexpr (detail::IsOptional<T>::value) {
        if (column_type(index) == SqlType::Null) {
            return T();
        }
        auto value = column_value<typename T::value_type>(index);
        if (!value) {
            return Out(std::unexpect, std::move(value).error());
        }
        return T(std::move(*value));
    } else if constexpr (detail::HasColumnForm<T>) {
        using Form = vilo::types::ColumnForm<T>;
        auto refused = [&](auto converted) -> Out {
            if (!converted) {
                return Out(std::unexpect,
                           ColumnError::refused(index, std::move(converted).error()));
            }
            return std::move(*converted);
        };
        if constexpr (Form::type == vilo::types::ColumnType::Blob) {
            return refused(Form::from(VILO_TRY(checked_blob(index))));
        } else if constexpr (Form::type == vilo::types::ColumnType::Integer) {
            VILO_TRY(expect_class(index, SqlType::Integer, "integer"));
            return refused(Form::from(column_int64(index)));
        } else {
            return refused(Form::from(VILO_TRY(checked_text(index))));
        }
    } else if constexpr (std::same_as<T, bool>) {
        VILO_TRY(expect_class(index, SqlType::Integer, "yes/no"));
        return column_int64(index) != 0;
    } else if constexpr (detail::CharType<T>) {
        static_assert(detail::kAlwaysFalse<T>, "read a character as text, not as a number");
    } else if constexpr (std::same_as<T, std::int64_t>) {
        VILO_TRY(expect_class(index, SqlType::Integer, "integer"));
        return column_int64(index);
    } else if constexpr (std::integral<T>) {
        constexpr auto max = std::min<std::uint64_t>(std::numeric_limits<T>::max(),
                                                     std::numeric_limits<std::int64_t>::max());
        const std::int64_t value = VILO_TRY(
            checked_integer(index, std::int64_t{std::numeric_limits<T>::min()},
                            static_cast<std::int64_t>(max), detail::integer_range_name<T>()));
        return static_cast<T>(value);
    } else if constexpr (std::same_as<T, double>) {
        VILO_TRY(expect_class(index, SqlType::Float, "real"));
        return column_double(index);
    } else if constexpr (std::same_as<T, std::string_view>) {
        return checked_text(index);
    } else if constexpr (std::same_as<T, std::string>) {
        return std::string(VILO_TRY(checked_text(index)));
    } else if constexpr (std::same_as<T, std::span<const std::uint8_t>>) {
        return checked_blob(index);
    } else if constexpr (std::same_as<T, std::vector<std::uint8_t>>) {
        const auto bytes = VILO_TRY(checked_blob(index));
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    } else if constexpr (detail::IsByteArray<T>::value) {
        const auto bytes = VILO_TRY(checked_blob(index));
        if (bytes.size() != std::tuple_size_v<T>) {
            return Out(std::unexpect,
                       ColumnError::wrong_length(index, std::tuple_size_v<T>, bytes.size()));
        }
        T out;
        std::copy(bytes.begin(), bytes.end(), out.begin());
        return out;
    } else {
        static_assert(detail::kAlwaysFalse<T>, "no checked reading for this type");
    }
}

}  // namespace vilo::store
