// The "perm" migrations and the seed that reads the built-in catalogue.

#include "vilo-core/perm/perm_schema.h"

#include <array>
#include <optional>
#include <string>

#include "vilo-core/perm/permissions_tsv.h"
#include "vilo-types/fatal.h"
#include "vilo-types/fixed_decimal.h"
#include "vilo-types/rate.h"
#include "vilo-types/try.h"

namespace vilo::core::perm {

namespace {

constexpr std::string_view kCreateTables =
    "CREATE TABLE permissions (\n"
    "    key TEXT PRIMARY KEY,\n"
    "    area TEXT NOT NULL,\n"
    "    kind TEXT NOT NULL CHECK (kind IN ('flag','limit')),\n"
    "    unit TEXT,\n"
    "    description_msg TEXT NOT NULL,\n"
    "    since_version TEXT NOT NULL\n"
    ");\n"
    "CREATE TABLE roles (\n"
    "    id BLOB PRIMARY KEY,\n"
    "    name TEXT NOT NULL,\n"
    "    preset TEXT CHECK (preset IN ('owner','manager','cashier')),\n"
    "    active INTEGER NOT NULL DEFAULT 1,\n"
    "    cloned_from BLOB\n"
    ");\n"
    "CREATE TABLE role_permissions (\n"
    "    role_id BLOB NOT NULL,\n"
    "    permission_key TEXT NOT NULL REFERENCES permissions(key),\n"
    "    flag INTEGER,\n"
    "    limit_value INTEGER,\n"
    "    hlc BLOB NOT NULL,\n"
    "    PRIMARY KEY (role_id, permission_key)\n"
    ");\n";

constexpr std::string_view kCreateRolesLww =
    "-- last-writer-wins stamps for a custom role's name and active state.\n"
    "-- Grants merge on role_permissions.hlc.\n"
    "CREATE TABLE roles_lww (\n"
    "    entity_id BLOB,\n"
    "    field TEXT,\n"
    "    hlc BLOB,\n"
    "    PRIMARY KEY (entity_id, field)\n"
    ");\n";

struct PresetRole {
    types::Id id;
    std::string_view name;
    std::string_view preset;
};

constexpr std::array<PresetRole, 3> kPresetRoles{{
    {owner_role_id, "Owner", "owner"},
    {manager_role_id, "Manager", "manager"},
    {cashier_role_id, "Cashier", "cashier"},
}};

enum class Unit { None, Money, Pct };

struct Grant {
    std::optional<std::int64_t> flag;
    std::optional<std::int64_t> limit_value;
};

[[noreturn]] void stop(std::string text) {
    types::fatal(text);
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

Grant read_grant(Unit unit, std::string_view cell) {
    if (unit == Unit::None) {
        return {cell.starts_with("\u2713") ? 1 : 0, std::nullopt};
    }
    if (cell == "\u2014" || cell == "\u2717") {
        return {};
    }
    if (unit == Unit::Pct) {
        while (cell.ends_with('%')) {
            cell.remove_suffix(1);
        }
        const auto rate = types::parse_rate(cell);
        if (!rate) {
            stop("percent limit");
        }
        return {std::nullopt, rate->raw()};
    }
    std::string digits;
    for (const char c : cell) {
        if (c != ',') {
            digits.push_back(c);
        }
    }
    const auto money = types::parse_fixed_decimal(digits, 2);
    if (!money) {
        stop("money limit");
    }
    return {std::nullopt, *money};
}

std::expected<void, store::SqliteError> seed_line(store::Connection& connection,
                                                  std::string_view line) {
    const auto fields = split_tabs(line);
    if (fields.size() != 5) {
        stop("bad permissions.tsv line: " + std::string(line));
    }
    const std::string_view key = fields[0];
    const std::string_view kind = fields[1];
    Unit unit = Unit::None;
    std::optional<std::string_view> unit_text;
    if (kind == "F") {
        unit = Unit::None;
    } else if (kind == "L (money)") {
        unit = Unit::Money;
        unit_text = "money";
    } else if (kind == "L (%)") {
        unit = Unit::Pct;
        unit_text = "pct";
    } else {
        stop("unknown permission kind " + std::string(kind) + " for " + std::string(key));
    }
    const std::string_view area = key.substr(0, key.find('.'));
    std::string description = "perm-" + std::string(key);
    for (char& c : description) {
        if (c == '.') {
            c = '-';
        }
    }
    VILO_TRY(connection.execute(
        "INSERT INTO permissions(key, area, kind, unit, description_msg, since_version) "
        "VALUES (?1, ?2, ?3, ?4, ?5, '1.0')",
        key, area, unit == Unit::None ? "flag" : "limit", unit_text, description));
    for (std::size_t i = 0; i < kPresetRoles.size(); ++i) {
        const Grant grant = read_grant(unit, trim(fields[2 + i]));
        VILO_TRY(connection.execute(
            "INSERT INTO role_permissions(role_id, permission_key, flag, limit_value, hlc) "
            "VALUES (?1, ?2, ?3, ?4, zeroblob(44))",
            kPresetRoles[i].id, key, grant.flag, grant.limit_value));
    }
    return {};
}

}  // namespace

std::expected<void, store::SqliteError> seed_permissions(store::Transaction& transaction) {
    store::Connection& connection = transaction.connection();
    for (const PresetRole& role : kPresetRoles) {
        VILO_TRY(
            connection.execute("INSERT INTO roles(id, name, preset, active) VALUES (?1, ?2, ?3, 1)",
                               role.id, role.name, role.preset));
    }
    std::string_view text = permissions_tsv();
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (trim(line).empty()) {
            continue;
        }
        VILO_TRY(seed_line(connection, line));
    }
    return {};
}

std::expected<void, store::SqliteError> flag_rebuild_for_parked_grants(
    store::Transaction& transaction) {
    store::Connection& connection = transaction.connection();
    const auto waiting = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM pending_apply p JOIN permissions k "
        "ON p.entity_key = ?1 || k.key)",
        kPermEntityPrefix));
    if (waiting.value_or(false)) {
        VILO_TRY(connection.exec(
            "INSERT OR REPLACE INTO engine_flags(key, value) VALUES ('needs_rebuild', 1)"));
    }
    return {};
}

std::string perm_entity_key(std::string_view permission_key) {
    return std::string(kPermEntityPrefix) + std::string(permission_key);
}

std::vector<store::Migration> perm_migrations() {
    const std::string component(kPermComponent);
    return {
        {component, 1, std::string(kCreateTables)},
        {component, 2, store::MigrationFunction(seed_permissions)},
        {component, 3, std::string(kCreateRolesLww)},
        {component, 4, store::MigrationFunction(flag_rebuild_for_parked_grants)},
    };
}

}  // namespace vilo::core::perm
