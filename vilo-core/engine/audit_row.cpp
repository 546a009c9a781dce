// Writing audit rows with secrets masked.

#include "vilo-core/engine/audit_row.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

#include "vilo-core/engine/component_registry.h"
#include "vilo-types/encoding/json_io.h"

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

namespace {

// Writes an operation's details straight into the audit row's text, with the rules the tree
// functions above apply: the value under a secret key is written "***" (and not walked), and
// the entity is taken from the first top-level key ending in "_id". One pass, no tree.
class AuditSink final : public types::encoding::JsonSink {
  public:
    void null_value() override {
        value([&](JsonSink& s) { s.null_value(); });
    }
    void bool_value(bool v) override {
        value([&](JsonSink& s) { s.bool_value(v); });
    }
    void u64_value(std::uint64_t v) override {
        value([&](JsonSink& s) { s.u64_value(v); });
    }
    void i64_value(std::int64_t v) override {
        value([&](JsonSink& s) { s.i64_value(v); });
    }
    void string_value(std::string_view v) override {
        if (capture_state_ == Capture::Next && capture_nesting_ == 0 && !skipping()) {
            entity_text_ = std::string(v);
            capture_state_ = Capture::Done;
            out_.string_value(v);
            return;
        }
        value([&](JsonSink& s) { s.string_value(v); });
    }
    void begin_object() override {
        open([&](JsonSink& s) { s.begin_object(); }, true);
    }
    void begin_array() override {
        open([&](JsonSink& s) { s.begin_array(); }, false);
    }
    void end_object() override {
        close([&](JsonSink& s) { s.end_object(); });
    }
    void end_array() override {
        close([&](JsonSink& s) { s.end_array(); });
    }
    void key(std::string_view name) override {
        if (skipping()) {
            return;
        }
        out_.key(name);
        if (capture_state_ == Capture::Capturing) {
            capture_.key(name);
        }
        const bool top_level = depth_ == 1 && root_is_object_;
        if (top_level && capture_state_ == Capture::None && name.ends_with("_id")) {
            std::string_view entity = name;
            while (entity.ends_with("_id")) {
                entity.remove_suffix(3);
            }
            entity_name_ = std::string(entity);
            capture_state_ = Capture::Next;
        }
        if (is_secret_key(name)) {
            // The value is written as "***" and everything it holds is left out.
            if (capture_state_ == Capture::Next && depth_ == 1) {
                entity_text_ = "***";
                capture_state_ = Capture::Done;
            } else if (capture_state_ == Capture::Capturing) {
                capture_.string_value("***");
            }
            out_.string_value("***");
            skip_nesting_ = 0;
            skip_pending_ = true;
        }
    }

    // The details text and the entity (absent when no top-level key names one).
    std::expected<std::pair<std::string, std::optional<std::string>>, CoreError> finish() && {
        if (error_) {
            return std::unexpected(CoreError(std::move(*error_)));
        }
        auto text = std::move(out_).finish();
        if (!text) {
            return std::unexpected(CoreError(std::move(text).error()));
        }
        std::optional<std::string> entity;
        if (capture_state_ == Capture::Done) {
            entity = entity_name_ + ":" + entity_text_;
        }
        return std::pair{std::move(*text), std::move(entity)};
    }

  private:
    enum class Capture : unsigned char { None, Next, Capturing, Done };

    bool skipping() const { return skip_pending_ || skip_nesting_ > 0; }

    // A scalar value: left out while skipping (a skipped scalar ends the skip).
    template <class F>
    void value(F&& write) {
        if (skip_pending_) {
            skip_pending_ = false;
            return;
        }
        if (skip_nesting_ > 0) {
            return;
        }
        write(out_);
        if (capture_state_ == Capture::Next && depth_ == 1) {
            write(capture_);
            finish_capture();
        } else if (capture_state_ == Capture::Capturing) {
            write(capture_);
        }
    }

    template <class F>
    void open(F&& write, bool object) {
        if (skip_pending_ || skip_nesting_ > 0) {
            skip_pending_ = false;
            ++skip_nesting_;
            return;
        }
        if (depth_ == 0) {
            root_is_object_ = object;
        }
        if (capture_state_ == Capture::Next && depth_ == 1) {
            capture_state_ = Capture::Capturing;
            capture_nesting_ = 0;
        }
        if (capture_state_ == Capture::Capturing) {
            ++capture_nesting_;
            write(capture_);
        }
        ++depth_;
        write(out_);
    }

    template <class F>
    void close(F&& write) {
        if (skip_nesting_ > 0) {
            --skip_nesting_;
            return;
        }
        --depth_;
        write(out_);
        if (capture_state_ == Capture::Capturing) {
            write(capture_);
            if (--capture_nesting_ == 0) {
                finish_capture();
            }
        }
    }

    void finish_capture() {
        auto text = std::move(capture_).finish();
        entity_text_ = text ? std::move(*text) : std::string();
        capture_state_ = Capture::Done;
    }

    types::encoding::TextSink out_;
    types::encoding::TextSink capture_;
    std::size_t depth_ = 0;
    bool root_is_object_ = false;
    bool skip_pending_ = false;
    std::size_t skip_nesting_ = 0;
    Capture capture_state_ = Capture::None;
    std::size_t capture_nesting_ = 0;
    std::string entity_name_;
    std::string entity_text_;
};

}  // namespace

std::expected<void, CoreError> write_audit_row(store::Connection& connection,
                                               const ComponentRegistry& registry,
                                               const oplog::Envelope& op) {
    std::string details = "null";
    std::optional<std::string> entity;
    // A payload that cannot be described still gets its row, with details "null".
    if (const OpKind* kind = registry.op_kind(op.kind); kind != nullptr && kind->describe) {
        AuditSink sink;
        if (kind->describe(op.kind, op.schema_ver, op.payload, sink)) {
            if (auto written = std::move(sink).finish()) {
                details = std::move(written->first);
                entity = std::move(written->second);
            }
        }
    }
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO audit_log(device_id, seq, hlc, user_id, action, entity, summary, "
        "details_json) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        op.device_id, op.seq, op.hlc, op.actor_user_id, op.kind, entity, op.kind, details));
    return {};
}

}  // namespace vilo::core::engine
