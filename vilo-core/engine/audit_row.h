// The audit row of an operation: who did what, where and when, with secrets masked.
//
// The engine writes one row per operation of an audited kind, inside the transaction that
// applies the operation, for this PC's own operations and received ones alike; a rebuild
// deletes every row and writes them again from the operation log, so each PC shows the
// same rows for the same operations. The reading side (filters, pages) is the audit area's.
//
// Secrets never reach the table: before the payload's JSON is stored, every value under a
// key one of whose words (the key split on '_') is "hash", "pin", "password", "secret",
// "ciphertext", "sig", "seed" or "token" is replaced by "***". Whole words, so that
// "pin_hash" and "manifest_sig" are masked while "shipping_address" is shown.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/engine/core_error.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"

namespace vilo::core::engine {

class ComponentRegistry;

// Whether a JSON key names a secret by the rule above.
bool is_secret_key(std::string_view key);

// Replaces, in place, the value of every object entry whose key names a secret by "***";
// walks every other object and array. A masked value is not walked further.
void redact_secret_fields(nlohmann::ordered_json& tree);

// The record an operation is about, from its details: the first key ending in "_id", with
// every trailing "_id" removed, a colon, and the value (a string without quotes, anything
// else as compact JSON). Absent when details is not an object or has no such key.
std::optional<std::string> audit_entity(const nlohmann::ordered_json& details);

// Writes the audit row of one operation (INSERT OR IGNORE: a second write of the same
// operation leaves the first row). A payload that cannot be described still gets a row,
// with details "null" and no entity. Fails only with the database's error.
std::expected<void, CoreError> write_audit_row(store::Connection& connection,
                                               const ComponentRegistry& registry,
                                               const oplog::Envelope& op);

}  // namespace vilo::core::engine
