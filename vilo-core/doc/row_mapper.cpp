// Column conversions of the row mappers.

#include "vilo-core/doc/row_mapper.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <limits>

#include "vilo-types/encoding/compact.h"

namespace vilo::core::doc {

namespace {

std::string_view class_name(store::SqlType type) {
    switch (type) {
        case store::SqlType::Integer:
            return "INTEGER";
        case store::SqlType::Float:
            return "REAL";
        case store::SqlType::Text:
            return "TEXT";
        case store::SqlType::Blob:
            return "BLOB";
        case store::SqlType::Null:
            return "NULL";
    }
    return "NULL";
}

CoreError mismatch(std::string message) {
    return CoreError(store::SqliteError{SQLITE_MISMATCH, std::move(message)});
}

}  // namespace

CoreError column_type_error(int column, std::string_view expected, store::SqlType found) {
    return mismatch(
        fmt::format("column {}: expected {}, found {}", column, expected, class_name(found)));
}

std::expected<std::vector<std::uint8_t>, CoreError> Row::bytes(int column) const {
    const auto type = statement_->column_type(column);
    if (type != store::SqlType::Blob) {
        return std::unexpected(column_type_error(column, "byte string", type));
    }
    return statement_->column_blob(column);
}

std::expected<std::optional<std::vector<std::uint8_t>>, CoreError> Row::optional_bytes(
    int column) const {
    const auto type = statement_->column_type(column);
    if (type == store::SqlType::Null) {
        return std::nullopt;
    }
    if (type != store::SqlType::Blob) {
        return std::unexpected(column_type_error(column, "byte string", type));
    }
    return statement_->column_blob(column);
}

std::expected<std::string, CoreError> Row::text(int column) const {
    const auto type = statement_->column_type(column);
    if (type != store::SqlType::Text) {
        return std::unexpected(column_type_error(column, "text", type));
    }
    std::string value = statement_->column_text(column);
    if (!types::encoding::is_valid_utf8(value)) {
        return std::unexpected(mismatch(fmt::format("column {}: text is not valid UTF-8", column)));
    }
    return value;
}

std::expected<std::optional<std::string>, CoreError> Row::optional_text(int column) const {
    if (statement_->column_type(column) == store::SqlType::Null) {
        return std::nullopt;
    }
    auto value = text(column);
    if (!value) {
        return std::unexpected(std::move(value).error());
    }
    return std::optional<std::string>(std::move(*value));
}

std::expected<std::int64_t, CoreError> Row::i64(int column) const {
    const auto type = statement_->column_type(column);
    if (type != store::SqlType::Integer) {
        return std::unexpected(column_type_error(column, "integer", type));
    }
    return statement_->column_int64(column);
}

std::expected<std::optional<std::int64_t>, CoreError> Row::optional_i64(int column) const {
    const auto type = statement_->column_type(column);
    if (type == store::SqlType::Null) {
        return std::nullopt;
    }
    if (type != store::SqlType::Integer) {
        return std::unexpected(column_type_error(column, "integer", type));
    }
    return statement_->column_int64(column);
}

std::expected<bool, CoreError> Row::yes_no(int column) const {
    const auto type = statement_->column_type(column);
    if (type != store::SqlType::Integer) {
        return std::unexpected(column_type_error(column, "yes/no", type));
    }
    return statement_->column_int64(column) != 0;
}

std::expected<std::uint32_t, CoreError> Row::u32(int column) const {
    const auto type = statement_->column_type(column);
    if (type != store::SqlType::Integer) {
        return std::unexpected(column_type_error(column, "unsigned 32-bit integer", type));
    }
    const std::int64_t value = statement_->column_int64(column);
    if (value < 0 || value > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
        return std::unexpected(mismatch(
            fmt::format("column {}: integer {} out of range for unsigned 32-bit", column, value)));
    }
    return static_cast<std::uint32_t>(value);
}

std::expected<types::Id, CoreError> Row::id(int column) const {
    const auto type = statement_->column_type(column);
    if (type != store::SqlType::Blob) {
        return std::unexpected(column_type_error(column, "byte string", type));
    }
    return VILO_TRY(types::id_from_blob(statement_->column_blob_view(column)));
}

std::expected<std::optional<types::Id>, CoreError> Row::optional_id(int column) const {
    if (statement_->column_type(column) == store::SqlType::Null) {
        return std::nullopt;
    }
    auto value = id(column);
    if (!value) {
        return std::unexpected(std::move(value).error());
    }
    return std::optional<types::Id>(*value);
}

}  // namespace vilo::core::doc
