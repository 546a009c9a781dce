// Transfers between money accounts (till to safe, safe to bank, bank to petty cash) and their
// reversal.
//
// A transfer is a numbered document of type "money_transfer" with two movements, one leaving
// the `from` account and one entering the `to` account; its reversal keeps them and adds the
// two opposite movements. Both commands run under "csh.transfer.post". A till's cash moves
// only on the till's own PC; a transfer that touches this PC's till carries the shift open at
// the time, and only that shift (or, for a transfer made without one, a PC without an open
// shift) may reverse it.
//
// Applying is the same on every PC: the posting inserts the document and its movements once,
// releasing "document:" and the document id; a reversal that arrives first waits for it. Two
// reversals of one transfer made on two PCs at once both apply, and every PC keeps the two
// reversal movements of the one with the earlier clock.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/component_registry.h"
#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/op_kind.h"
#include "vilo-core/engine/projection.h"
#include "vilo-core/money/money_accounts.h"
#include "vilo-core/perm/actor.h"
#include "vilo-store/connection.h"
#include "vilo-types/device_id.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::csh {

using engine::CoreError;

inline constexpr std::string_view kTransferPermission = "csh.transfer.post";
inline constexpr std::string_view kTransferDocType = "money_transfer";

// Permission "csh.transfer.post", schema 1, audited.
extern const engine::OpKind kTransferPostedOp;
extern const engine::OpKind kTransferReversedOp;

struct TransferRequest {
    types::Id from;
    types::Id to;
    types::Money amount;
    std::uint64_t date_ms = 0;  // the transfer's business time; any time is accepted
    std::string slip_ref;
    std::string note;
};

struct TransferReverseRequest {
    types::Id doc_id;
    std::string reason;
};

struct TransferView {
    types::Id id;
    std::string number;
    types::Id from;
    types::Id to;
    types::Money amount;
    std::int64_t doc_date = 0;
    std::string slip_ref;
    std::optional<std::string> notes;
    std::string status;
    std::optional<types::Id> shift_id;

    friend bool operator==(const TransferView&, const TransferView&) = default;
};

// Posts a transfer numbered in the period of `year` and `month` (the caller's date in the
// company's zone). Checks in order: the permission, an amount above zero ("csh-err-amount"),
// two accounts ("csh-err-same-account"), both found (`NotFound` "account"), neither "Cheques
// in hand" ("csh-err-cheques-account"), both active ("csh-err-inactive"), one currency
// ("csh-err-currency-mismatch"), no other PC's till ("csh-err-register-elsewhere"), the
// negative-cash guard on `from`. Returns the document's id.
std::expected<types::Id, CoreError> csh_post_transfer(
    engine::Engine& engine, store::Connection& connection, const perm::Actor& actor,
    const TransferRequest& request, bool confirm_negative, std::int32_t year, std::uint32_t month);

// Checks in order: the permission, the transfer (`NotFound` "transfer"), not reversed yet
// ("csh-err-already-reversed"), both accounts, the till and shift rule
// ("csh-err-reverse-register"), a reason ("csh-err-reason"), the guard on `to`.
std::expected<void, CoreError> csh_reverse_transfer(engine::Engine& engine,
                                                    store::Connection& connection,
                                                    const perm::Actor& actor,
                                                    const TransferReverseRequest& request,
                                                    bool confirm_negative);

// None for an id that is not a transfer. An account id missing from the document, or not an
// id, is `NotFound` "transfer from" or "transfer to".
std::expected<std::optional<TransferView>, CoreError> csh_load_transfer(
    store::Connection& connection, const types::Id& doc_id);

// The account, or `NotFound` "account".
std::expected<money::MoneyAccount, CoreError> csh_load_transfer_account(
    store::Connection& connection, const types::Id& account_id);

// Whether the account is this PC's till: not a till is false, this PC's till true, and any
// other till (another PC's, or one without a PC) "csh-err-register-elsewhere".
std::expected<bool, CoreError> csh_check_register_pc(const money::MoneyAccount& account,
                                                     const types::DeviceId& this_pc);

class TransferProjection final : public engine::Projection {
  public:
    std::vector<std::string_view> kinds() const override;
    std::expected<engine::ProjectionOutcome, CoreError> apply(
        engine::WriteContext& ctx, const oplog::Envelope& op) const override;
    // Removes every transfer document; the money component resets the movements.
    std::expected<void, CoreError> reset(engine::WriteContext& ctx) const override;
};

// The two kinds, then the projection.
void register_transfer_kinds(engine::ComponentRegistry& registry);

}  // namespace vilo::core::csh
