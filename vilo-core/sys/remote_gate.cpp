// The remote-operation gate.

#include "vilo-core/sys/remote_gate.h"

#include <optional>
#include <string>

#include "vilo-core/engine/projection.h"
#include "vilo-core/records/identity_records.h"
#include "vilo-core/sys/business_identity.h"
#include "vilo-core/sys/root_statement.h"
#include "vilo-crypto/bytes.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::sys {

namespace {

using engine::Admission;
using engine::CoreError;

// What the gate needs of an author's row; read on its own, since the gate runs for every
// received operation and the full device record also reads the log's head.
struct Standing {
    std::string status;
    std::optional<types::Hlc> cutoff;
};

std::expected<std::optional<Standing>, CoreError> standing_of(store::Connection& connection,
                                                              const types::DeviceId& device_id) {
    return store::first_row<CoreError>(
        connection, "SELECT status, revoked_hlc FROM devices WHERE device_id = ?1",
        [](const store::Statement& row) -> std::expected<Standing, CoreError> {
            return Standing{VILO_TRY(row.column_value<std::string>(0)),
                            VILO_TRY(row.column_value<std::optional<types::Hlc>>(1))};
        },
        device_id);
}

// A device event: applied when the business's root key signed its statement about the
// subject PC; parked while this PC knows no business.
template <class Payload>
std::expected<Admission, CoreError> signed_statement(
    engine::WriteContext& ctx, const oplog::Envelope& op,
    std::span<const std::uint8_t> (*extra)(const Payload&, types::HlcBytes&)) {
    const Payload payload = VILO_TRY(engine::read_op_payload<Payload>(op));
    const auto business = VILO_TRY(load_business_identity(ctx.connection()));
    if (!business) {
        return Admission::Park;
    }
    types::HlcBytes scratch{};
    const bool valid =
        root_statement_verifies(business->root_pubkey, payload.root_sig, op.kind,
                                business->business_id, payload.device_id, extra(payload, scratch));
    return valid ? Admission::Apply : Admission::Reject;
}

std::span<const std::uint8_t> code_bytes(const records::DeviceAdmitted& admitted,
                                         types::HlcBytes&) {
    return crypto::as_bytes(admitted.code);
}

template <class Payload>
std::span<const std::uint8_t> cutoff_bytes(const Payload& payload, types::HlcBytes& scratch) {
    scratch = types::encode_hlc(payload.effective_hlc);
    return scratch;
}

std::span<const std::uint8_t> no_bytes(const records::DeviceWipeRequested&, types::HlcBytes&) {
    return {};
}

std::expected<Admission, CoreError> business_created(engine::WriteContext& ctx,
                                                     const oplog::Envelope& op) {
    const auto created = VILO_TRY(engine::read_op_payload<records::BusinessCreated>(op));
    if (created.founding_device != op.device_id) {
        return Admission::Reject;
    }
    const auto business = VILO_TRY(load_business_identity(ctx.connection()));
    if (!business) {
        // How a joining PC learns its business.
        return Admission::Apply;
    }
    const bool same = business->business_id == created.business_id &&
                      business->root_pubkey == created.root_pubkey &&
                      business->founding_device == created.founding_device &&
                      static_cast<std::uint64_t>(business->created_wall) == created.created_wall;
    return same ? Admission::Apply : Admission::Reject;
}

}  // namespace

std::expected<Admission, CoreError> sys_remote_gate(engine::WriteContext& ctx,
                                                    const oplog::Envelope& op) {
    if (op.kind == records::kDeviceRevokedKind) {
        return signed_statement<records::DeviceRevoked>(ctx, op, &cutoff_bytes);
    }
    if (op.kind == records::kDeviceRetiredKind) {
        return signed_statement<records::DeviceRetired>(ctx, op, &cutoff_bytes);
    }
    if (op.kind == records::kDeviceAdmittedKind) {
        return signed_statement<records::DeviceAdmitted>(ctx, op, &code_bytes);
    }
    if (op.kind == records::kDeviceWipeRequestedKind) {
        return signed_statement<records::DeviceWipeRequested>(ctx, op, &no_bytes);
    }
    if (op.kind == records::kBusinessCreatedKind) {
        return business_created(ctx, op);
    }
    const auto author = VILO_TRY(standing_of(ctx.connection(), op.device_id));
    if (!author) {
        // The author's admission has not been applied here yet.
        return Admission::Park;
    }
    if (author->status == "active") {
        return Admission::Apply;
    }
    if (author->cutoff && op.hlc > *author->cutoff) {
        return Admission::Reject;
    }
    return Admission::Apply;
}

}  // namespace vilo::core::sys
