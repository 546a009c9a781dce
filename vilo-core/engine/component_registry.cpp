// The component registry's registration and lookups.

#include "vilo-core/engine/component_registry.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "vilo-core/engine/engine_schema.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {

ComponentRegistry::ComponentRegistry() {
    add_migrations(oplog::oplog_migrations());
    add_migrations(core_migrations());
    device_local_tables_.emplace_back("local_settings");
}

void ComponentRegistry::add_migration(store::Migration migration) {
    migrations_.push_back(std::move(migration));
}

void ComponentRegistry::add_migrations(std::vector<store::Migration> migrations) {
    for (auto& migration : migrations) {
        migrations_.push_back(std::move(migration));
    }
}

void ComponentRegistry::register_op_kind(const OpKind& kind) {
    op_kinds_.insert_or_assign(std::string(kind.kind), kind);
}

void ComponentRegistry::add_projection(std::shared_ptr<const Projection> projection) {
    for (std::string_view kind : projection->kinds()) {
        projection_by_kind_.insert_or_assign(std::string(kind), projection);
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
    device_local_tables_.push_back(std::move(table));
}

void ComponentRegistry::set_admission_hook(AdmissionHook hook) {
    admission_hook_ = std::move(hook);
}

const OpKind* ComponentRegistry::op_kind(std::string_view kind) const {
    auto found = op_kinds_.find(kind);
    return found == op_kinds_.end() ? nullptr : &found->second;
}

const Projection* ComponentRegistry::projection_for(std::string_view kind) const {
    auto found = projection_by_kind_.find(kind);
    return found == projection_by_kind_.end() ? nullptr : found->second.get();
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
        return found->describe(kind, schema_ver, payload);
    } catch (const std::exception& e) {
        return std::unexpected(CoreError::encoding(e.what()));
    }
}

}  // namespace vilo::core::engine
