// The audit log: who did what, where and when, for every audited operation this PC holds.
//
// The engine writes one row per operation of an audited kind, inside the transaction that
// applies the operation, for this PC's own operations and received ones alike; a rebuild
// deletes every row and writes them again from the operation log, so each PC shows the
// same rows for the same operations. Secrets never reach the table: before the payload's
// JSON is stored, every value under a key that contains "hash", "pin", "password",
// "secret", "ciphertext" or "sig" is replaced by "***".
//
// The reading side filters, counts and pages the rows, newest first. Every filter value is
// bound as a parameter; only fixed clauses of this module are added to the SQL text.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::audit {

// Replaces, in place, the value of every object entry whose key contains one of the six
// secret words (a case-sensitive substring test) by the string "***"; walks every other
// object and array. A masked value is not walked further.
void redact_secret_fields(nlohmann::ordered_json& tree);

// The record an operation is about, from its details: the first key ending in "_id", with
// every trailing "_id" removed, a colon, and the value (a string without quotes, anything
// else as compact JSON). Absent when details is not an object or has no such key.
std::optional<std::string> audit_entity(const nlohmann::ordered_json& details);

// Writes the audit row of one operation (INSERT OR IGNORE: a second write of the same
// operation leaves the first row). A payload that cannot be described still gets a row,
// with details "null" and no entity. Fails only with the database's error.
std::expected<void, engine::CoreError> write_audit_row(store::Connection& connection,
                                                       const engine::ComponentRegistry& registry,
                                                       const oplog::Envelope& op);

// The quick filters of the audit screen.
enum class AuditChip : std::uint8_t {
    All,
    Voids,
    PriceChanges,
    Discounts,
    SignIns,
    Devices,
    Backups,
};

struct AuditFilter {
    AuditChip chip = AuditChip::All;
    std::optional<types::Id> user;
    // Matched literally as the beginning of the action ("%" and "_" are not wildcards).
    std::optional<std::string> action_prefix;
    std::optional<types::DeviceId> device;
    // Milliseconds since 1970: operations at or after `from`, strictly before `to`.
    std::optional<std::uint64_t> from;
    std::optional<std::uint64_t> to;
    // Searched in the details and the entity; "%" and "_" act as wildcards.
    std::optional<std::string> search;
    std::uint32_t limit = 50;
    std::uint32_t offset = 0;
};

struct AuditRow {
    types::DeviceId device_id;
    std::uint64_t seq = 0;
    types::Hlc hlc;
    std::optional<types::Id> user_id;
    std::string action;
    std::optional<std::string> entity;
    std::string summary;
    std::string details_json;

    friend bool operator==(const AuditRow&, const AuditRow&) = default;
};

// The number of rows matching the filter (its limit and offset are not used).
std::expected<std::uint64_t, engine::CoreError> count_audit_rows(store::Connection& connection,
                                                                 const AuditFilter& filter);

// One page of matching rows, newest first. A stored id or clock of the wrong length fails
// with `Types`.
std::expected<std::vector<AuditRow>, engine::CoreError> page_audit_log(
    store::Connection& connection, const AuditFilter& filter);

}  // namespace vilo::core::audit
