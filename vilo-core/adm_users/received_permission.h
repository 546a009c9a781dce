// The check of operations received from other PCs: did the author hold what the operation
// needed?
//
// A PC cannot stop another from sending an operation whose author lacked the permission: the
// log is the truth, and a verified operation is applied. Every PC therefore judges each
// operation it receives, after applying it, by its own users and role tables, and records the
// first permission the author's role lacked in `permission_mismatches` (one row per operation;
// rows are never removed, not even by a rebuild). The owner sees them in the attention list.
// Nothing else changes: the operation stays applied.
//
// What an operation needs is its kind's registered permission, with these exceptions: a user's
// own PIN, password and escrow need nothing, anyone else's need "adm.user.manage"; a setting's
// key decides its permission; a conversion needs the permission of the document it made; a
// customer change that touches credit terms also needs "cus.customer.credit_edit", tested
// first; a supplier bill whose three-way check was overridden is judged again for the
// approving user. A user created by itself (the first owner, made without a signed-in user)
// counts as lacking "adm.user.manage" unless it comes from the PC that founded the business:
// otherwise any PC could make its own owner and none would notice. Kinds whose names begin
// with "sys." are never judged.
#pragma once

#include <expected>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-oplog/envelope.h"

namespace vilo::core::adm_users {

// A payload it must read and cannot fails with the reader's `Encoding` error, a stored role
// id of the wrong length with the id's error; the engine then treats the operation as failed.
std::expected<void, engine::CoreError> check_received_permission(engine::WriteContext& ctx,
                                                                 const oplog::Envelope& op,
                                                                 const engine::OpKind& kind);

}  // namespace vilo::core::adm_users
