// Renaming a PC: its display name and optional role label, merged per field.
//
// A rename writes both fields under one clock; every PC keeps, field by field, the value of
// the rename with the greatest clock (`devices_lww`), whatever order they arrive in. A rename
// of a PC whose row is not here yet waits for the PC's admission, and an admission that
// replaces an earlier one keeps the name a rename set, so all PCs show the same name.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/perm/actor.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"

namespace vilo::core::sys {

using engine::CoreError;

// The longest name, in characters.
inline constexpr std::size_t kDeviceNameMaxChars = 40;

extern const engine::OpKind kDeviceRenamedOpKind;

// The name is trimmed and must keep 1 to 40 characters (`Validation` "adm-err-name", before
// any transaction); the label is trimmed and a blank one is none. Renaming another PC needs
// "adm.device.manage"; this PC also "adm.hardware.configure". Only an active PC can be
// renamed (`Validation` "adm-err-device").
std::expected<void, CoreError> rename_device(engine::Engine& engine, store::Connection& connection,
                                             const perm::Actor& actor,
                                             const types::DeviceId& device_id,
                                             std::string_view name,
                                             std::optional<std::string_view> role_label);

class DeviceRenameProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Empties `devices_lww`.
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

}  // namespace vilo::core::sys
