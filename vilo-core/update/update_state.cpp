// The update state's tables, projection, commands, reads and start-up step.

#include "vilo-core/update/update_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <variant>

#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/local_settings.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/update_file/update_import.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::update {

namespace {

using engine::ProjectionOutcome;
using records::DeviceVersionChange;
using records::DiagnosticsSent;
using records::UpdateShared;

constexpr std::string_view kUpdateV1 = R"sql(
CREATE TABLE releases_known (
    version TEXT PRIMARY KEY,
    released_at INTEGER,
    manifest_bytes BLOB,
    manifest_sig BLOB,
    package_blob BLOB,
    size INTEGER,
    notes_md TEXT,
    source TEXT,
    valid INTEGER NOT NULL,
    invalid_reason TEXT
);
CREATE TABLE device_versions (
    device_id BLOB PRIMARY KEY,
    version TEXT,
    changed_hlc BLOB
);
CREATE TABLE update_state (
    id INTEGER PRIMARY KEY CHECK(id=1),
    current_version TEXT,
    previous_version TEXT,
    pending_version TEXT,
    last_check_at INTEGER,
    last_check_result TEXT,
    failed_starts INTEGER DEFAULT 0
);
)sql";

// What a shared release's check concluded.
struct SharedCheck {
    std::optional<update_file::CheckedManifest> manifest;
    std::optional<update_file::UpdateFailure> failure;
};

SharedCheck check_shared(const UpdateShared& shared, const update_file::TrustedKeys& keys) {
    auto checked =
        update_file::decode_release_manifest(shared.manifest_bytes, shared.manifest_sig, keys);
    if (!checked) {
        return {std::nullopt, checked.error()};
    }
    if (version_text(checked->version) != shared.version ||
        shared.size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return {std::nullopt, update_file::UpdateFailure::Format};
    }
    return {std::move(*checked), std::nullopt};
}

std::expected<ProjectionOutcome, CoreError> apply_shared(store::Connection& c,
                                                         const oplog::Envelope& op,
                                                         const update_file::TrustedKeys& keys) {
    const auto shared =
        VILO_TRY(types::encoding::read_payload<UpdateShared>(op.kind, op.schema_ver, op.payload));
    const SharedCheck check = check_shared(shared, keys);
    const std::string source = op.device_id.text();

    {
        auto existing = VILO_TRY(
            c.prepare("SELECT valid, package_blob, source FROM releases_known WHERE version = ?1"));
        VILO_TRY(existing.bind_all(shared.version));
        if (VILO_TRY(existing.step())) {
            // A valid row beats an invalid one; between two of the same validity the smaller
            // (package hash, source) wins, so every PC keeps the same row in any arrival order.
            const bool old_valid = VILO_TRY(existing.column_value<bool>(0));
            const bool new_valid = !check.failure;
            if (old_valid != new_valid) {
                if (old_valid) {
                    return ProjectionOutcome::applied();
                }
            } else {
                const auto old_blob =
                    VILO_TRY(existing.column_value<std::span<const std::uint8_t>>(1));
                const auto old_source = VILO_TRY(existing.column_value<std::string_view>(2));
                const bool smaller =
                    std::lexicographical_compare(shared.package_blob.begin(),
                                                 shared.package_blob.end(), old_blob.begin(),
                                                 old_blob.end()) ||
                    (std::equal(shared.package_blob.begin(), shared.package_blob.end(),
                                old_blob.begin(), old_blob.end()) &&
                     std::string_view(source) < old_source);
                if (!smaller) {
                    return ProjectionOutcome::applied();
                }
            }
        }
    }

    std::optional<std::int64_t> released_at;
    std::optional<std::string> notes;
    std::optional<std::int64_t> size;
    std::optional<std::string_view> reason;
    if (check.manifest) {
        released_at = check.manifest->released_at_ms;
        notes = check.manifest->manifest.notes_md;
    }
    if (shared.size <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        size = static_cast<std::int64_t>(shared.size);
    }
    if (check.failure) {
        reason = update_file::failure_name(*check.failure);
    }
    VILO_TRY(c.execute(
        "INSERT OR REPLACE INTO releases_known (version, released_at, manifest_bytes, "
        "manifest_sig, package_blob, size, notes_md, source, valid, invalid_reason) VALUES (?1, "
        "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        shared.version, released_at, shared.manifest_bytes, shared.manifest_sig,
        shared.package_blob, size, notes, source, check.manifest.has_value(), reason));
    return ProjectionOutcome::applied();
}

std::expected<ProjectionOutcome, CoreError> apply_version_change(store::Connection& c,
                                                                 const oplog::Envelope& op) {
    const auto change = VILO_TRY(
        types::encoding::read_payload<DeviceVersionChange>(op.kind, op.schema_ver, op.payload));
    // A PC reports only its own version: a report about another PC is kept in the log but
    // changes nothing, so no PC can set what another one is said to run.
    if (change.device_id != op.device_id) {
        return ProjectionOutcome::applied();
    }
    VILO_TRY(c.execute(
        "INSERT INTO device_versions (device_id, version, changed_hlc) VALUES (?1, ?2, ?3) ON "
        "CONFLICT(device_id) DO UPDATE SET version = excluded.version, changed_hlc = "
        "excluded.changed_hlc WHERE excluded.changed_hlc > device_versions.changed_hlc",
        change.device_id, change.to_version, op.hlc));
    return ProjectionOutcome::applied();
}

}  // namespace

const engine::OpKind kUpdateSharedOpKind{std::nullopt, records::kUpdateSharedKind, 1, false,
                                         &engine::describe_record<UpdateShared>};
const engine::OpKind kUpdateInstalledOpKind{std::nullopt, records::kUpdateInstalledKind, 1, true,
                                            &engine::describe_record<DeviceVersionChange>};
const engine::OpKind kUpdateRolledBackOpKind{std::nullopt, records::kUpdateRolledBackKind, 1, true,
                                             &engine::describe_record<DeviceVersionChange>};
const engine::OpKind kDiagnosticsSentOpKind{std::nullopt, records::kDiagnosticsSentKind, 1, true,
                                            &engine::describe_record<DiagnosticsSent>};

std::vector<store::Migration> update_migrations() {
    return {{std::string(kUpdateComponent), 1, std::string(kUpdateV1)}};
}

std::vector<std::string_view> UpdateProjection::kinds() const {
    return {records::kUpdateSharedKind, records::kUpdateInstalledKind,
            records::kUpdateRolledBackKind};
}

std::expected<ProjectionOutcome, CoreError> UpdateProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kUpdateSharedKind) {
        return apply_shared(ctx.connection(), op, keys_);
    }
    if (op.kind == records::kUpdateInstalledKind || op.kind == records::kUpdateRolledBackKind) {
        return apply_version_change(ctx.connection(), op);
    }
    return std::unexpected(CoreError::not_found("update projector cannot apply " + op.kind));
}

std::expected<void, CoreError> UpdateProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM releases_known; DELETE FROM device_versions;"));
    return {};
}

void register_update_component(engine::ComponentRegistry& registry,
                               const update_file::TrustedKeys& keys) {
    registry.add_migrations(update_migrations());
    for (const engine::OpKind* kind : {&kUpdateSharedOpKind, &kUpdateInstalledOpKind,
                                       &kUpdateRolledBackOpKind, &kDiagnosticsSentOpKind}) {
        registry.register_op_kind(*kind);
    }
    registry.add_projection(std::make_shared<UpdateProjection>(keys));
    registry.add_device_local_table("update_state");
}

std::expected<void, CoreError> share_release(engine::Engine& engine, store::Connection& connection,
                                             std::optional<types::Id> actor_user_id,
                                             const UpdateShared& release) {
    return engine::write_single_op(engine, connection, actor_user_id, kUpdateSharedOpKind, release);
}

std::expected<void, CoreError> record_version_change(engine::Engine& engine,
                                                     store::Connection& connection,
                                                     std::string_view from_version,
                                                     std::string_view to_version,
                                                     VersionChange change) {
    const DeviceVersionChange payload{engine.device_id(), std::string(from_version),
                                      std::string(to_version)};
    return engine::write_single_op(
        engine, connection, std::nullopt,
        change == VersionChange::Installed ? kUpdateInstalledOpKind : kUpdateRolledBackOpKind,
        payload);
}

std::expected<void, CoreError> record_diagnostics_sent(engine::Engine& engine,
                                                       store::Connection& connection,
                                                       const perm::Actor& actor,
                                                       const DiagnosticsSent& sent) {
    auto draft = VILO_TRY(engine::make_draft(kDiagnosticsSentOpKind, sent));
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            const bool allowed = VILO_TRY(
                perm::check_permission(ctx.connection(), actor, kDiagnosticsSendPermission));
            if (!allowed) {
                return std::unexpected(
                    CoreError::forbidden(std::string(kDiagnosticsSendPermission)));
            }
            engine::Drafts drafts;
            drafts.push_back(std::move(draft));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

std::expected<std::optional<UpdateCheckState>, CoreError> read_update_check_state(
    store::Connection& connection) {
    auto statement = VILO_TRY(connection.prepare(
        "SELECT last_check_at, last_check_result FROM update_state WHERE id = 1"));
    VILO_TRY(statement.bind_all());
    if (!VILO_TRY(statement.step())) {
        return std::optional<UpdateCheckState>();
    }
    return std::optional<UpdateCheckState>(
        UpdateCheckState{VILO_TRY(statement.column_value<std::optional<std::int64_t>>(0)),
                         VILO_TRY(statement.column_value<std::optional<std::string>>(1))});
}

std::expected<std::vector<std::pair<types::DeviceId, std::string>>, CoreError> list_device_versions(
    store::Connection& connection) {
    auto statement = VILO_TRY(
        connection.prepare("SELECT device_id, version FROM device_versions ORDER BY device_id"));
    VILO_TRY(statement.bind_all());
    std::vector<std::pair<types::DeviceId, std::string>> out;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            auto device = VILO_TRY(row.column_value<types::DeviceId>(0));
            out.emplace_back(device, VILO_TRY(row.column_value<std::string>(1)));
            return {};
        }));
    return out;
}

std::expected<std::vector<KnownRelease>, CoreError> list_known_releases(
    store::Connection& connection) {
    auto statement = VILO_TRY(connection.prepare(
        "SELECT version, released_at, notes_md, manifest_bytes, manifest_sig, package_blob, "
        "size, source FROM releases_known WHERE valid = 1"));
    VILO_TRY(statement.bind_all());
    std::vector<KnownRelease> out;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            using Bytes = std::vector<std::uint8_t>;
            out.push_back(KnownRelease{
                VILO_TRY(row.column_value<std::string>(0)),
                VILO_TRY(row.column_value<std::optional<std::int64_t>>(1)),
                VILO_TRY(row.column_value<std::optional<std::string>>(2)),
                VILO_TRY(row.column_value<Bytes>(3)), VILO_TRY(row.column_value<Bytes>(4)),
                VILO_TRY(row.column_value<Bytes>(5)),
                VILO_TRY(row.column_value<std::optional<std::int64_t>>(6)).value_or(0),
                VILO_TRY(row.column_value<std::optional<std::string>>(7)).value_or("")});
            return {};
        }));
    // Newest version first; texts that are not versions after every version.
    std::stable_sort(out.begin(), out.end(), [](const KnownRelease& a, const KnownRelease& b) {
        const auto va = parse_version(a.version);
        const auto vb = parse_version(b.version);
        if (va && vb) {
            return *va > *vb;
        }
        return va.has_value() && !vb.has_value();
    });
    return out;
}

std::expected<std::vector<KnownRelease>, CoreError> releases_to_fetch(
    store::Connection& connection, const std::filesystem::path& updates_folder,
    const Version& running) {
    auto known = VILO_TRY(list_known_releases(connection));
    std::vector<KnownRelease> out;
    for (auto& release : known) {
        const auto version = parse_version(release.version);
        if (!version || !(*version > running)) {
            continue;
        }
        std::error_code ec;
        if (std::filesystem::exists(update_file::update_package_path(updates_folder, *version),
                                    ec)) {
            continue;
        }
        out.push_back(std::move(release));
    }
    return out;
}

std::expected<std::vector<std::pair<std::string, std::uint32_t>>, CoreError> unknown_schema_steps(
    store::Connection& connection, const engine::ComponentRegistry& registry) {
    std::set<std::pair<std::string, std::uint32_t>, std::less<>> known;
    for (const auto& migration : registry.migrations()) {
        known.emplace(migration.component, migration.version);
    }
    auto statement = VILO_TRY(connection.prepare(
        "SELECT component, version FROM schema_migrations ORDER BY component, version"));
    VILO_TRY(statement.bind_all());
    std::vector<std::pair<std::string, std::uint32_t>> out;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            std::pair<std::string, std::uint32_t> step{
                VILO_TRY(row.column_value<std::string>(0)),
                VILO_TRY(row.column_value<std::uint32_t>(1))};
            if (!known.contains(step)) {
                out.push_back(std::move(step));
            }
            return {};
        }));
    return out;
}

std::expected<VersionChangeOutcome, CoreError> after_version_change(
    engine::Engine& engine, store::Connection& connection,
    const engine::ComponentRegistry& registry, const std::optional<Version>& last_run_version,
    const Version& running_version) {
    VersionChangeOutcome outcome;
    const auto unknown = VILO_TRY(unknown_schema_steps(connection, registry));
    if (!unknown.empty()) {
        // Keep only what this program understands.
        VILO_TRY(engine::rebuild_projections(engine, connection));
        VILO_TRY(engine::write_local_setting(connection, kRebuiltByOlderSetting, true));
        outcome.rebuilt = true;
    }
    if (!last_run_version || *last_run_version < running_version) {
        const auto report = VILO_TRY(engine::retry_parked_transaction(engine, connection));
        outcome.parked_applied = report.applied;
    }
    if (unknown.empty()) {
        const auto rebuilt_by_older =
            VILO_TRY(engine::read_local_setting<bool>(connection, kRebuiltByOlderSetting));
        if (rebuilt_by_older.value_or(false)) {
            VILO_TRY(engine::rebuild_projections(engine, connection));
            VILO_TRY(engine::write_local_setting(connection, kRebuiltByOlderSetting, false));
            outcome.rebuilt = true;
        }
    }
    return outcome;
}

}  // namespace vilo::core::update
