// The money movements: every amount that entered or left a money account.
//
// `money_movements` is append-only: money entering an account is positive, money leaving it
// negative, and an account's balance is the sum of its rows. Every row has a deterministic id
// (one carried in the payload, or derived from one), so the PCs that apply the same operation
// write the same row, and inserting a row whose id exists leaves it as it is: applying an
// operation twice, or operations in any order, gives the same rows. Clock, user and device
// come from the operation being applied; the business time `at_ms` from its writer.
#pragma once

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "vilo-core/engine/core_error.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::money {

using engine::CoreError;

struct MoneyMovement {
    types::Id id;
    types::Id account_id;
    types::Money amount;
    // "sale", "float", "transfer_out", ... (a fixed text of its writer).
    std::string_view kind;
    std::optional<types::Id> document_id;
};

// Inserts each movement in order with the operation's clock, acting user and device and the
// one `at_ms`; a movement whose id exists is left unchanged. Stops at the first row the
// database refuses.
std::expected<void, CoreError> csh_insert_money_movement(store::Connection& connection,
                                                         const oplog::Envelope& op,
                                                         std::span<const MoneyMovement> movements,
                                                         std::int64_t at_ms);

// The sum of the account's movements; 0 without any (also for an id that has no account).
std::expected<types::Money, CoreError> csh_account_balance(store::Connection& connection,
                                                           const types::Id& account_id);

// Totals that cannot fail add and subtract as plain 64-bit integers that wrap: no ledger comes
// near 2^63 money units, and wrapping keeps a nonsense total defined.
types::Money wrapping_add(types::Money a, types::Money b);
types::Money wrapping_sub(types::Money a, types::Money b);

// The amount without its sign, as unsigned (defined for the most negative amount too).
std::uint64_t magnitude(types::Money amount);

// The first 16 bytes, read big-endian, of the BLAKE3 hash of the parts one after another:
// the ids of records every PC must make alike from a label, ids and clocks.
types::Id id_from_hash(std::initializer_list<std::span<const std::uint8_t>> parts);

}  // namespace vilo::core::money
