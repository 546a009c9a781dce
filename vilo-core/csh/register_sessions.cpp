// Float movements, shift reviews and the register sessions list.

#include "vilo-core/csh/register_sessions.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "vilo-core/csh/cash_write.h"
#include "vilo-core/money/money_movements.h"
#include "vilo-core/perm/permission_check.h"
#include "vilo-core/pos_shift/shift_reads.h"
#include "vilo-store/read_rows.h"
#include "vilo-types/try.h"

namespace vilo::core::csh {

namespace {

// One session per shift, with its opener, its PC's code and its review. The ids and clocks
// are read whole, so a stored value of the wrong length fails the read as a shift read would.
#define VILO_SESSION_SELECT                                                                  \
    "SELECT s.id, s.number, s.device_id, s.register_account_id, s.opened_by,\n"              \
    "    COALESCE(u.display_name, ''), s.opened_hlc, s.status, s.closed_by, s.closed_hlc,\n" \
    "    s.expected_cash, s.counted_cash, s.difference, COALESCE(d.code, ''), r.note,\n"     \
    "    COALESCE(r.reviewed, 0)\n"                                                          \
    "FROM pos_shifts s LEFT JOIN users u ON u.id = s.opened_by\n"                            \
    "    LEFT JOIN devices d ON d.device_id = s.device_id\n"                                 \
    "    LEFT JOIN shift_reviews r ON r.shift_id = s.id\n"

constexpr std::string_view kAllSessions = VILO_SESSION_SELECT "ORDER BY s.opened_hlc DESC, s.id";
constexpr std::string_view kOneSession = VILO_SESSION_SELECT "WHERE s.id = ?1";
// A closing clock compares with the 8 big-endian bytes of a time as its milliseconds do.
constexpr std::string_view kClosedBetween = VILO_SESSION_SELECT
    "WHERE s.closed_hlc >= ?1 AND s.closed_hlc < ?2 ORDER BY s.opened_hlc DESC, s.id";

#undef VILO_SESSION_SELECT

std::expected<RegisterSession, CoreError> read_session(const store::Statement& row) {
    RegisterSession session;
    session.shift_id = VILO_TRY(row.column_value<types::Id>(0));
    session.number = VILO_TRY(row.column_value<std::string>(1));
    VILO_TRY(row.column_value<types::DeviceId>(2));
    VILO_TRY(row.column_value<types::Id>(3));
    VILO_TRY(row.column_value<types::Id>(4));
    session.opened_by_name = VILO_TRY(row.column_value<std::string>(5));
    session.opened_at_ms = VILO_TRY(row.column_value<types::Hlc>(6)).wall_ms;
    session.status = VILO_TRY(row.column_value<std::string>(7));
    VILO_TRY(row.column_value<std::optional<types::Id>>(8));
    if (const auto closed = VILO_TRY(row.column_value<std::optional<types::Hlc>>(9))) {
        session.closed_at_ms = closed->wall_ms;
    }
    session.expected_cash = VILO_TRY(row.column_value<std::optional<types::Money>>(10));
    session.counted_cash = VILO_TRY(row.column_value<std::optional<types::Money>>(11));
    session.difference = VILO_TRY(row.column_value<std::optional<types::Money>>(12));
    session.device_code = VILO_TRY(row.column_value<std::string>(13));
    session.note = VILO_TRY(row.column_value<std::optional<std::string>>(14));
    if (session.note && session.note->empty()) {
        session.note.reset();
    }
    session.reviewed = VILO_TRY(row.column_value<bool>(15));
    return session;
}

std::array<std::uint8_t, 8> millis_prefix(std::int64_t ms) {
    const auto bits = static_cast<std::uint64_t>(ms);
    std::array<std::uint8_t, 8> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    }
    return out;
}

std::size_t count_chars(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::expected<engine::OpDraft, CoreError> review(engine::WriteContext& ctx,
                                                 const perm::Actor& actor,
                                                 const types::Id& shift_id, std::string_view note,
                                                 bool reviewed) {
    VILO_TRY(perm::require_permission(ctx.connection(), actor, kShiftReviewPermission));
    const auto shift = VILO_TRY(pos_shift::pos_load_shift(ctx.connection(), shift_id));
    if (!shift) {
        return std::unexpected(CoreError::not_found("shift"));
    }
    if (shift->status == "open") {
        return std::unexpected(CoreError::validation("csh-err-shift-open"));
    }
    std::string text = trimmed(note);
    if (count_chars(text) > kReviewNoteMaxChars) {
        return std::unexpected(CoreError::validation("csh-err-note-long"));
    }
    return engine::make_draft(kShiftReviewedOp,
                              records::ShiftReview{shift_id, std::move(text), reviewed});
}

std::expected<records::FloatCounted, CoreError> read_float(const oplog::Envelope& op) {
    auto value = types::encoding::read_payload_v2<records::FloatCounted, records::FloatCountedV1>(
        op.kind, op.schema_ver, op.payload, records::upgrade_float_counted);
    if (!value) {
        return std::unexpected(CoreError(std::move(value).error()));
    }
    return std::move(*value);
}

std::expected<engine::ProjectionOutcome, CoreError> apply_float(engine::WriteContext& ctx,
                                                                const oplog::Envelope& op) {
    const records::FloatCounted counted = VILO_TRY(read_float(op));
    if (!VILO_TRY(pos_shift::pos_load_shift(ctx.connection(), counted.shift_id))) {
        return engine::ProjectionOutcome::wait(pos_shift::shift_entity_key(counted.shift_id));
    }
    std::vector<money::MoneyMovement> movements{
        {counted.movement_id, counted.account_id, counted.amount, "float", counted.shift_id}};
    if (counted.source_account_id && counted.source_movement_id) {
        movements.push_back({*counted.source_movement_id, *counted.source_account_id,
                             VILO_TRY(counted.amount.checked_neg()), "float_source",
                             counted.shift_id});
    }
    VILO_TRY(money::csh_insert_money_movement(ctx.connection(), op, movements,
                                              static_cast<std::int64_t>(op.hlc.wall_ms)));
    return engine::ProjectionOutcome::applied();
}

std::expected<engine::ProjectionOutcome, CoreError> apply_review(engine::WriteContext& ctx,
                                                                 const oplog::Envelope& op) {
    const auto review = VILO_TRY(engine::read_op_payload<records::ShiftReview>(op));
    VILO_TRY(ctx.connection().execute(
        "INSERT INTO shift_reviews(shift_id, note, reviewed, reviewed_by, reviewed_hlc)\n"
        "    VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(shift_id) DO UPDATE SET\n"
        "    note = excluded.note, reviewed = excluded.reviewed,\n"
        "    reviewed_by = excluded.reviewed_by, reviewed_hlc = excluded.reviewed_hlc\n"
        "    WHERE excluded.reviewed_hlc > shift_reviews.reviewed_hlc",
        review.shift_id, review.note, review.reviewed, op.actor_user_id, op.hlc));
    return engine::ProjectionOutcome::applied();
}

}  // namespace

const engine::OpKind kFloatCountedOp{
    "pos.shift.open_close", records::kFloatCountedKind, 2, true,
    &engine::describe_versioned_record<records::FloatCounted, records::FloatCountedV1,
                                       records::upgrade_float_counted>};
const engine::OpKind kShiftReviewedOp{kShiftReviewPermission, records::kShiftReviewedKind, 1, true,
                                      &engine::describe_record<records::ShiftReview>};

std::expected<engine::OpDraft, CoreError> encode_float_counted(
    const records::FloatCounted& record) {
    return engine::make_draft(kFloatCountedOp, record);
}

std::expected<void, CoreError> csh_review_shift(engine::Engine& engine,
                                                store::Connection& connection,
                                                const perm::Actor& actor, const types::Id& shift_id,
                                                std::string_view note, bool reviewed) {
    return write_cash_ops(
        engine, connection, actor,
        [&](engine::WriteContext& ctx) -> std::expected<engine::Drafts, CoreError> {
            engine::Drafts drafts;
            drafts.push_back(VILO_TRY(review(ctx, actor, shift_id, note, reviewed)));
            return drafts;
        });
}

std::expected<std::optional<RegisterSession>, CoreError> csh_shift_review_detail(
    store::Connection& connection, const types::Id& shift_id) {
    return store::first_row<CoreError>(connection, kOneSession, read_session, shift_id);
}

std::expected<SessionPage, CoreError> csh_list_shift_reviews(store::Connection& connection,
                                                             const SessionFilter& filter) {
    auto sessions = VILO_TRY(store::read_rows<CoreError>(connection, kAllSessions, read_session));
    std::erase_if(sessions, [&](const RegisterSession& s) {
        return (filter.from_ms && s.opened_at_ms < *filter.from_ms) ||
               (filter.to_ms && s.opened_at_ms >= *filter.to_ms) ||
               (filter.needs_review && (s.reviewed || s.status == "open"));
    });
    SessionPage page;
    page.total = sessions.size();
    const std::size_t first = std::min(filter.offset, sessions.size());
    const std::size_t last =
        filter.limit == 0 ? sessions.size() : std::min(sessions.size(), first + filter.limit);
    page.sessions.assign(std::make_move_iterator(sessions.begin() + first),
                         std::make_move_iterator(sessions.begin() + last));
    return page;
}

std::expected<std::vector<RegisterSession>, CoreError> sessions_closed_between(
    store::Connection& connection, std::int64_t start_ms, std::int64_t end_ms) {
    return store::read_rows<CoreError>(connection, kClosedBetween, read_session,
                                       millis_prefix(start_ms), millis_prefix(end_ms));
}

std::vector<std::string_view> RegisterSessionProjection::kinds() const {
    return {records::kFloatCountedKind, records::kShiftReviewedKind};
}

std::expected<engine::ProjectionOutcome, CoreError> RegisterSessionProjection::apply(
    engine::WriteContext& ctx, const oplog::Envelope& op) const {
    if (op.kind == records::kFloatCountedKind) {
        return apply_float(ctx, op);
    }
    return apply_review(ctx, op);
}

std::expected<void, CoreError> RegisterSessionProjection::reset(engine::WriteContext& ctx) const {
    VILO_TRY(ctx.connection().exec("DELETE FROM shift_reviews"));
    return {};
}

void register_session_kinds(engine::ComponentRegistry& registry) {
    registry.register_op_kind(kFloatCountedOp);
    registry.register_op_kind(kShiftReviewedOp);
    registry.add_projection(std::make_shared<RegisterSessionProjection>());
}

}  // namespace vilo::core::csh
