// ComponentRegistry: everything the components of the program plug into the engine.
//
// The engine knows no business domain by name. Each component registers its schema as
// numbered migration steps, the event kinds it writes, the projections that apply them,
// and the hooks that run around each engine transaction. The registry is built once at
// start-up, before the engine exists, and is only read afterwards, so any thread may read
// it without a lock.
//
// The registration order is part of the database format: it is the order in which
// migrations run, projections are reset before a rebuild and hooks are called. Components
// are registered in one place, `build_component_registry` (component_registration.h).
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/migrations.h"
#include "vilo-store/transaction.h"
#include "vilo-types/id.h"

namespace vilo::core::engine {

// The verdict on a received operation that continues its author's chain.
enum class Admission : unsigned char { Apply, Park, Reject };

// Run on each operation received from another PC after it is applied; an error undoes
// the operation with its savepoint and stores it "rejected".
using RemoteValidator = std::function<std::expected<void, CoreError>(
    store::Transaction&, const oplog::Envelope&, const OpKind&)>;
// Run before every engine COMMIT: derived tables catch up with what the transaction changed.
using DeriveHook = std::function<std::expected<void, CoreError>(store::Transaction&)>;
// Run only before the COMMIT of a local write, with the acting user.
using CommitCheck = std::function<std::expected<void, CoreError>(
    store::Transaction&, const std::optional<types::Id>& actor_user_id)>;
// Asked for each received operation of a known kind before it is stored.
using AdmissionHook =
    std::function<std::expected<Admission, CoreError>(store::Transaction&, const oplog::Envelope&)>;

class ComponentRegistry {
  public:
    // A new registry: the engine's own migration steps ("oplog" 1 and 2, "core" 1) and
    // `local_settings` as the one device-local table; nothing else.
    ComponentRegistry();

    // ---- Registration, used only while the registry is built ----

    void add_migration(store::Migration migration);
    void add_migrations(std::vector<store::Migration> migrations);
    // A second registration of the same kind replaces the first.
    void register_op_kind(const OpKind& kind);
    // Maps each of the projection's kinds to it (replacing an earlier projection under
    // that kind), then appends it to `projections`.
    void add_projection(std::shared_ptr<const Projection> projection);
    void add_remote_validator(RemoteValidator validator);
    void add_derive_hook(DeriveHook hook);
    void add_commit_check(CommitCheck check);
    void add_device_local_table(std::string table);
    void set_admission_hook(AdmissionHook hook);

    // ---- Lookups ----

    // Absent for a kind nobody registered.
    const OpKind* op_kind(std::string_view kind) const;
    const Projection* projection_for(std::string_view kind) const;
    bool has_projections_by_kind() const { return !projection_by_kind_.empty(); }

    // The registered kind's `describe`; a kind nobody registered fails with
    // NotFound("op kind " + kind).
    std::expected<nlohmann::ordered_json, CoreError> describe_payload(std::string_view kind,
                                                                      std::uint16_t schema_ver,
                                                                      PayloadView payload) const;

    const std::vector<std::shared_ptr<const Projection>>& projections() const {
        return projections_;
    }
    const std::vector<store::Migration>& migrations() const { return migrations_; }
    const std::vector<RemoteValidator>& remote_validators() const { return remote_validators_; }
    const std::vector<DeriveHook>& derive_hooks() const { return derive_hooks_; }
    const std::vector<CommitCheck>& commit_checks() const { return commit_checks_; }
    const std::vector<std::string>& device_local_tables() const { return device_local_tables_; }
    const AdmissionHook& admission_hook() const { return admission_hook_; }

  private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    template <class V>
    using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

    std::vector<std::shared_ptr<const Projection>> projections_;
    std::vector<store::Migration> migrations_;
    std::vector<RemoteValidator> remote_validators_;
    std::vector<DeriveHook> derive_hooks_;
    std::vector<CommitCheck> commit_checks_;
    std::vector<std::string> device_local_tables_;
    TextMap<OpKind> op_kinds_;
    TextMap<std::shared_ptr<const Projection>> projection_by_kind_;
    AdmissionHook admission_hook_;
};

}  // namespace vilo::core::engine
