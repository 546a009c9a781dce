// Reading user rows.

#include "vilo-core/adm_users/user_record.h"

#include <limits>
#include <string_view>

#include "vilo-types/try.h"

namespace vilo::core::adm_users {

namespace {

using engine::CoreError;

constexpr std::string_view kColumns =
    "SELECT id, username, display_name, initials, role_id, pin_hash, password_hash, "
    "pin_must_change, language, auto_lock_min, theme, font_scale, touch_layout, active";

std::expected<std::optional<std::uint16_t>, CoreError> read_u16(const store::Statement& row,
                                                                int column, std::string_view name) {
    if (row.column_is_null(column)) {
        return std::nullopt;
    }
    const std::int64_t value = row.column_int64(column);
    if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) {
        return std::unexpected(CoreError::store("users." + std::string(name) +
                                                " out of range: " + std::to_string(value)));
    }
    return static_cast<std::uint16_t>(value);
}

std::expected<UserRecord, CoreError> read_row(const store::Statement& row) {
    UserRecord user;
    user.id = VILO_TRY(row.column_value<types::Id>(0));
    user.username = row.column_text(1);
    user.display_name = row.column_text(2);
    user.initials = row.column_text(3);
    user.role_id = VILO_TRY(row.column_value<types::Id>(4));
    user.pin_hash = row.column_text(5);
    user.password_hash = row.column<std::optional<std::string>>(6);
    user.pin_must_change = row.column<bool>(7);
    user.language = row.column_text(8);
    user.auto_lock_min = VILO_TRY(read_u16(row, 9, "auto_lock_min"));
    user.theme = row.column<std::optional<std::string>>(10);
    user.font_scale = VILO_TRY(read_u16(row, 11, "font_scale"));
    user.touch_layout = row.column<bool>(12);
    user.active = row.column<bool>(13);
    return user;
}

}  // namespace

std::expected<std::optional<UserRecord>, CoreError> load_user(store::Connection& connection,
                                                              const types::Id& user) {
    store::Statement statement =
        VILO_TRY(connection.prepare(std::string(kColumns) + " FROM users WHERE id = ?1"));
    VILO_TRY(statement.bind_all(user));
    if (!VILO_TRY(statement.step())) {
        return std::nullopt;
    }
    return std::optional<UserRecord>(VILO_TRY(read_row(statement)));
}

std::expected<std::vector<UserRecord>, CoreError> load_users(store::Connection& connection,
                                                             bool include_inactive) {
    const std::string sql = std::string(kColumns) + " FROM users " +
                            (include_inactive ? "" : "WHERE active = 1") +
                            " ORDER BY display_name, username";
    store::Statement statement = VILO_TRY(connection.prepare(sql));
    std::vector<UserRecord> users;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            users.push_back(VILO_TRY(read_row(row)));
            return {};
        }));
    return users;
}

}  // namespace vilo::core::adm_users
