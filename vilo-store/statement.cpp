// Statement: binding, stepping and reading one prepared statement.

#include "vilo-store/statement.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <limits>

#include "vilo-store/statement_cache.h"
#include "vilo-types/encoding/compact.h"
#include "vilo-types/try.h"

namespace vilo::store {

namespace {

SqliteError statement_error(sqlite3_stmt* stmt, int rc) {
    sqlite3* db = sqlite3_db_handle(stmt);
    // The connection's message belongs to `rc` only when it recorded that code.
    if (db != nullptr && sqlite3_extended_errcode(db) == rc) {
        return SqliteError{rc, sqlite3_errmsg(db)};
    }
    return SqliteError{rc, sqlite3_errstr(rc)};
}

SqlType sql_type_of(int code) {
    switch (code) {
        case SQLITE_INTEGER:
            return SqlType::Integer;
        case SQLITE_FLOAT:
            return SqlType::Float;
        case SQLITE_TEXT:
            return SqlType::Text;
        case SQLITE_BLOB:
            return SqlType::Blob;
        default:
            return SqlType::Null;
    }
}

std::string_view class_name(SqlType type) {
    switch (type) {
        case SqlType::Integer:
            return "INTEGER";
        case SqlType::Float:
            return "REAL";
        case SqlType::Text:
            return "TEXT";
        case SqlType::Blob:
            return "BLOB";
        case SqlType::Null:
            return "NULL";
    }
    return "NULL";
}

std::expected<void, SqliteError> bind_result(sqlite3_stmt* stmt, int rc) {
    if (rc != SQLITE_OK) {
        return std::unexpected(statement_error(stmt, rc));
    }
    return {};
}

}  // namespace

Statement::Statement(sqlite3_stmt* stmt, std::weak_ptr<detail::StatementCache> cache, void* slot)
    : stmt_(stmt), cache_(std::move(cache)), slot_(slot) {}

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)),
      cache_(std::move(other.cache_)),
      slot_(std::exchange(other.slot_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        stmt_ = std::exchange(other.stmt_, nullptr);
        cache_ = std::move(other.cache_);
        slot_ = std::exchange(other.slot_, nullptr);
    }
    return *this;
}

Statement::~Statement() {
    release();
}

void Statement::release() noexcept {
    if (stmt_ == nullptr) {
        return;
    }
    sqlite3_stmt* stmt = std::exchange(stmt_, nullptr);
    if (auto cache = cache_.lock()) {
        try {
            cache->give_back(static_cast<detail::StatementCache::Slot*>(slot_), stmt);
            return;
        } catch (...) {
            // Out of memory while caching: finalize below instead.
        }
    }
    sqlite3_finalize(stmt);
}

std::expected<bool, SqliteError> Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    return std::unexpected(statement_error(stmt_, rc));
}

std::expected<void, SqliteError> Statement::run() {
    for (;;) {
        auto more = step();
        if (!more) {
            return std::unexpected(std::move(more).error());
        }
        if (!*more) {
            return {};
        }
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::parameter_count() const {
    return sqlite3_bind_parameter_count(stmt_);
}

std::expected<void, SqliteError> Statement::bind_params(const SqlParams& params) {
    reset();
    VILO_TRY(check_parameter_count(static_cast<int>(params.size())));
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        VILO_TRY(std::visit([&](const auto& value) { return bind(index, value); }, params[i]));
    }
    return {};
}

std::expected<void, SqliteError> Statement::check_parameter_count(int given) const {
    const int wanted = parameter_count();
    if (wanted != given) {
        return std::unexpected(SqliteError{
            SQLITE_RANGE, fmt::format("statement takes {} parameters, {} given", wanted, given)});
    }
    return {};
}

std::expected<void, SqliteError> Statement::bind_int64(int index, std::int64_t value) {
    return bind_result(stmt_, sqlite3_bind_int64(stmt_, index, value));
}

std::expected<void, SqliteError> Statement::bind_uint64(int index, std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::unexpected(SqliteError::mismatch(
            fmt::format("{} does not fit a signed 64-bit SQL integer", value)));
    }
    return bind_int64(index, static_cast<std::int64_t>(value));
}

std::expected<void, SqliteError> Statement::bind_double(int index, double value) {
    return bind_result(stmt_, sqlite3_bind_double(stmt_, index, value));
}

std::expected<void, SqliteError> Statement::bind_text(int index, std::string_view value) {
    // A null data pointer would bind NULL; an empty text must stay an empty text.
    const char* data = value.data() != nullptr ? value.data() : "";
    return bind_result(stmt_, sqlite3_bind_text64(stmt_, index, data, value.size(),
                                                  SQLITE_TRANSIENT, SQLITE_UTF8));
}

std::expected<void, SqliteError> Statement::bind_blob(int index,
                                                      std::span<const std::uint8_t> value) {
    if (value.empty()) {
        // sqlite3_bind_blob with no bytes binds NULL; an empty BLOB is not NULL.
        return bind_result(stmt_, sqlite3_bind_zeroblob(stmt_, index, 0));
    }
    return bind_result(
        stmt_, sqlite3_bind_blob64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT));
}

std::expected<void, SqliteError> Statement::bind_null(int index) {
    return bind_result(stmt_, sqlite3_bind_null(stmt_, index));
}

int Statement::column_count() const {
    return sqlite3_column_count(stmt_);
}

std::string_view Statement::column_name(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

SqlType Statement::column_type(int column) const {
    return sql_type_of(sqlite3_column_type(stmt_, column));
}

bool Statement::column_is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t Statement::column_int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::column_double(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string_view Statement::column_text_view(int column) const {
    // The pointer first, then the length: that order keeps the length in the
    // text's own encoding.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr) {
        return {};
    }
    return std::string_view(text, static_cast<std::size_t>(size));
}

std::string Statement::column_text(int column) const {
    return std::string(column_text_view(column));
}

std::span<const std::uint8_t> Statement::column_blob_view(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr) {
        return {};
    }
    return std::span<const std::uint8_t>(data, static_cast<std::size_t>(size));
}

std::vector<std::uint8_t> Statement::column_blob(int column) const {
    auto bytes = column_blob_view(column);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::expected<void, ColumnError> Statement::expect_class(int column, SqlType wanted,
                                                         std::string_view expected) const {
    const SqlType found = column_type(column);
    if (found != wanted) {
        return std::unexpected(ColumnError::wrong_class(column, expected, class_name(found)));
    }
    return {};
}

std::expected<std::int64_t, ColumnError> Statement::checked_integer(int column, std::int64_t min,
                                                                    std::int64_t max,
                                                                    std::string_view range) const {
    VILO_TRY(expect_class(column, SqlType::Integer, "integer"));
    const std::int64_t value = column_int64(column);
    if (value < min || value > max) {
        return std::unexpected(ColumnError::out_of_range(column, value, range));
    }
    return value;
}

// The checked text and blob readings look the column's value up once and read its class
// and bytes from it: rows are many, and each column call looks the value up again. The value
// is read only after its class matched, so no conversion ever happens.
std::expected<std::string_view, ColumnError> Statement::checked_text(int column) const {
    sqlite3_value* value = sqlite3_column_value(stmt_, column);
    const SqlType found = sql_type_of(sqlite3_value_type(value));
    if (found != SqlType::Text) {
        return std::unexpected(ColumnError::wrong_class(column, "text", class_name(found)));
    }
    // The pointer first, then the length, as column_text_view reads them.
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const std::string_view text =
        data != nullptr
            ? std::string_view(data, static_cast<std::size_t>(sqlite3_value_bytes(value)))
            : std::string_view();
    if (!types::encoding::is_valid_utf8(text)) {
        return std::unexpected(ColumnError::not_utf8(column));
    }
    return text;
}

std::expected<std::span<const std::uint8_t>, ColumnError> Statement::checked_blob(
    int column) const {
    sqlite3_value* value = sqlite3_column_value(stmt_, column);
    const SqlType found = sql_type_of(sqlite3_value_type(value));
    if (found != SqlType::Blob) {
        return std::unexpected(ColumnError::wrong_class(column, "byte string", class_name(found)));
    }
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_value_blob(value));
    if (data == nullptr) {
        return std::span<const std::uint8_t>();
    }
    return std::span<const std::uint8_t>(data,
                                         static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

}  // namespace vilo::store
