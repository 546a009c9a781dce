// The business and device events' kinds and projection.

#include "vilo-core/sys/sys_events.h"

#include <nlohmann/json.hpp>

#include "vilo-core/engine/lww.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-types/try.h"

namespace vilo::core::sys {

namespace {

using engine::ProjectionOutcome;
using records::BusinessCreated;
using records::DeviceAdmitted;
using records::DeviceRetired;
using records::DeviceRevoked;
using records::DeviceWipeRequested;

std::expected<ProjectionOutcome, CoreError> apply_business_created(engine::WriteContext& ctx,
                                                                   const oplog::Envelope& op) {
    const auto created = VILO_TRY(engine::read_op_payload<BusinessCreated>(op));
    // The first row stays: a business is founded once.
    VILO_TRY(ctx.connection().execute(
        "INSERT OR IGNORE INTO business(id, business_id, root_pubkey, founding_device, "
        "created_wall) VALUES (1, ?1, ?2, ?3, ?4)",
        created.business_id, created.root_pubkey, created.founding_device, created.created_wall));
    return ProjectionOutcome::applied();
}

std::expected<ProjectionOutcome, CoreError> apply_device_admitted(engine::WriteContext& ctx,
                                                                  const oplog::Envelope& op) {
    const auto admitted = VILO_TRY(engine::read_op_payload<DeviceAdmitted>(op));
    // A second admission of the PC replaces code, name and admitter only when its clock is
    // smaller, and never the status; a name a rename set (its clock is in `devices_lww`) is
    // later than any admission and stays.
    VILO_TRY(ctx.connection().execute(
        "INSERT INTO devices(device_id, code, name, status, admitted_hlc, admitted_by) "
        "VALUES (?1, ?2, ?3, 'active', ?4, ?5) "
        "ON CONFLICT(device_id) DO UPDATE SET code = excluded.code, "
        "name = CASE WHEN EXISTS (SELECT 1 FROM devices_lww WHERE entity_id = "
        "excluded.device_id AND field = 'name') THEN devices.name ELSE excluded.name END, "
        "admitted_hlc = excluded.admitted_hlc, admitted_by = excluded.admitted_by "
        "WHERE excluded.admitted_hlc < devices.admitted_hlc",
        admitted.device_id, admitted.code, admitted.name, op.hlc, admitted.admitted_by_user));
    return ProjectionOutcome::release(device_entity_key(admitted.device_id));
}

std::expected<ProjectionOutcome, CoreError> apply_wipe_requested(engine::WriteContext& ctx,
                                                                 const oplog::Envelope& op) {
    const auto wipe = VILO_TRY(engine::read_op_payload<DeviceWipeRequested>(op));
    store::Connection& connection = ctx.connection();
    VILO_TRY(connection.execute("UPDATE devices SET wipe_requested = 1 WHERE device_id = ?1",
                                wipe.device_id));
    if (connection.changes() == 0) {
        return ProjectionOutcome::wait(device_entity_key(wipe.device_id));
    }
    return ProjectionOutcome::applied();
}

}  // namespace

const engine::OpKind kBusinessCreatedOpKind{std::nullopt, records::kBusinessCreatedKind, 1, true,
                                            &engine::describe_record<BusinessCreated>};
const engine::OpKind kDeviceAdmittedOpKind{"adm.device.manage", records::kDeviceAdmittedKind, 1,
                                           true, &engine::describe_record<DeviceAdmitted>};
const engine::OpKind kDeviceRevokedOpKind{"adm.device.manage", records::kDeviceRevokedKind, 1, true,
                                          &engine::describe_record<DeviceRevoked>};
const engine::OpKind kDeviceRetiredOpKind{std::nullopt, records::kDeviceRetiredKind, 1, true,
                                          &engine::describe_record<DeviceRetired>};
const engine::OpKind kDeviceWipeRequestedOpKind{"adm.device.manage",
                                                records::kDeviceWipeRequestedKind, 1, true,
                                                &engine::describe_record<DeviceWipeRequested>};

std::string device_entity_key(const types::DeviceId& device_id) {
    return "device:" + device_id.text();
}

std::vector<std::string_view> SysProjection::kinds() const {
    return {records::kBusinessCreatedKind, records::kDeviceAdmittedKind,
            records::kDeviceRevokedKind, records::kDeviceRetiredKind,
            records::kDeviceWipeRequestedKind};
}

std::expected<ProjectionOutcome, CoreError> SysProjection::apply(engine::WriteContext& ctx,
                                                                 const oplog::Envelope& op) const {
    if (op.kind == records::kBusinessCreatedKind) {
        return apply_business_created(ctx, op);
    }
    if (op.kind == records::kDeviceAdmittedKind) {
        return apply_device_admitted(ctx, op);
    }
    if (op.kind == records::kDeviceRevokedKind) {
        const auto revoked = VILO_TRY(engine::read_op_payload<DeviceRevoked>(op));
        return set_device_cutoff(ctx, revoked.device_id, "revoked", revoked.effective_hlc,
                                 revoked.reason, op.hlc);
    }
    if (op.kind == records::kDeviceRetiredKind) {
        const auto retired = VILO_TRY(engine::read_op_payload<DeviceRetired>(op));
        return set_device_cutoff(ctx, retired.device_id, "retired", retired.effective_hlc,
                                 std::nullopt, op.hlc);
    }
    if (op.kind == records::kDeviceWipeRequestedKind) {
        return apply_wipe_requested(ctx, op);
    }
    return std::unexpected(CoreError::not_found("sys projector cannot apply " + op.kind));
}

std::expected<void, CoreError> SysProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM business; DELETE FROM devices;"));
    return {};
}

std::expected<ProjectionOutcome, CoreError> set_device_cutoff(
    engine::WriteContext& ctx, const types::DeviceId& device_id, std::string_view status,
    const types::Hlc& cutoff, const std::optional<std::string>& reason, const types::Hlc& op_hlc) {
    store::Connection& connection = ctx.connection();
    VILO_TRY(connection.execute(
        "UPDATE devices SET status = CASE WHEN status = 'retired' THEN 'retired' ELSE ?2 END, "
        "revoked_hlc = CASE WHEN revoked_hlc IS NULL OR revoked_hlc > ?3 THEN ?3 "
        "ELSE revoked_hlc END WHERE device_id = ?1",
        device_id, status, cutoff));
    if (connection.changes() == 0) {
        return ProjectionOutcome::wait(device_entity_key(device_id));
    }
    // The reason of the revocation with the latest clock, whatever order they arrive in.
    if (reason &&
        VILO_TRY(engine::lww_accept(ctx, "devices_lww", device_id, "revoke_reason", op_hlc))) {
        VILO_TRY(connection.execute("UPDATE devices SET revoke_reason = ?2 WHERE device_id = ?1",
                                    device_id, *reason));
    }
    if (VILO_TRY(oplog::reject_ops_after(connection, device_id, cutoff)) > 0) {
        VILO_TRY(engine::set_rebuild_flag(connection));
    }
    return ProjectionOutcome::applied();
}

}  // namespace vilo::core::sys
