// First-run setup completion: the shell component's one business-wide fact.
//
// The setup wizard's last write records that setup is done; the operation travels to every
// PC, so a PC that joins later knows it too. The single row of `shell_state` keeps the
// completion with the smallest clock (earliest wins), so two PCs that both complete a setup
// end with the same values whatever order they hear of each other. Migration step "shl" 1
// creates the table with its one row.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"

namespace vilo::core::shl {

using engine::CoreError;

inline constexpr std::string_view kShellComponent = "shl";

// No permission key: the wizard writes it before anyone has signed in.
extern const engine::OpKind kSetupCompletedOpKind;

std::vector<store::Migration> shell_migrations();

class ShellStateProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Returns the row to its migration defaults.
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

// The kind, the projection and the migration.
void register_shell_component(engine::ComponentRegistry& registry);

// Records that the actor completed setup (edition "general", no sample data). An approval
// the actor carries is not passed on; no permission is checked.
std::expected<void, CoreError> complete_setup(engine::Engine& engine, store::Connection& connection,
                                              const perm::Actor& actor);

}  // namespace vilo::core::shl
