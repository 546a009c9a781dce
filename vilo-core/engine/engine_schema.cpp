// The engine's own migration step.

#include "vilo-core/engine/engine_schema.h"

namespace vilo::core::engine {

namespace {

constexpr const char* kCoreV1 = R"sql(
CREATE TABLE pending_apply (
    entity_key TEXT NOT NULL,
    device_id BLOB NOT NULL,
    seq INTEGER NOT NULL,
    hlc BLOB NOT NULL,
    PRIMARY KEY (entity_key, device_id, seq)
);
CREATE TABLE engine_flags (
    key TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
CREATE TABLE oplog_forks (
    device_id BLOB NOT NULL,
    seq INTEGER NOT NULL,
    hash BLOB NOT NULL,
    envelope BLOB NOT NULL,
    seen_at INTEGER NOT NULL,
    PRIMARY KEY (device_id, seq, hash)
);
CREATE TABLE local_settings (
    key TEXT PRIMARY KEY,
    value_json TEXT NOT NULL
);
CREATE TABLE audit_log (
    device_id BLOB NOT NULL,
    seq INTEGER NOT NULL,
    hlc BLOB NOT NULL,
    user_id BLOB,
    action TEXT NOT NULL,
    entity TEXT,
    summary TEXT NOT NULL,
    details_json TEXT NOT NULL,
    PRIMARY KEY (device_id, seq)
);
CREATE INDEX audit_log_hlc ON audit_log(hlc);
CREATE INDEX audit_log_user ON audit_log(user_id, hlc);
)sql";

}  // namespace

std::vector<store::Migration> core_migrations() {
    return {store::Migration{"core", 1, std::string(kCoreV1)}};
}

}  // namespace vilo::core::engine
