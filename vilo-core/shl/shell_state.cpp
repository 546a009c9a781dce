// The shell state's table, kind, projection and completion command.

#include "vilo-core/shl/shell_state.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/records/admin_records.h"
#include "vilo-types/try.h"

namespace vilo::core::shl {

namespace {

constexpr std::string_view kShellV1 = R"sql(
CREATE TABLE shell_state (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    setup_completed_at INTEGER,
    setup_completed_by BLOB,
    edition TEXT NOT NULL DEFAULT 'general',
    sample_loaded INTEGER NOT NULL DEFAULT 0,
    setup_completed_hlc BLOB
);
INSERT INTO shell_state(id) VALUES (1);
)sql";

}  // namespace

const engine::OpKind kSetupCompletedOpKind{std::nullopt, records::kSetupCompletedKind, 1, true,
                                           &engine::describe_record<records::SetupCompleted>};

std::vector<store::Migration> shell_migrations() {
    return {{std::string(kShellComponent), 1, std::string(kShellV1)}};
}

std::vector<std::string_view> ShellStateProjection::kinds() const {
    return {records::kSetupCompletedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> ShellStateProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const auto completed = VILO_TRY(engine::read_op_payload<records::SetupCompleted>(op));
    VILO_TRY(ctx.connection().execute(
        "UPDATE shell_state SET setup_completed_at = ?1, setup_completed_by = ?2, edition = ?3, "
        "sample_loaded = ?4, setup_completed_hlc = ?5 "
        "WHERE id = 1 AND (setup_completed_hlc IS NULL OR ?5 < setup_completed_hlc)",
        op.hlc.wall_ms, op.actor_user_id, completed.edition, completed.sample_loaded, op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<void, CoreError> ShellStateProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec(
        "UPDATE shell_state SET setup_completed_at = NULL, setup_completed_by = NULL, "
        "edition = 'general', sample_loaded = 0, setup_completed_hlc = NULL"));
    return {};
}

void register_shell_component(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kSetupCompletedOpKind);
    registry.add_projection(std::make_shared<ShellStateProjection>());
    registry.add_migrations(shell_migrations());
}

std::expected<void, CoreError> complete_setup(engine::Engine& engine, store::Connection& connection,
                                              const perm::Actor& actor) {
    // The wizard records no edition but the general one and never loads sample data.
    return engine::write_single_op(engine, connection, actor.user_id, kSetupCompletedOpKind,
                                   records::SetupCompleted{"general", false});
}

}  // namespace vilo::core::shl
