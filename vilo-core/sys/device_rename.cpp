// The rename command and its projection.

#include "vilo-core/sys/device_rename.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <variant>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/engine/lww.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/sys/sys_events.h"
#include "vilo-types/try.h"
#include "vilo-types/unicode_space.h"

namespace vilo::core::sys {

namespace {

constexpr std::string_view kManagePermission = "adm.device.manage";
constexpr std::string_view kHardwarePermission = "adm.hardware.configure";

// The actor may rename this PC with either permission, any other PC only with the first.
std::expected<void, CoreError> check_rename_permission(engine::WriteContext& ctx,
                                                       const perm::Actor& actor,
                                                       const types::DeviceId& device_id) {
    if (VILO_TRY(perm::check_permission(ctx.connection(), actor, kManagePermission))) {
        return {};
    }
    if (device_id != ctx.device_id()) {
        return std::unexpected(CoreError::forbidden(std::string(kManagePermission)));
    }
    if (!VILO_TRY(perm::check_permission(ctx.connection(), actor, kHardwarePermission))) {
        return std::unexpected(CoreError::forbidden(std::string(kHardwarePermission)));
    }
    return {};
}

}  // namespace

const engine::OpKind kDeviceRenamedOpKind{kHardwarePermission, records::kDeviceRenamedKind, 1, true,
                                          &engine::describe_record<records::DeviceRenamed>};

std::expected<void, CoreError> rename_device(engine::Engine& engine, store::Connection& connection,
                                             const perm::Actor& actor,
                                             const types::DeviceId& device_id,
                                             std::string_view name,
                                             std::optional<std::string_view> role_label) {
    const std::string_view trimmed = types::trim_unicode_space(name);
    if (trimmed.empty() || types::count_code_points(trimmed) > kDeviceNameMaxChars) {
        return std::unexpected(CoreError::validation("adm-err-name"));
    }
    records::DeviceRenamed renamed{device_id, std::string(trimmed), std::nullopt};
    if (role_label && !types::is_unicode_blank(*role_label)) {
        renamed.role_label = std::string(types::trim_unicode_space(*role_label));
    }
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            VILO_TRY(check_rename_permission(ctx, actor, device_id));
            const auto device = VILO_TRY(get_device(ctx.connection(), device_id));
            if (!device || device->status != "active") {
                return std::unexpected(CoreError::validation("adm-err-device"));
            }
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(engine::make_draft(kDeviceRenamedOpKind, renamed)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

std::vector<std::string_view> DeviceRenameProjection::kinds() const {
    return {records::kDeviceRenamedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> DeviceRenameProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const auto renamed = VILO_TRY(engine::read_op_payload<records::DeviceRenamed>(op));
    store::Connection& connection = ctx.connection();
    // Stamping the side table for a row that is not here would make the PCs that apply the
    // rename before and after the admission end with different names.
    const auto known = VILO_TRY(connection.query_value<bool>(
        "SELECT EXISTS(SELECT 1 FROM devices WHERE device_id = ?1)", renamed.device_id));
    if (!known.value_or(false)) {
        return engine::ProjectionOutcome::wait(device_entity_key(renamed.device_id));
    }
    if (VILO_TRY(engine::lww_accept(ctx, "devices_lww", renamed.device_id, "name", op.hlc))) {
        VILO_TRY(connection.execute("UPDATE devices SET name = ?2 WHERE device_id = ?1",
                                    renamed.device_id, renamed.name));
    }
    if (VILO_TRY(engine::lww_accept(ctx, "devices_lww", renamed.device_id, "role_label", op.hlc))) {
        VILO_TRY(connection.execute("UPDATE devices SET role_label = ?2 WHERE device_id = ?1",
                                    renamed.device_id, renamed.role_label));
    }
    return engine::ProjectionOutcome::applied();
}

std::expected<void, CoreError> DeviceRenameProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM devices_lww;"));
    return {};
}

}  // namespace vilo::core::sys
