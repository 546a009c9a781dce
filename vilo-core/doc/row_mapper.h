// Row mappers: turning the rows of a list query into small records, all or nothing.
//
// Many reads of the core run one statement and convert each result row into a record.
// `read_rows` does that once for all of them: it binds the parameters, steps through the
// rows in the statement's order and converts each with the caller's mapper. The first row
// that does not convert, or a failing step, ends the read with that error and drops the
// rows converted so far, so a caller never sees part of a list. `first_row` is the same
// read for a statement of at most one row: its row, or none.
//
// `Row` gives the column conversions every mapper uses. Each asks for a column by its
// position (from 0) with the type it expects and refuses any other storage class, so a
// NULL or a value of the wrong class is an error naming the column and the class found,
// never a silent zero or empty text. The id conversions are the document module's: a BLOB
// that is not 16 bytes fails with `InvalidId` "{} bytes".
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-store/statement.h"
#include "vilo-types/id.h"
#include "vilo-types/try.h"

namespace vilo::core::doc {

using engine::CoreError;

class Row {
  public:
    explicit Row(const store::Statement& statement) : statement_(&statement) {}

    // BLOB only.
    std::expected<std::vector<std::uint8_t>, CoreError> bytes(int column) const;
    // NULL (absent) or BLOB.
    std::expected<std::optional<std::vector<std::uint8_t>>, CoreError> optional_bytes(
        int column) const;
    // TEXT holding valid UTF-8.
    std::expected<std::string, CoreError> text(int column) const;
    // NULL (absent) or TEXT holding valid UTF-8.
    std::expected<std::optional<std::string>, CoreError> optional_text(int column) const;
    // INTEGER only.
    std::expected<std::int64_t, CoreError> i64(int column) const;
    // NULL (absent) or INTEGER.
    std::expected<std::optional<std::int64_t>, CoreError> optional_i64(int column) const;
    // INTEGER; any value other than 0 is yes.
    std::expected<bool, CoreError> yes_no(int column) const;
    // INTEGER from 0 to 4294967295.
    std::expected<std::uint32_t, CoreError> u32(int column) const;
    // A 16-byte BLOB as an Id.
    std::expected<types::Id, CoreError> id(int column) const;
    // NULL (absent) or a 16-byte BLOB as an Id.
    std::expected<std::optional<types::Id>, CoreError> optional_id(int column) const;

    const store::Statement& statement() const { return *statement_; }

  private:
    const store::Statement* statement_;
};

// The database's column-type error: "column 2: expected text, found NULL".
CoreError column_type_error(int column, std::string_view expected, store::SqlType found);

// Runs `sql` with `args` bound to ?1..?n and converts every row with `map`, a callable
// taking `const Row&` and returning std::expected<T, CoreError>.
template <class Map, class... Args>
auto read_rows(store::Connection& connection, std::string_view sql, Map&& map, const Args&... args)
    -> std::expected<std::vector<typename std::invoke_result_t<Map&, const Row&>::value_type>,
                     CoreError> {
    using T = typename std::invoke_result_t<Map&, const Row&>::value_type;
    auto statement = connection.prepare(sql);
    if (!statement) {
        return std::unexpected(CoreError(std::move(statement).error()));
    }
    if (auto bound = statement->bind_all(args...); !bound) {
        return std::unexpected(CoreError(std::move(bound).error()));
    }
    std::vector<T> out;
    const Row row(*statement);
    for (;;) {
        auto more = statement->step();
        if (!more) {
            return std::unexpected(CoreError(std::move(more).error()));
        }
        if (!*more) {
            return out;
        }
        auto value = map(row);
        if (!value) {
            return std::unexpected(std::move(value).error());
        }
        out.push_back(std::move(*value));
    }
}

// The first row of `sql` converted by `map` (as `read_rows` does), or none when the
// statement yields no row. Meant for one-row statements: lookups by key, aggregates, or a
// query ending in LIMIT 1.
template <class Map, class... Args>
auto first_row(store::Connection& connection, std::string_view sql, Map&& map, const Args&... args)
    -> std::expected<std::optional<typename std::invoke_result_t<Map&, const Row&>::value_type>,
                     CoreError> {
    using T = typename std::invoke_result_t<Map&, const Row&>::value_type;
    auto rows = VILO_TRY(read_rows(connection, sql, std::forward<Map>(map), args...));
    if (rows.empty()) {
        return std::optional<T>();
    }
    return std::optional<T>(std::move(rows.front()));
}

}  // namespace vilo::core::doc
