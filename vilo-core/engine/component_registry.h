// ComponentRegistry: everything the components of the program plug into the engine.
//
// The engine knows no business domain by name. Each component registers its schema as
// numbered migration steps, the event kinds it writes, the projections that apply them,
// the hooks that run around each engine transaction and its last-writer-wins side tables.
// Cross-cutting services (the audit log's filters, the attention list, ...) keep lists of
// their own in the registry as typed extensions, filled by the same registrations, so a
// new domain plugs into them without any of them naming it. The registry is built once at
// start-up, before the engine exists, and is only read afterwards, so any thread may read
// it without a lock.
//
// The registration order is part of the database format: it is the order in which
// migrations run, projections are reset before a rebuild and hooks are called. The one
// list of components in that order is the composition root (vilo-core/components).
//
// Every registration is a constant of the program, so registering the same migration
// step, kind, projection kind, side table, device-local table or admission hook twice is
// a programming error: it stops the program at start-up instead of silently replacing
// the first.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/migrations.h"

namespace vilo::core::engine {

// The verdict on a received operation that continues its author's chain.
enum class Admission : unsigned char { Apply, Park, Reject };

// Run on each operation received from another PC after it is applied; an error undoes
// the operation with its savepoint and stores it "rejected".
using RemoteValidator = std::function<std::expected<void, CoreError>(
    WriteContext&, const oplog::Envelope&, const OpKind&)>;
// Run before every engine COMMIT: derived tables catch up with what the transaction changed.
using DeriveHook = std::function<std::expected<void, CoreError>(WriteContext&)>;
// Run only before the COMMIT of a local write; the context carries the acting user.
using CommitCheck = std::function<std::expected<void, CoreError>(WriteContext&)>;
// Asked for each received operation of a known kind before it is stored.
using AdmissionHook =
    std::function<std::expected<Admission, CoreError>(WriteContext&, const oplog::Envelope&)>;

// A last-writer-wins side table with its upsert, formatted once from the registered name.
struct LwwTable {
    std::string name;
    std::string upsert;
};

namespace detail {
// One address per type, the key of a registry extension.
template <class T>
const void* extension_tag() {
    static const char tag = 0;
    return &tag;
}
}  // namespace detail

class ComponentRegistry {
  public:
    // A new registry: the engine's own migration steps ("oplog" 1 to 3, "core" 1) and
    // `local_settings` as the one device-local table; nothing else.
    ComponentRegistry();

    // ---- Registration, used only while the registry is built ----

    void add_migration(store::Migration migration);
    void add_migrations(std::vector<store::Migration> migrations);
    void register_op_kind(const OpKind& kind);
    // Maps each of the projection's kinds to it, then appends it to `projections`.
    void add_projection(std::shared_ptr<const Projection> projection);
    void add_remote_validator(RemoteValidator validator);
    void add_derive_hook(DeriveHook hook);
    void add_commit_check(CommitCheck check);
    void add_device_local_table(std::string table);
    void set_admission_hook(AdmissionHook hook);
    // A side table "<table>_lww" (entity_id, field, hlc) that `lww_accept` may write. The
    // name is a constant of the registering component: letters, digits and '_', ending in
    // "_lww". Only registered names ever reach SQL text.
    void add_lww_table(std::string_view side_table);

    // The extension of type Ext, made on first use: the list a cross-cutting service keeps
    // in the registry (Ext must be default-constructible).
    template <class Ext>
    Ext& extension() {
        const void* tag = detail::extension_tag<Ext>();
        for (auto& [key, value] : extensions_) {
            if (key == tag) {
                return *static_cast<Ext*>(value.get());
            }
        }
        auto made = std::make_shared<Ext>();
        Ext& out = *made;
        extensions_.emplace_back(tag, std::move(made));
        return out;
    }

    // ---- Lookups ----

    // Absent for a kind nobody registered.
    const OpKind* op_kind(std::string_view kind) const;
    const Projection* projection_for(std::string_view kind) const;
    const LwwTable* lww_table(std::string_view side_table) const;

    // The extension of type Ext, or null when nothing registered into it.
    template <class Ext>
    const Ext* find_extension() const {
        const void* tag = detail::extension_tag<Ext>();
        for (const auto& [key, value] : extensions_) {
            if (key == tag) {
                return static_cast<const Ext*>(value.get());
            }
        }
        return nullptr;
    }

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
    // The registered side tables, in registration order.
    const std::vector<LwwTable>& lww_tables() const { return lww_tables_; }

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
    std::vector<LwwTable> lww_tables_;
    TextMap<std::size_t> lww_by_name_;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> extensions_;
};

// Stops the program: a registration repeated or malformed (a programming error).
[[noreturn]] void registration_fault(std::string_view what, std::string_view name);

}  // namespace vilo::core::engine
