// The sign-in events: their kinds, encoders, the session projection and registration.
//
// Four replicated, audited kinds without a permission record who signed in, signed out,
// typed a wrong PIN or password, and was locked out. Only a sign-in changes a table: it
// moves the user's `last_sign_in_hlc` forward (never back, so an older sign-in arriving
// late changes nothing), and waits for "user:<id>" when the user has not arrived on this
// PC yet. The payloads carry user ids and counts only, never a secret.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"

namespace vilo::core::session {

// Why a session was left, in the order of their indices; written as text.
enum class SignOutReason : std::uint8_t { Lock, Switch, AutoLock, Exit };

// "lock", "switch", "auto_lock", "exit".
std::string_view sign_out_reason_text(SignOutReason reason);

enum class SignInMethod : std::uint8_t { Pin, Password };

// "pin", "password".
std::string_view sign_in_method_text(SignInMethod method);

extern const engine::OpKind kSignedInKind;
extern const engine::OpKind kSignedOutKind;
extern const engine::OpKind kPinFailedKind;
extern const engine::OpKind kLockedOutKind;

std::expected<engine::OpDraft, engine::CoreError> encode_signed_in(const types::Id& user,
                                                                   const types::DeviceId& device,
                                                                   SignInMethod method);
std::expected<engine::OpDraft, engine::CoreError> encode_signed_out(const types::Id& user,
                                                                    SignOutReason reason);
std::expected<engine::OpDraft, engine::CoreError> encode_pin_failed(const types::Id& user,
                                                                    std::uint32_t attempt);
std::expected<engine::OpDraft, engine::CoreError> encode_locked_out(const types::Id& user,
                                                                    std::uint64_t until);

class SessionProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, engine::CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    std::expected<void, engine::CoreError> reset(engine::WriteContext& ctx) const override;
};

// The four kinds, the session projection and the "session" migration.
void register_session_component(engine::ComponentRegistry& registry);

}  // namespace vilo::core::session
