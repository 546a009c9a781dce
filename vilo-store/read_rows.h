// Reading the rows of a list query into records, all or nothing.
//
// Many reads run one statement and turn each result row into a small record.
// `read_rows` does that once for all of them: it prepares the statement, binds
// the parameters, steps through the rows in the statement's order and converts
// each with the caller's mapper (which reads columns with column_value<T>).
// The first row that does not convert, or a failing step, ends the read with
// that error and drops the rows converted so far, so a caller never sees part
// of a list. `first_row` is the same read for a statement of at most one row.
//
// The mapper takes `const Statement&` and returns std::expected<T, E>. The
// read's error type is E, or the one given as the first template argument; a
// mapper that answers a bare ColumnError gives a read that fails with the
// database's type-mismatch error.
#pragma once

#include <expected>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vilo-store/connection.h"
#include "vilo-store/statement.h"
#include "vilo-store/store_error.h"
#include "vilo-types/try.h"

namespace vilo::store {

namespace detail {

template <class E, class Map>
struct RowsOf {
    using Result = std::invoke_result_t<Map&, const Statement&>;
    using Value = typename Result::value_type;
    using MapError = typename Result::error_type;
    using Error = std::conditional_t<
        !std::is_void_v<E>, E,
        std::conditional_t<std::is_same_v<MapError, ColumnError>, SqliteError, MapError>>;
};

}  // namespace detail

template <class E = void, class Map, class... Args>
auto read_rows(Connection& connection, std::string_view sql, Map&& map, const Args&... args)
    -> std::expected<std::vector<typename detail::RowsOf<E, Map>::Value>,
                     typename detail::RowsOf<E, Map>::Error> {
    Statement statement = VILO_TRY(connection.prepare(sql));
    VILO_TRY(statement.bind_all(args...));
    std::vector<typename detail::RowsOf<E, Map>::Value> out;
    while (VILO_TRY(statement.step())) {
        // Moved straight from the mapper's result into the list: rows are many.
        auto row = map(std::as_const(statement));
        if (!row) {
            return std::unexpected(std::move(row).error());
        }
        out.push_back(std::move(*row));
    }
    return out;
}

template <class E = void, class Map, class... Args>
auto first_row(Connection& connection, std::string_view sql, Map&& map, const Args&... args)
    -> std::expected<std::optional<typename detail::RowsOf<E, Map>::Value>,
                     typename detail::RowsOf<E, Map>::Error> {
    Statement statement = VILO_TRY(connection.prepare(sql));
    VILO_TRY(statement.bind_all(args...));
    if (!VILO_TRY(statement.step())) {
        return std::nullopt;
    }
    return VILO_TRY(map(std::as_const(statement)));
}

}  // namespace vilo::store
