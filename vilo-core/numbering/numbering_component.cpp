// The numbering component.

#include "vilo-core/numbering/numbering_component.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <span>
#include <utility>
#include <variant>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/numbering/number_series.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/sys/devices.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::core::numbering {

namespace {

constexpr std::string_view kCompanyEditPermission = "adm.company.edit";

}  // namespace

const engine::OpKind kNumberFormatSetOp{kCompanyEditPermission, records::kNumberFormatSetKind, 1,
                                        true, &engine::describe_record<records::NumberFormatSet>};

std::vector<std::string_view> NumberingProjection::kinds() const {
    return {records::kNumberFormatSetKind};
}

std::expected<engine::ProjectionOutcome, engine::CoreError> NumberingProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    const auto change = VILO_TRY(types::encoding::read_payload<records::NumberFormatSet>(
        records::kNumberFormatSetKind, op.schema_ver, op.payload));
    VILO_TRY(apply_number_format_set(ctx.connection(), change, op.hlc));
    return engine::ProjectionOutcome::applied();
}

std::expected<void, engine::CoreError> NumberingProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM numbering_formats;"));
    return {};
}

std::expected<void, engine::CoreError> apply_number_format_set(
    store::Connection& connection, const records::NumberFormatSet& change, const types::Hlc& hlc) {
    // The business-wide format is stored under the empty device id.
    const std::span<const std::uint8_t> device =
        change.device_id ? std::span<const std::uint8_t>(change.device_id->bytes())
                         : std::span<const std::uint8_t>();
    VILO_TRY(connection.execute(
        "INSERT INTO numbering_formats(series_key, device_id, prefix, format, reset_rule, hlc) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(series_key, device_id) DO UPDATE SET "
        "prefix = excluded.prefix, format = excluded.format, reset_rule = excluded.reset_rule, "
        "hlc = excluded.hlc WHERE excluded.hlc > numbering_formats.hlc",
        change.series_key, device, change.prefix, change.format, reset_rule_word(change.reset_rule),
        hlc));
    return {};
}

void register_numbering_component(engine::ComponentRegistry& registry) {
    registry.add_migrations(numbering_migrations());
    registry.register_op_kind(kNumberFormatSetOp);
    registry.add_projection(std::make_shared<NumberingProjection>());
}

std::expected<void, engine::CoreError> set_number_format(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         const perm::Actor& actor,
                                                         const records::NumberFormatSet& change) {
    // Checks of the text alone run before the transaction.
    VILO_TRY(check_number_prefix(change.prefix));
    VILO_TRY(validate_number_format(change.format, change.reset_rule));
    VILO_TRY(engine::engine_write(
        engine, connection, actor.user_id,
        [&](engine::WriteContext& ctx) -> engine::CommandResult<std::monostate> {
            if (!VILO_TRY(
                    perm::check_permission(ctx.connection(), actor, kCompanyEditPermission))) {
                return std::unexpected(
                    engine::CoreError::forbidden(std::string(kCompanyEditPermission)));
            }
            if (change.device_id) {
                const auto device = VILO_TRY(sys::get_device(ctx.connection(), *change.device_id));
                if (!device || device->status != "active") {
                    return std::unexpected(engine::CoreError::validation("adm-err-device"));
                }
            }
            if (VILO_TRY(reset_rule_locked(ctx.connection(), change))) {
                return std::unexpected(engine::CoreError::validation("adm-err-reset-locked"));
            }
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(engine::make_draft(kNumberFormatSetOp, change)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return {};
}

}  // namespace vilo::core::numbering
