// The movement insert and the balance.

#include "vilo-core/money/money_movements.h"

#include <algorithm>

#include "vilo-crypto/blake3_hash.h"
#include "vilo-types/try.h"

namespace vilo::core::money {

std::expected<void, CoreError> csh_insert_money_movement(store::Connection& connection,
                                                         const oplog::Envelope& op,
                                                         std::span<const MoneyMovement> movements,
                                                         std::int64_t at_ms) {
    for (const MoneyMovement& movement : movements) {
        VILO_TRY(connection.execute(
            "INSERT OR IGNORE INTO money_movements(id, account_id, amount, kind, document_id,\n"
            "    hlc, user_id, device_id, at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
            movement.id, movement.account_id, movement.amount, movement.kind, movement.document_id,
            op.hlc, op.actor_user_id, op.device_id, at_ms));
    }
    return {};
}

std::expected<types::Money, CoreError> csh_account_balance(store::Connection& connection,
                                                           const types::Id& account_id) {
    const auto sum = VILO_TRY(connection.query_value<types::Money>(
        "SELECT COALESCE(SUM(amount), 0) FROM money_movements WHERE account_id = ?1", account_id));
    return sum.value_or(types::Money(0));
}

types::Money wrapping_add(types::Money a, types::Money b) {
    return types::Money(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.raw()) +
                                                  static_cast<std::uint64_t>(b.raw())));
}

types::Money wrapping_sub(types::Money a, types::Money b) {
    return types::Money(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.raw()) -
                                                  static_cast<std::uint64_t>(b.raw())));
}

std::uint64_t magnitude(types::Money amount) {
    const std::int64_t raw = amount.raw();
    return raw < 0 ? ~static_cast<std::uint64_t>(raw) + 1 : static_cast<std::uint64_t>(raw);
}

types::Id id_from_hash(std::initializer_list<std::span<const std::uint8_t>> parts) {
    crypto::Blake3Hasher hasher;
    for (const auto part : parts) {
        hasher.update(part);
    }
    const crypto::Blake3Hash hash = hasher.finalize();
    types::Id::Bytes head;
    std::copy_n(hash.begin(), head.size(), head.begin());
    return types::Id::from_bytes(head);
}

}  // namespace vilo::core::money
