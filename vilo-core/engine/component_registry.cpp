// The component registry's registration and lookups.

#include "vilo-core/engine/component_registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

#include "vilo-core/engine/engine_schema.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-types/encoding/json_io.h"
#include "vilo-types/fatal.h"

namespace vilo::core::engine {

namespace {

bool is_identifier(std::string_view name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

}  // namespace

void registration_fault(std::string_view what, std::string_view name) {
    types::fatal("component registry: " + std::string(what) + " " + std::string(name));
}

ComponentRegistry::ComponentRegistry() {
    add_migrations(oplog::oplog_migrations());
    add_migrations(core_migrations());
    device_local_tables_.emplace_back("local_settings");
}

void ComponentRegistry::add_migration(store::Migration migration) {
    const bool repeated =
        std::any_of(migrations_.begin(), migrations_.end(), [&](const store::Migration& m) {
            return m.component == migration.component && m.version == migration.version;
        });
    if (repeated) {
        registration_fault("migration step registered twice:",
                           migration.component + " v" + std::to_string(migration.version));
    }
    migrations_.push_back(std::move(migration));
}

void ComponentRegistry::add_migrations(std::vector<store::Migration> migrations) {
    for (auto& migration : migrations) {
        add_migration(std::move(migration));
    }
}

void ComponentRegistry::register_op_kind(const OpKind& kind) {
    if (!op_kinds_.emplace(std::string(kind.kind), kind).second) {
        registration_fault("event kind registered twice:", kind.kind);
    }
}

void ComponentRegistry::add_projection(std::shared_ptr<const Projection> projection) {
    for (std::string_view kind : projection->kinds()) {
        if (!projection_by_kind_.emplace(std::string(kind), projection).second) {
            registration_fault("event kind applied by two projections:", kind);
        }
    }
    projections_.push_back(std::move(projection));
}

void ComponentRegistry::add_remote_validator(RemoteValidator validator) {
    remote_validators_.push_back(std::move(validator));
}

void ComponentRegistry::add_derive_hook(DeriveHook hook) {
    derive_hooks_.push_back(std::move(hook));
}

void ComponentRegistry::add_commit_check(CommitCheck check) {
    commit_checks_.push_back(std::move(check));
}

void ComponentRegistry::add_device_local_table(std::string table) {
    if (std::find(device_local_tables_.begin(), device_local_tables_.end(), table) !=
        device_local_tables_.end()) {
        registration_fault("device-local table registered twice:", table);
    }
    device_local_tables_.push_back(std::move(table));
}

void ComponentRegistry::set_admission_hook(AdmissionHook hook) {
    if (admission_hook_) {
        registration_fault("admission hook set twice", "");
    }
    admission_hook_ = std::move(hook);
}

void ComponentRegistry::add_lww_table(std::string_view side_table) {
    constexpr std::string_view kSuffix = "_lww";
    if (!is_identifier(side_table) || side_table.size() <= kSuffix.size() ||
        !side_table.ends_with(kSuffix)) {
        registration_fault("not a side table name:", side_table);
    }
    const std::string name(side_table);
    if (!lww_by_name_.emplace(name, lww_tables_.size()).second) {
        registration_fault("side table registered twice:", side_table);
    }
    // The incoming clock is written only over a strictly smaller stored one (BLOBs compare
    // bytewise, as the encoded clocks order), so exactly one row changes on acceptance.
    lww_tables_.push_back(
        LwwTable{name, "INSERT INTO " + name +
                           "(entity_id, field, hlc) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(entity_id, field) DO UPDATE SET hlc = excluded.hlc "
                           "WHERE excluded.hlc > " +
                           name + ".hlc"});
}

const OpKind* ComponentRegistry::op_kind(std::string_view kind) const {
    auto found = op_kinds_.find(kind);
    return found == op_kinds_.end() ? nullptr : &found->second;
}

const Projection* ComponentRegistry::projection_for(std::string_view kind) const {
    auto found = projection_by_kind_.find(kind);
    return found == projection_by_kind_.end() ? nullptr : found->second.get();
}

const LwwTable* ComponentRegistry::lww_table(std::string_view side_table) const {
    auto found = lww_by_name_.find(side_table);
    return found == lww_by_name_.end() ? nullptr : &lww_tables_[found->second];
}

std::expected<nlohmann::ordered_json, CoreError> ComponentRegistry::describe_payload(
    std::string_view kind, std::uint16_t schema_ver, PayloadView payload) const {
    const OpKind* found = op_kind(kind);
    if (found == nullptr) {
        return std::unexpected(CoreError::not_found("op kind " + std::string(kind)));
    }
    if (found->describe == nullptr) {
        // A kind declared without a describer has no JSON form to show.
        return std::unexpected(CoreError::encoding(std::string(kind) + ": no describer"));
    }
    try {
        types::encoding::TreeSink tree;
        VILO_TRY(found->describe(kind, schema_ver, payload, tree));
        auto written = std::move(tree).finish();
        if (!written) {
            return std::unexpected(CoreError(std::move(written).error()));
        }
        return std::move(*written);
    } catch (const std::exception& e) {
        return std::unexpected(CoreError::encoding(e.what()));
    }
}

}  // namespace vilo::core::engine
