// Encoding, describing and applying the sign-in events.

#include "vilo-core/session/session_events.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>

#include "vilo-core/adm_users/user_events.h"
#include "vilo-core/audit/audit_log.h"
#include "vilo-core/records/id_text.h"
#include "vilo-core/records/session_payloads.h"
#include "vilo-core/session/session_schema.h"
#include "vilo-types/encoding/codec.h"
#include "vilo-types/try.h"

namespace vilo::core::session {

namespace {

using engine::CoreError;
using engine::ProjectionOutcome;
using records::SessionLockedOut;
using records::SessionPinFailed;
using records::SessionSignedIn;
using records::SessionSignedOut;

}  // namespace

const engine::OpKind kSignedInKind{std::nullopt, records::kSessionSignedInKind, 1, true,
                                   &engine::describe_record<SessionSignedIn>};
const engine::OpKind kSignedOutKind{std::nullopt, records::kSessionSignedOutKind, 1, true,
                                    &engine::describe_record<SessionSignedOut>};
const engine::OpKind kPinFailedKind{std::nullopt, records::kSessionPinFailedKind, 1, true,
                                    &engine::describe_record<SessionPinFailed>};
const engine::OpKind kLockedOutKind{std::nullopt, records::kSessionLockedOutKind, 1, true,
                                    &engine::describe_record<SessionLockedOut>};

std::string_view sign_out_reason_text(SignOutReason reason) {
    static constexpr std::array<std::string_view, 4> kTexts = {"lock", "switch", "auto_lock",
                                                               "exit"};
    return kTexts[static_cast<std::size_t>(reason)];
}

std::string_view sign_in_method_text(SignInMethod method) {
    return method == SignInMethod::Pin ? "pin" : "password";
}

std::expected<engine::OpDraft, CoreError> encode_signed_in(const types::Id& user,
                                                           const types::DeviceId& device,
                                                           SignInMethod method) {
    return engine::make_draft(
        kSignedInKind, SessionSignedIn{user, device, std::string(sign_in_method_text(method))});
}

std::expected<engine::OpDraft, CoreError> encode_signed_out(const types::Id& user,
                                                            SignOutReason reason) {
    return engine::make_draft(kSignedOutKind,
                              SessionSignedOut{user, std::string(sign_out_reason_text(reason))});
}

std::expected<engine::OpDraft, CoreError> encode_pin_failed(const types::Id& user,
                                                            std::uint32_t attempt) {
    return engine::make_draft(kPinFailedKind, SessionPinFailed{user, attempt});
}

std::expected<engine::OpDraft, CoreError> encode_locked_out(const types::Id& user,
                                                            std::uint64_t until) {
    return engine::make_draft(kLockedOutKind, SessionLockedOut{user, until});
}

std::vector<std::string_view> SessionProjection::kinds() const {
    return {records::kSessionSignedInKind};
}

std::expected<ProjectionOutcome, CoreError> SessionProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind != records::kSessionSignedInKind) {
        return std::unexpected(CoreError::not_found("session projector cannot apply " + op.kind));
    }
    const auto signed_in = VILO_TRY(engine::read_op_payload<SessionSignedIn>(op));
    store::Connection& c = ctx.connection();
    VILO_TRY(
        c.execute("UPDATE users SET last_sign_in_hlc = ?2 WHERE id = ?1 AND "
                  "(last_sign_in_hlc IS NULL OR last_sign_in_hlc < ?2)",
                  signed_in.user_id, op.hlc));
    if (c.changes() == 0) {
        const auto exists = VILO_TRY(c.query_value<bool>(
            "SELECT EXISTS(SELECT 1 FROM users WHERE id = ?1)", signed_in.user_id));
        if (!exists.value_or(false)) {
            return ProjectionOutcome::wait(adm_users::user_entity_key(signed_in.user_id));
        }
    }
    return ProjectionOutcome::applied();
}

std::expected<void, CoreError> SessionProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("UPDATE users SET last_sign_in_hlc = NULL"));
    return {};
}

void register_session_component(engine::ComponentRegistry& registry) {
    for (const engine::OpKind* kind :
         {&kSignedInKind, &kSignedOutKind, &kPinFailedKind, &kLockedOutKind}) {
        registry.register_op_kind(*kind);
    }
    registry.add_projection(std::make_shared<SessionProjection>());
    registry.add_migrations(session_migrations());
    audit::register_audit_prefix(registry, audit::AuditChip::SignIns, "sys.session.");
}

}  // namespace vilo::core::session
