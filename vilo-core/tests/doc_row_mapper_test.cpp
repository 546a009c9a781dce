// The row mappers' column conversions and the all-or-nothing list read.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "doc_test_db.h"
#include "vilo-core/doc/row_mapper.h"
#include "vilo-types/try.h"

namespace vilo::core::doc {
namespace {

using testing::open_doc_db;

// Converts the single value of "SELECT <expr>" with `convert`; the error's message, or
// "ok:" followed by the value's text.
template <class Convert>
std::string convert_value(store::Connection& c, const std::string& expr, Convert convert) {
    auto rows = read_rows(c, "SELECT " + expr, [&](const Row& row) { return convert(row); });
    if (!rows) {
        return rows.error().message();
    }
    return "ok:" + rows->at(0);
}

using Shown = std::expected<std::string, CoreError>;
using Conversion = std::function<Shown(const Row&)>;

// Each conversion, with its value shown as text ("absent" for an empty optional).
template <class T>
std::string shown(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "yes" : "no";
    } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
        return std::to_string(value.size()) + " bytes";
    } else if constexpr (std::is_same_v<T, types::Id>) {
        return value.text();
    } else {
        return std::to_string(value);
    }
}

template <class T>
Shown show(std::expected<T, CoreError> value) {
    if (!value) {
        return std::unexpected(value.error());
    }
    return shown(*value);
}

template <class T>
Shown show(std::expected<std::optional<T>, CoreError> value) {
    if (!value) {
        return std::unexpected(value.error());
    }
    return *value ? shown(**value) : std::string("absent");
}

TEST(DocRowMapper, EachConversionAcceptsItsClassesOnly) {
    auto c = open_doc_db();
    const Conversion bytes = [](const Row& r) { return show(r.bytes(0)); };
    const Conversion optional_bytes = [](const Row& r) { return show(r.optional_bytes(0)); };
    const Conversion text = [](const Row& r) { return show(r.text(0)); };
    const Conversion optional_text = [](const Row& r) { return show(r.optional_text(0)); };
    const Conversion i64 = [](const Row& r) { return show(r.i64(0)); };
    const Conversion optional_i64 = [](const Row& r) { return show(r.optional_i64(0)); };
    const Conversion yes_no = [](const Row& r) { return show(r.yes_no(0)); };
    const Conversion u32 = [](const Row& r) { return show(r.u32(0)); };
    const Conversion id = [](const Row& r) { return show(r.id(0)); };
    const Conversion optional_id = [](const Row& r) { return show(r.optional_id(0)); };
    struct Case {
        const char* expr;
        const Conversion* convert;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"x'0102'", &bytes, "ok:2 bytes"},
        {"NULL", &bytes, "column 0: expected byte string, found NULL"},
        {"'ab'", &bytes, "column 0: expected byte string, found TEXT"},
        {"NULL", &optional_bytes, "ok:absent"},
        {"x''", &optional_bytes, "ok:0 bytes"},
        {"5", &optional_bytes, "column 0: expected byte string, found INTEGER"},
        {"'naïve'", &text, "ok:naïve"},
        {"NULL", &text, "column 0: expected text, found NULL"},
        {"CAST(x'C328' AS TEXT)", &text, "column 0: text is not valid UTF-8"},
        {"NULL", &optional_text, "ok:absent"},
        {"x'61'", &optional_text, "column 0: expected text, found BLOB"},
        {"-7", &i64, "ok:-7"},
        {"1.5", &i64, "column 0: expected integer, found REAL"},
        {"'7'", &i64, "column 0: expected integer, found TEXT"},
        {"NULL", &optional_i64, "ok:absent"},
        {"2", &yes_no, "ok:yes"},
        {"0", &yes_no, "ok:no"},
        {"NULL", &yes_no, "column 0: expected yes/no, found NULL"},
        {"4294967295", &u32, "ok:4294967295"},
        {"4294967296", &u32, "column 0: integer 4294967296 out of range for unsigned 32-bit"},
        {"-1", &u32, "column 0: integer -1 out of range for unsigned 32-bit"},
        {"x'0000000000000000000000000000002A'", &id, "ok:" + types::Id(42).text()},
        {"zeroblob(15)", &id, "invalid id: 15 bytes"},
        {"NULL", &id, "column 0: expected byte string, found NULL"},
        {"NULL", &optional_id, "ok:absent"},
        {"zeroblob(17)", &optional_id, "invalid id: 17 bytes"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(convert_value(c, k.expr, *k.convert), k.expected) << k.expr;
    }
}

TEST(DocRowMapper, AFailingRowDropsTheRowsBeforeIt) {
    auto c = open_doc_db();
    ASSERT_TRUE(
        c.exec("CREATE TABLE t (n INTEGER, name TEXT);"
               "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, NULL), (4, 'd');"));
    int converted = 0;
    auto rows = read_rows(c, "SELECT name FROM t ORDER BY n", [&](const Row& row) {
        ++converted;
        return row.text(0);
    });
    ASSERT_FALSE(rows);
    EXPECT_EQ(converted, 3);
    EXPECT_EQ(rows.error().message(), "column 0: expected text, found NULL");

    auto good = read_rows(
        c, "SELECT name FROM t WHERE n != ?1 ORDER BY n",
        [](const Row& row) { return row.text(0); }, 3);
    EXPECT_EQ(good.value(), (std::vector<std::string>{"a", "b", "d"}));
}

TEST(DocRowMapper, SchemaVersionsReadAsUnsigned32Bit) {
    auto c = open_doc_db();
    auto versions = [&] {
        return read_rows(c,
                         "SELECT component, version FROM schema_migrations "
                         "WHERE component = 'doc' ORDER BY component, version",
                         [](const Row& row) -> std::expected<std::uint32_t, CoreError> {
                             VILO_TRY(row.text(0));
                             return row.u32(1);
                         });
    };
    EXPECT_EQ(versions().value(), (std::vector<std::uint32_t>{1, 2, 3}));
    ASSERT_TRUE(
        c.execute("UPDATE schema_migrations SET version = 4294967296 "
                  "WHERE component = 'doc' AND version = 3"));
    auto too_big = versions();
    ASSERT_FALSE(too_big);
    EXPECT_TRUE(too_big.error().is<engine::CoreError::Sqlite>());
}

}  // namespace
}  // namespace vilo::core::doc
