// The founding, admission, revocation, retirement and wipe-request commands.

#include "vilo-core/sys/device_commands.h"

#include <utility>
#include <variant>

#include "vilo-core/engine/engine_write.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/sys/business_identity.h"
#include "vilo-core/sys/devices.h"
#include "vilo-core/sys/root_statement.h"
#include "vilo-core/sys/sys_events.h"
#include "vilo-crypto/bytes.h"
#include "vilo-types/try.h"

namespace vilo::core::sys {

namespace {

using engine::CommandResult;
using engine::Drafts;
using engine::WriteContext;

constexpr std::string_view kFoundingCode = "A";

std::expected<BusinessIdentity, CoreError> require_business(store::Connection& connection) {
    auto business = VILO_TRY(load_business_identity(connection));
    if (!business) {
        return std::unexpected(CoreError::validation("no business on this PC"));
    }
    return std::move(*business);
}

template <class T>
CommandResult<std::monostate> one_op(const engine::OpKind& kind, const T& payload) {
    Drafts drafts;
    drafts.push_back(VILO_TRY(engine::make_draft(kind, payload)));
    return std::pair{std::monostate{}, std::move(drafts)};
}

template <class F>
std::expected<void, CoreError> write_signed(engine::Engine& engine, store::Connection& connection,
                                            std::optional<types::Id> actor_user_id, F&& command) {
    VILO_TRY(engine::engine_write(engine, connection, std::move(actor_user_id),
                                  std::forward<F>(command)));
    return {};
}

}  // namespace

std::expected<FoundedBusiness, CoreError> found_business(engine::Engine& engine,
                                                         store::Connection& connection,
                                                         std::string_view device_name) {
    oplog::SigningKey root_key = oplog::generate_device_key();
    const types::Id business_id = types::new_id();
    const types::DeviceId self = engine.device_id();
    records::BusinessCreated created{business_id, root_key.public_key(), self,
                                     engine.clock().now_ms()};
    records::DeviceAdmitted admitted{
        self, std::string(kFoundingCode), std::string(device_name), std::nullopt,
        sign_root_statement(root_key, records::kDeviceAdmittedKind, business_id, self,
                            crypto::as_bytes(kFoundingCode))};
    VILO_TRY(engine::engine_write(
        engine, connection, std::nullopt, [&](WriteContext& ctx) -> CommandResult<std::monostate> {
            if (VILO_TRY(load_business_identity(ctx.connection()))) {
                return std::unexpected(
                    CoreError::validation("this PC already belongs to a business"));
            }
            Drafts drafts;
            drafts.push_back(VILO_TRY(engine::make_draft(kBusinessCreatedOpKind, created)));
            drafts.push_back(VILO_TRY(engine::make_draft(kDeviceAdmittedOpKind, admitted)));
            return std::pair{std::monostate{}, std::move(drafts)};
        }));
    return FoundedBusiness{std::move(root_key), business_id};
}

std::expected<std::string, CoreError> admit_device(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const oplog::SigningKey& root_key,
                                                   std::optional<types::Id> actor_user_id,
                                                   const types::DeviceId& device_id,
                                                   std::string_view name) {
    auto written = VILO_TRY(engine::engine_write(
        engine, connection, actor_user_id, [&](WriteContext& ctx) -> CommandResult<std::string> {
            store::Connection& c = ctx.connection();
            const BusinessIdentity business = VILO_TRY(require_business(c));
            if (VILO_TRY(get_device(c, device_id))) {
                return std::unexpected(CoreError::validation("device is already paired"));
            }
            const auto count =
                VILO_TRY(c.query_value<std::uint64_t>("SELECT COUNT(*) FROM devices"));
            std::string code = device_code_for_index(count.value_or(0));
            const records::DeviceAdmitted admitted{
                device_id, code, std::string(name), actor_user_id,
                sign_root_statement(root_key, records::kDeviceAdmittedKind, business.business_id,
                                    device_id, crypto::as_bytes(code))};
            Drafts drafts;
            drafts.push_back(VILO_TRY(engine::make_draft(kDeviceAdmittedOpKind, admitted)));
            return std::pair{std::move(code), std::move(drafts)};
        }));
    return std::move(written.value);
}

std::expected<void, CoreError> revoke_device(engine::Engine& engine, store::Connection& connection,
                                             const oplog::SigningKey& root_key,
                                             std::optional<types::Id> actor_user_id,
                                             const types::DeviceId& device_id,
                                             std::string_view reason) {
    if (device_id == engine.device_id()) {
        return std::unexpected(CoreError::validation("a PC cannot revoke itself"));
    }
    // The smallest clock of this millisecond: every operation the PC stamps in it or later
    // is cut off.
    const types::Hlc effective{engine.clock().now_ms(), 0, types::DeviceId{}};
    return write_signed(
        engine, connection, actor_user_id, [&](WriteContext& ctx) -> CommandResult<std::monostate> {
            const BusinessIdentity business = VILO_TRY(require_business(ctx.connection()));
            if (!VILO_TRY(get_device(ctx.connection(), device_id))) {
                return std::unexpected(CoreError::not_found("device"));
            }
            const types::HlcBytes cutoff = types::encode_hlc(effective);
            return one_op(kDeviceRevokedOpKind,
                          records::DeviceRevoked{
                              device_id, std::string(reason), effective,
                              sign_root_statement(root_key, records::kDeviceRevokedKind,
                                                  business.business_id, device_id, cutoff)});
        });
}

std::expected<void, CoreError> retire_device(engine::Engine& engine, store::Connection& connection,
                                             const oplog::SigningKey& root_key,
                                             std::optional<types::Id> actor_user_id,
                                             const types::DeviceId& device_id,
                                             const types::Hlc& effective_hlc) {
    return write_signed(
        engine, connection, actor_user_id, [&](WriteContext& ctx) -> CommandResult<std::monostate> {
            const BusinessIdentity business = VILO_TRY(require_business(ctx.connection()));
            const types::HlcBytes cutoff = types::encode_hlc(effective_hlc);
            return one_op(kDeviceRetiredOpKind,
                          records::DeviceRetired{
                              device_id, effective_hlc,
                              sign_root_statement(root_key, records::kDeviceRetiredKind,
                                                  business.business_id, device_id, cutoff)});
        });
}

std::expected<void, CoreError> request_remote_wipe(engine::Engine& engine,
                                                   store::Connection& connection,
                                                   const oplog::SigningKey& root_key,
                                                   std::optional<types::Id> actor_user_id,
                                                   const types::DeviceId& device_id) {
    return write_signed(
        engine, connection, actor_user_id, [&](WriteContext& ctx) -> CommandResult<std::monostate> {
            const BusinessIdentity business = VILO_TRY(require_business(ctx.connection()));
            return one_op(
                kDeviceWipeRequestedOpKind,
                records::DeviceWipeRequested{
                    device_id, sign_root_statement(root_key, records::kDeviceWipeRequestedKind,
                                                   business.business_id, device_id, {})});
        });
}

}  // namespace vilo::core::sys
