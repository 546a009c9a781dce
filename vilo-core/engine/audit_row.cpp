// Writing audit rows with secrets masked.

#include "vilo-core/engine/audit_row.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

#include "vilo-core/engine/component_registry.h"

namespace vilo::core::engine {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 8> kSecretWords = {"hash",       "pin", "password", "secret",
                                                          "ciphertext", "sig", "seed",     "token"};

// Compact text; text that is not valid UTF-8 (which a decoded record never holds) is
// replaced rather than failing the operation's transaction.
std::string compact_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

bool is_secret_key(std::string_view key) {
    while (!key.empty()) {
        const std::size_t end = key.find('_');
        const std::string_view word = key.substr(0, end);
        for (std::string_view secret : kSecretWords) {
            if (word == secret) {
                return true;
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        key.remove_prefix(end + 1);
    }
    return false;
}

void redact_secret_fields(Json& tree) {
    if (tree.is_array()) {
        for (Json& element : tree) {
            redact_secret_fields(element);
        }
    } else if (tree.is_object()) {
        for (auto& [key, value] : tree.items()) {
            if (is_secret_key(key)) {
                value = "***";
            } else {
                redact_secret_fields(value);
            }
        }
    }
}

std::optional<std::string> audit_entity(const Json& details) {
    if (!details.is_object()) {
        return std::nullopt;
    }
    for (const auto& [key, value] : details.items()) {
        std::string_view name = key;
        if (!name.ends_with("_id")) {
            continue;
        }
        while (name.ends_with("_id")) {
            name.remove_suffix(3);
        }
        std::string entity(name);
        entity += ':';
        entity += value.is_string() ? value.get<std::string>() : compact_text(value);
        return entity;
    }
    return std::nullopt;
}

std::expected<void, CoreError> write_audit_row(store::Connection& connection,
                                               const ComponentRegistry& registry,
                                               const oplog::Envelope& op) {
    Json details;
    if (auto described = registry.describe_payload(op.kind, op.schema_ver, op.payload)) {
        details = std::move(*described);
    }
    redact_secret_fields(details);
    const std::optional<std::string> entity = audit_entity(details);
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO audit_log(device_id, seq, hlc, user_id, action, entity, summary, "
        "details_json) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        op.device_id, op.seq, op.hlc, op.actor_user_id, op.kind, entity, op.kind,
        compact_text(details)));
    return {};
}

}  // namespace vilo::core::engine
