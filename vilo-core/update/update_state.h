// Update state: which releases the PCs of the business know, and which version each PC runs.
//
// A PC holding a checked update package shares its release through the operation log, so the
// others can fetch the package from it; each PC reports when it installs a version or rolls
// one back. Those facts are projections of the log: `releases_known` and `device_versions`
// are emptied and replayed by a rebuild, and their merge rules make the result the same on
// every PC whatever order the operations arrive in: a release row only moves from absent to
// invalid or valid, from invalid to valid, and between rows of the same validity towards the
// smallest (package hash, source); a PC's version row keeps the report with the latest clock,
// and only a PC's report about itself counts. A shared
// manifest is checked against the trusted update keys before anything of it is stored as
// valid. `update_state` is this PC's own bookkeeping and no rebuild touches it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-core/records/update_payloads.h"
#include "vilo-core/update_file/update_file.h"
#include "vilo-core/version/version.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"

namespace vilo::core::update {

using engine::CoreError;
using version::parse_version;
using version::Version;
using version::version_text;

inline constexpr std::string_view kUpdateComponent = "update";
// True while the projections were last rebuilt by a program older than the database.
inline constexpr std::string_view kRebuiltByOlderSetting = "update.rebuilt_by_older";
inline constexpr std::string_view kDiagnosticsSendPermission = "adm.diagnostics.send";

extern const engine::OpKind kUpdateSharedOpKind;
extern const engine::OpKind kUpdateInstalledOpKind;
extern const engine::OpKind kUpdateRolledBackOpKind;
extern const engine::OpKind kDiagnosticsSentOpKind;

// "update" 1: `releases_known`, `device_versions`, `update_state`.
std::vector<store::Migration> update_migrations();

// Applies the three adm.update.* kinds, checking shared manifests against `keys`.
class UpdateProjection final : public engine::Projection {
  public:
    explicit UpdateProjection(update_file::TrustedKeys keys) : keys_(std::move(keys)) {}

    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;

  private:
    update_file::TrustedKeys keys_;
};

// The four kinds, the projection, the migration and `update_state` as a device-local table.
void register_update_component(
    engine::ComponentRegistry& registry,
    const update_file::TrustedKeys& keys = update_file::built_in_update_keys());

// ---- Commands: one engine write, one operation each ----

// Tells the other PCs that this PC holds a checked package of the release.
std::expected<void, CoreError> share_release(engine::Engine& engine, store::Connection& connection,
                                             std::optional<types::Id> actor_user_id,
                                             const records::UpdateShared& release);

enum class VersionChange : std::uint8_t { Installed, RolledBack };

// Records that this PC now runs `to_version` (the payload's device is always this PC).
std::expected<void, CoreError> record_version_change(engine::Engine& engine,
                                                     store::Connection& connection,
                                                     std::string_view from_version,
                                                     std::string_view to_version,
                                                     VersionChange change);

// Needs "adm.diagnostics.send" (`Forbidden` otherwise).
std::expected<void, CoreError> record_diagnostics_sent(engine::Engine& engine,
                                                       store::Connection& connection,
                                                       const perm::Actor& actor,
                                                       const records::DiagnosticsSent& sent);

// ---- Reads ----

struct UpdateCheckState {
    std::optional<std::int64_t> last_check_at;
    std::optional<std::string> last_check_result;

    friend bool operator==(const UpdateCheckState&, const UpdateCheckState&) = default;
};

std::expected<std::optional<UpdateCheckState>, CoreError> read_update_check_state(
    store::Connection& connection);

std::expected<std::vector<std::pair<types::DeviceId, std::string>>, CoreError> list_device_versions(
    store::Connection& connection);

struct KnownRelease {
    std::string version;
    std::optional<std::int64_t> released_at;
    std::optional<std::string> notes_md;
    std::vector<std::uint8_t> manifest_bytes;
    std::vector<std::uint8_t> manifest_sig;
    std::vector<std::uint8_t> package_blob;
    std::int64_t size = 0;
    std::string source;  // the sharing PC's device id, hexadecimal

    friend bool operator==(const KnownRelease&, const KnownRelease&) = default;
};

// The valid releases, newest version first; rows whose version is not a version come last.
std::expected<std::vector<KnownRelease>, CoreError> list_known_releases(
    store::Connection& connection);

// The known releases newer than `running` whose package is not yet in `updates_folder`.
std::expected<std::vector<KnownRelease>, CoreError> releases_to_fetch(
    store::Connection& connection, const std::filesystem::path& updates_folder,
    const Version& running = update_file::program_version());

// Steps recorded in `schema_migrations` that the registry does not know: a newer program has
// opened this database.
std::expected<std::vector<std::pair<std::string, std::uint32_t>>, CoreError> unknown_schema_steps(
    store::Connection& connection, const engine::ComponentRegistry& registry);

struct VersionChangeOutcome {
    std::uint64_t parked_applied = 0;
    bool rebuilt = false;

    friend bool operator==(const VersionChangeOutcome&, const VersionChangeOutcome&) = default;
};

// Start-up after the program version changed: rebuilds when a newer program's steps are in the
// database (and remembers it), applies parked operations after an upgrade or a first start,
// and rebuilds again once a program that knows every step runs after an older one rebuilt.
std::expected<VersionChangeOutcome, CoreError> after_version_change(
    engine::Engine& engine, store::Connection& connection,
    const engine::ComponentRegistry& registry, const std::optional<Version>& last_run_version,
    const Version& running_version);

}  // namespace vilo::core::update
