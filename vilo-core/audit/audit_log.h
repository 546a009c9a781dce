// The audit log's reading side: filters, counts and pages of the rows the engine writes
// (vilo-core/engine/audit_row.h), newest first.
//
// The quick filters ("chips") group actions by what they mean to the user: voids, price
// changes, sign-ins, devices, backups. Each area registers the actions of its own kinds that
// belong to a chip, so the audit area names no domain's kinds. Every filter value and every
// registered action is bound as a parameter; only fixed clauses of this module are added to
// the SQL text.
#pragma once

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::core::audit {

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

// Registers `actions` (exact kinds) under `chip`. A pair registered twice stops the program.
void register_audit_actions(engine::ComponentRegistry& registry, AuditChip chip,
                            std::initializer_list<std::string_view> actions);
// Registers every action beginning with `prefix` ("sys.session.") under `chip`.
void register_audit_prefix(engine::ComponentRegistry& registry, AuditChip chip,
                           std::string_view prefix);

struct AuditFilter {
    AuditChip chip = AuditChip::All;
    std::optional<types::Id> user;
    // Matched literally as the beginning of the action ("%" and "_" are not wildcards).
    std::optional<std::string> action_prefix;
    std::optional<types::DeviceId> device;
    // Milliseconds since 1970: operations at or after `from`, strictly before `to`.
    std::optional<std::uint64_t> from;
    std::optional<std::uint64_t> to;
    // Searched, literally, in the details and the entity.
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

// The number of rows matching the filter (its limit and offset are not used); the chips
// take their actions from `registry`.
std::expected<std::uint64_t, engine::CoreError> count_audit_rows(
    store::Connection& connection, const engine::ComponentRegistry& registry,
    const AuditFilter& filter);

// One page of matching rows, newest first. A stored id or clock of the wrong length fails
// with `Types`.
std::expected<std::vector<AuditRow>, engine::CoreError> page_audit_log(
    store::Connection& connection, const engine::ComponentRegistry& registry,
    const AuditFilter& filter);

}  // namespace vilo::core::audit
