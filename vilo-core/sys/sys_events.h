// The business and device events, and the projection that keeps `business` and `devices`.
//
// Both tables are written only by applying these events, on the PC that made them and on
// every PC that receives them, and again in clock order by a rebuild. Every PC reaches the
// same rows whatever order the events arrive in: the admission with the smallest clock
// keeps a PC's code, name and admitter (a name set by a rename stays); "retired" wins over
// "revoked"; the earliest cut-off wins; the wipe flag only rises; the revocation reason
// follows the revocation with the latest clock. An event about a PC whose row is not here
// yet waits for the PC's admission.
//
// Cutting a PC off reaches back: its operations stamped after the cut-off are marked
// rejected in the log and the projections are rebuilt without them after the commit, so
// nothing a lost or stolen PC did after the cut-off stays on any PC.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"

namespace vilo::core::sys {

using engine::CoreError;

extern const engine::OpKind kBusinessCreatedOpKind;
extern const engine::OpKind kDeviceAdmittedOpKind;
extern const engine::OpKind kDeviceRevokedOpKind;
extern const engine::OpKind kDeviceRetiredOpKind;
extern const engine::OpKind kDeviceWipeRequestedOpKind;

// "device:" and the id's 64 hexadecimal digits: what waits for a PC's admission.
std::string device_entity_key(const types::DeviceId& device_id);

class SysProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Empties `business` and `devices`; the rename projection empties `devices_lww`.
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

// Moves the PC to `status` ("revoked" or "retired"; a retired PC stays retired), keeps the
// earlier of its cut-offs, takes `reason` when `op`'s clock is the latest a reason came with,
// and marks the PC's operations after `cutoff` rejected, asking for a rebuild when any was.
// Waits for the PC's admission when it has no row.
std::expected<engine::ProjectionOutcome, CoreError> set_device_cutoff(
    engine::WriteContext& ctx, const types::DeviceId& device_id, std::string_view status,
    const types::Hlc& cutoff, const std::optional<std::string>& reason, const types::Hlc& op_hlc);

}  // namespace vilo::core::sys
