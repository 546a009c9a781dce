// The checked reading of columns, and list reads that are all or nothing.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "vilo-store/connection.h"
#include "vilo-store/read_rows.h"
#include "vilo-store/statement.h"
#include "vilo-types/currency.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::store {
namespace {

Connection memory() {
    auto opened = open_in_memory_store();
    if (!opened) {
        std::abort();
    }
    return std::move(*opened);
}

template <class T>
std::string shown(const T& value) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "yes" : "no";
    } else if constexpr (requires {
                             value.size();
                             value.data();
                         }) {
        return std::to_string(value.size()) + " bytes";
    } else if constexpr (std::is_same_v<T, types::Id>) {
        return value.text();
    } else if constexpr (std::is_same_v<T, types::Money>) {
        return std::to_string(value.raw());
    } else if constexpr (std::is_same_v<T, types::Currency>) {
        return std::string(value.code());
    } else {
        return std::to_string(value);
    }
}

// Reads column 2 of the row as T: "ok:" and the value ("absent" for an empty optional), or the
// error's message.
using Reader = std::function<std::string(const Statement&)>;

template <class T>
Reader as() {
    return [](const Statement& row) -> std::string {
        auto value = row.column_value<T>(2);
        if (!value) {
            return value.error().message();
        }
        if constexpr (requires { value->has_value(); }) {
            return *value ? "ok:" + shown(**value) : std::string("ok:absent");
        } else {
            return "ok:" + shown(*value);
        }
    };
}

TEST(ColumnValue, EachTypeAcceptsItsStorageClassAndRangeOnly) {
    Connection c = memory();
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        const char* expr;
        Reader read;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"x'0102'", as<Bytes>(), "ok:2 bytes"},
        {"NULL", as<Bytes>(), "column 2: expected byte string, found NULL"},
        {"'ab'", as<Bytes>(), "column 2: expected byte string, found TEXT"},
        {"NULL", as<std::optional<Bytes>>(), "ok:absent"},
        {"x''", as<std::optional<Bytes>>(), "ok:0 bytes"},
        {"5", as<std::optional<Bytes>>(), "column 2: expected byte string, found INTEGER"},
        {"x'01020304'", as<std::array<std::uint8_t, 4>>(), "ok:4 bytes"},
        {"zeroblob(3)", as<std::array<std::uint8_t, 4>>(), "column 2: expected 4 bytes, got 3"},
        {"'naïve'", as<std::string>(), "ok:naïve"},
        {"'view'", as<std::string_view>(), "ok:view"},
        {"NULL", as<std::string>(), "column 2: expected text, found NULL"},
        {"CAST(x'C328' AS TEXT)", as<std::string>(), "column 2: text is not valid UTF-8"},
        {"NULL", as<std::optional<std::string>>(), "ok:absent"},
        {"x'61'", as<std::optional<std::string>>(), "column 2: expected text, found BLOB"},
        {"-7", as<std::int64_t>(), "ok:-7"},
        {"1.5", as<std::int64_t>(), "column 2: expected integer, found REAL"},
        {"'7'", as<std::int64_t>(), "column 2: expected integer, found TEXT"},
        {"NULL", as<std::optional<std::int64_t>>(), "ok:absent"},
        {"2", as<bool>(), "ok:yes"},
        {"0", as<bool>(), "ok:no"},
        {"NULL", as<bool>(), "column 2: expected yes/no, found NULL"},
        {"4294967295", as<std::uint32_t>(), "ok:4294967295"},
        {"4294967296", as<std::uint32_t>(),
         "column 2: integer 4294967296 out of range for unsigned 32-bit"},
        {"-1", as<std::uint32_t>(), "column 2: integer -1 out of range for unsigned 32-bit"},
        {"70000", as<std::uint16_t>(), "column 2: integer 70000 out of range for unsigned 16-bit"},
        {"-2147483649", as<std::int32_t>(),
         "column 2: integer -2147483649 out of range for signed 32-bit"},
        {"9223372036854775807", as<std::uint64_t>(), "ok:9223372036854775807"},
        {"-1", as<std::uint64_t>(), "column 2: integer -1 out of range for unsigned 64-bit"},
        {"0.5", as<double>(), "ok:0.500000"},
        {"1", as<double>(), "column 2: expected real, found INTEGER"},
        {"x'0000000000000000000000000000002A'", as<types::Id>(), "ok:" + types::Id(42).text()},
        {"zeroblob(15)", as<types::Id>(), "column 2: invalid id: 15 bytes"},
        {"NULL", as<types::Id>(), "column 2: expected byte string, found NULL"},
        {"NULL", as<std::optional<types::Id>>(), "ok:absent"},
        {"zeroblob(17)", as<std::optional<types::Id>>(), "column 2: invalid id: 17 bytes"},
        {"-250", as<types::Money>(), "ok:-250"},
        {"'250'", as<types::Money>(), "column 2: expected integer, found TEXT"},
        {"'LKR'", as<types::Currency>(), "ok:LKR"},
        {"'usd'", as<types::Currency>(), "column 2: invalid currency: usd"},
    };
    for (const Case& k : cases) {
        auto statement = c.prepare(std::string("SELECT 1, 2, ") + k.expr).value();
        ASSERT_TRUE(statement.step().value()) << k.expr;
        EXPECT_EQ(k.read(statement), k.expected) << k.expr;
    }
}

TEST(ColumnValue, ARefusedValueCarriesItsValueErrorAndReadsAsAMismatch) {
    Connection c = memory();
    auto statement = c.prepare("SELECT zeroblob(15), NULL").value();
    ASSERT_TRUE(statement.step().value());

    const ColumnError refused = statement.column_value<types::Id>(0).error();
    EXPECT_EQ(refused.column(), 0);
    ASSERT_NE(refused.value_error(), nullptr);
    EXPECT_EQ(*refused.value_error(), types::ValueError::invalid_id("15 bytes"));
    const ColumnError wrong = statement.column_value<types::Id>(1).error();
    EXPECT_EQ(wrong.value_error(), nullptr);

    const SqliteError as_database = wrong;
    EXPECT_EQ(as_database.failure(), DbFailure::Mismatch);
    EXPECT_EQ(as_database.message, "column 1: expected byte string, found NULL");

    // A one-value query reads as strictly: NULL is no zero.
    EXPECT_EQ(c.query_value<std::int64_t>("SELECT NULL").error().message,
              "column 0: expected integer, found NULL");
    EXPECT_EQ(c.query_value<std::optional<std::int64_t>>("SELECT NULL").value(),
              std::make_optional(std::optional<std::int64_t>()));
}

TEST(ReadRows, AFailingRowDropsTheRowsBeforeIt) {
    Connection c = memory();
    ASSERT_TRUE(
        c.exec("CREATE TABLE t (n INTEGER, name TEXT);"
               "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, NULL), (4, 'd');"));
    int converted = 0;
    auto rows = read_rows(c, "SELECT name FROM t ORDER BY n", [&](const Statement& row) {
        ++converted;
        return row.column_value<std::string>(0);
    });
    ASSERT_FALSE(rows);
    EXPECT_EQ(converted, 3);
    EXPECT_EQ(rows.error(), SqliteError::mismatch("column 0: expected text, found NULL"));

    auto good = read_rows(
        c, "SELECT name FROM t WHERE n != ?1 ORDER BY n",
        [](const Statement& row) { return row.column_value<std::string>(0); }, 3);
    EXPECT_EQ(good.value(), (std::vector<std::string>{"a", "b", "d"}));

    // The first row only, or none; a statement that fails to prepare fails the read.
    auto name = [](const Statement& row) { return row.column_value<std::string>(0); };
    EXPECT_EQ(first_row(c, "SELECT name FROM t WHERE n = ?1", name, 4).value(), "d");
    EXPECT_EQ(first_row(c, "SELECT name FROM t WHERE n = ?1", name, 9).value(), std::nullopt);
    EXPECT_FALSE(first_row(c, "SELECT name FROM nowhere", name));
}

}  // namespace
}  // namespace vilo::store
