// Operation log tables, chain placement and queries.

#include "vilo-oplog/oplog_store.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "vilo-store/read_rows.h"
#include "vilo-store/statement.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/compact.h"
#include "vilo-types/try.h"

namespace vilo::oplog {

namespace {

using store::Connection;
using store::Statement;

constexpr const char* kCreateOplog = R"sql(
CREATE TABLE oplog (
    device_id     BLOB NOT NULL,
    seq           INTEGER NOT NULL,
    prev_hash     BLOB NOT NULL,
    hlc           BLOB NOT NULL,
    schema_ver    INTEGER NOT NULL,
    kind          TEXT NOT NULL,
    actor_user_id BLOB,
    payload       BLOB NOT NULL,
    hash          BLOB NOT NULL,
    sig           BLOB NOT NULL,
    status        TEXT NOT NULL CHECK (status IN ('applied','parked','rejected')),
    received_at   INTEGER NOT NULL,
    PRIMARY KEY (device_id, seq)
);
CREATE INDEX oplog_hlc ON oplog (hlc);
CREATE INDEX oplog_status ON oplog (status, hlc);
)sql";

// A CHECK constraint cannot be altered in place: the table is copied into one that also
// admits "replay_failed", with its indexes and the heads trigger made again.
constexpr const char* kAdmitReplayFailed = R"sql(
CREATE TABLE oplog_v3 (
    device_id     BLOB NOT NULL,
    seq           INTEGER NOT NULL,
    prev_hash     BLOB NOT NULL,
    hlc           BLOB NOT NULL,
    schema_ver    INTEGER NOT NULL,
    kind          TEXT NOT NULL,
    actor_user_id BLOB,
    payload       BLOB NOT NULL,
    hash          BLOB NOT NULL,
    sig           BLOB NOT NULL,
    status        TEXT NOT NULL
                  CHECK (status IN ('applied','parked','rejected','replay_failed')),
    received_at   INTEGER NOT NULL,
    PRIMARY KEY (device_id, seq)
);
INSERT INTO oplog_v3 SELECT device_id, seq, prev_hash, hlc, schema_ver, kind, actor_user_id,
    payload, hash, sig, status, received_at FROM oplog;
DROP TABLE oplog;
ALTER TABLE oplog_v3 RENAME TO oplog;
CREATE INDEX oplog_hlc ON oplog (hlc);
CREATE INDEX oplog_status ON oplog (status, hlc);
CREATE TRIGGER oplog_heads_after_insert AFTER INSERT ON oplog
BEGIN
    INSERT INTO oplog_heads (device_id, seq) VALUES (NEW.device_id, NEW.seq)
        ON CONFLICT (device_id) DO UPDATE SET seq = MAX(seq, excluded.seq);
END;
)sql";

constexpr const char* kCreateHeads = R"sql(
-- The highest stored seq per device is the version vector, answered without
-- scanning the whole log. A trigger keeps it, so every insert path updates it
-- in the inserting statement's transaction. A head counts every stored row of
-- its device, whatever the row's status, and never goes down.
CREATE TABLE oplog_heads (
    device_id BLOB PRIMARY KEY,
    seq       INTEGER NOT NULL
);
INSERT INTO oplog_heads (device_id, seq) SELECT device_id, MAX(seq) FROM oplog GROUP BY device_id;
CREATE TRIGGER oplog_heads_after_insert AFTER INSERT ON oplog
BEGIN
    INSERT INTO oplog_heads (device_id, seq) VALUES (NEW.device_id, NEW.seq)
        ON CONFLICT (device_id) DO UPDATE SET seq = MAX(seq, excluded.seq);
END;
)sql";

// An envelope query over `oplog`, with its WHERE/ORDER tail.
std::string select_envelope(std::string_view tail) {
    return fmt::format("SELECT {} FROM oplog {}", kEnvelopeColumns, tail);
}

template <class T>
std::expected<std::vector<T>, OplogError> collect(
    Statement& statement, std::expected<T, OplogError> (*read)(const Statement&)) {
    std::vector<T> out;
    auto done =
        statement.for_each_row([&](const Statement& row) -> std::expected<void, OplogError> {
            out.push_back(VILO_TRY(read(row)));
            return {};
        });
    if (!done) {
        return std::unexpected(std::move(done).error());
    }
    return out;
}

std::expected<Envelope, OplogError> envelope_at_zero(const Statement& row) {
    return envelope_from_row(row, 0);
}

std::expected<std::vector<Envelope>, OplogError> envelopes(Statement& statement) {
    return collect<Envelope>(statement, &envelope_at_zero);
}

constexpr OpHash kZeroHash{};

}  // namespace

std::string_view op_status_text(OpStatus status) {
    switch (status) {
        case OpStatus::Applied:
            return "applied";
        case OpStatus::Parked:
            return "parked";
        case OpStatus::Rejected:
            return "rejected";
        case OpStatus::ReplayFailed:
            return "replay_failed";
    }
    return "";
}

std::vector<store::Migration> oplog_migrations() {
    return {
        {std::string(kOplogComponent), 1, std::string(kCreateOplog)},
        {std::string(kOplogComponent), 2, std::string(kCreateHeads)},
        {std::string(kOplogComponent), 3, std::string(kAdmitReplayFailed)},
    };
}

std::expected<Envelope, OplogError> envelope_from_row(const Statement& row, int first) {
    Envelope e;
    e.device_id = types::DeviceId(
        VILO_TRY(row.column_value<std::array<std::uint8_t, types::DeviceId::kBytes>>(first + 0)));
    e.seq = VILO_TRY(row.column_value<std::uint64_t>(first + 1));
    e.prev_hash = VILO_TRY(row.column_value<OpHash>(first + 2));
    e.hlc = VILO_TRY(types::decode_hlc(
        VILO_TRY(row.column_value<std::array<std::uint8_t, types::kHlcBytes>>(first + 3))));
    e.schema_ver = VILO_TRY(row.column_value<std::uint16_t>(first + 4));
    e.kind = VILO_TRY(row.column_value<std::string>(first + 5));
    e.actor_user_id = VILO_TRY(row.column_value<std::optional<types::Id>>(first + 6));
    e.payload = VILO_TRY(row.column_value<std::vector<std::uint8_t>>(first + 7));
    e.hash = VILO_TRY(row.column_value<OpHash>(first + 8));
    e.sig = VILO_TRY(row.column_value<std::array<std::uint8_t, kSignatureBytes>>(first + 9));
    return e;
}

std::expected<Envelope, OplogError> append_op(Connection& connection, const SigningKey& key,
                                              const types::Hlc& hlc, std::uint16_t schema_ver,
                                              std::string_view kind,
                                              const std::optional<types::Id>& actor_user_id,
                                              std::vector<std::uint8_t> payload,
                                              std::uint64_t received_at) {
    // Either would give an operation that every PC refuses, leaving a hole in
    // this PC's chain that nothing could ever fill.
    if (hlc.device != key.device_id()) {
        return std::unexpected(OplogError::hlc_device_mismatch());
    }
    if (!types::encoding::is_valid_utf8(kind)) {
        return std::unexpected(OplogError::encoding("kind: not valid UTF-8"));
    }

    std::optional<store::Transaction> own;
    if (!connection.in_transaction()) {
        own.emplace(
            VILO_TRY(store::Transaction::begin(connection, store::TransactionKind::Immediate)));
    }
    const auto last = VILO_TRY(last_op_of_device(connection, key.device_id()));
    const std::uint64_t seq = last ? last->seq + 1 : 1;
    const OpHash prev_hash = last ? last->hash : kZeroHash;
    Envelope envelope = sign_envelope(key, seq, prev_hash, hlc, schema_ver, std::string(kind),
                                      actor_user_id, std::move(payload));
    VILO_TRY(insert_op_row(connection, envelope, OpStatus::Applied, received_at));
    if (own) {
        VILO_TRY(own->commit());
    }
    return envelope;
}

std::expected<void, OplogError> insert_op_row(Connection& connection, const Envelope& e,
                                              OpStatus status, std::uint64_t received_at) {
    VILO_TRY(connection.execute(
        "INSERT INTO oplog (device_id, seq, prev_hash, hlc, schema_ver, kind, actor_user_id, "
        "payload, hash, sig, status, received_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
        e.device_id, e.seq, e.prev_hash, e.hlc, e.schema_ver, e.kind, e.actor_user_id, e.payload,
        e.hash, e.sig, op_status_text(status), received_at));
    return {};
}

std::expected<void, OplogError> set_op_status(Connection& connection,
                                              const types::DeviceId& device_id, std::uint64_t seq,
                                              OpStatus status) {
    VILO_TRY(connection.execute("UPDATE oplog SET status = ?3 WHERE device_id = ?1 AND seq = ?2",
                                device_id, seq, op_status_text(status)));
    return {};
}

std::expected<std::uint64_t, OplogError> reject_ops_after(Connection& connection,
                                                          const types::DeviceId& device_id,
                                                          const types::Hlc& cutoff) {
    VILO_TRY(
        connection.execute("UPDATE oplog SET status = 'rejected' WHERE device_id = ?1 AND hlc > ?2 "
                           "AND status != 'rejected'",
                           device_id, cutoff));
    return static_cast<std::uint64_t>(connection.changes());
}

std::expected<IncomingOp, OplogError> check_incoming_op(Connection& connection,
                                                        const Envelope& envelope) {
    // The chain's end answers most envelopes (the next one, one far ahead, a
    // repeat of the last); only a seq inside the stored chain needs its row.
    const auto last = VILO_TRY(last_op_of_device(connection, envelope.device_id));
    const std::uint64_t last_seq = last ? last->seq : 0;
    if (last && envelope.seq == last_seq) {
        return envelope.hash == last->hash ? IncomingOp::duplicate() : IncomingOp::fork();
    }
    if (last && envelope.seq < last_seq) {
        Statement statement = VILO_TRY(
            connection.prepare("SELECT hash FROM oplog WHERE device_id = ?1 AND seq = ?2"));
        VILO_TRY(statement.bind_all(envelope.device_id, envelope.seq));
        if (VILO_TRY(statement.step())) {
            const auto stored = VILO_TRY(statement.column_value<std::span<const std::uint8_t>>(0));
            const bool same = std::ranges::equal(stored, envelope.hash);
            return same ? IncomingOp::duplicate() : IncomingOp::fork();
        }
    }
    if (envelope.seq != last_seq + 1) {
        return IncomingOp::gap(last_seq);
    }
    const OpHash& expected_prev = last ? last->hash : kZeroHash;
    return envelope.prev_hash == expected_prev ? IncomingOp::next() : IncomingOp::fork();
}

std::expected<std::optional<LastOp>, OplogError> last_op_of_device(
    Connection& connection, const types::DeviceId& device_id) {
    Statement statement = VILO_TRY(connection.prepare(
        "SELECT seq, hash FROM oplog WHERE device_id = ?1 ORDER BY seq DESC LIMIT 1"));
    VILO_TRY(statement.bind_all(device_id));
    if (!VILO_TRY(statement.step())) {
        return std::nullopt;
    }
    LastOp last;
    last.seq = VILO_TRY(statement.column_value<std::uint64_t>(0));
    last.hash = VILO_TRY(statement.column_value<OpHash>(1));
    return last;
}

std::expected<std::map<types::DeviceId, std::uint64_t>, OplogError> list_oplog_heads(
    Connection& connection) {
    Statement statement = VILO_TRY(connection.prepare("SELECT device_id, seq FROM oplog_heads"));
    std::map<types::DeviceId, std::uint64_t> heads;
    auto done =
        statement.for_each_row([&](const Statement& row) -> std::expected<void, OplogError> {
            const auto device =
                VILO_TRY(row.column_value<std::array<std::uint8_t, types::DeviceId::kBytes>>(0));
            heads[types::DeviceId(device)] = VILO_TRY(row.column_value<std::uint64_t>(1));
            return {};
        });
    if (!done) {
        return std::unexpected(std::move(done).error());
    }
    return heads;
}

std::expected<std::optional<Envelope>, OplogError> load_op(Connection& connection,
                                                           const types::DeviceId& device_id,
                                                           std::uint64_t seq) {
    Statement statement =
        VILO_TRY(connection.prepare(select_envelope("WHERE device_id = ?1 AND seq = ?2")));
    VILO_TRY(statement.bind_all(device_id, seq));
    if (!VILO_TRY(statement.step())) {
        return std::nullopt;
    }
    return VILO_TRY(envelope_from_row(statement));
}

std::expected<std::vector<Envelope>, OplogError> read_oplog_rows(Connection& connection,
                                                                 OpStatus status) {
    Statement statement =
        VILO_TRY(connection.prepare(select_envelope("WHERE status = ?1 ORDER BY hlc")));
    VILO_TRY(statement.bind_all(op_status_text(status)));
    return envelopes(statement);
}

std::expected<std::vector<Envelope>, OplogError> list_applied_ops_of_kind(Connection& connection,
                                                                          std::string_view kind) {
    Statement statement = VILO_TRY(
        connection.prepare(select_envelope("WHERE status = 'applied' AND kind = ?1 ORDER BY hlc")));
    VILO_TRY(statement.bind_all(kind));
    return envelopes(statement);
}

std::expected<std::vector<Envelope>, OplogError> ops_after_seq(Connection& connection,
                                                               const types::DeviceId& device_id,
                                                               std::uint64_t after,
                                                               std::uint64_t limit) {
    // SQLite reads a negative LIMIT as no limit at all; a limit beyond what a
    // signed 64-bit integer holds is the same as the largest one.
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    Statement statement = VILO_TRY(connection.prepare(
        select_envelope("WHERE device_id = ?1 AND seq > ?2 ORDER BY seq LIMIT ?3")));
    VILO_TRY(statement.bind_all(device_id, std::min(after, max), std::min(limit, max)));
    return envelopes(statement);
}

std::expected<std::optional<types::Hlc>, OplogError> max_oplog_hlc(
    Connection& connection, const std::optional<types::DeviceId>& device_id) {
    std::optional<Statement> statement;
    if (device_id) {
        statement.emplace(
            VILO_TRY(connection.prepare("SELECT MAX(hlc) FROM oplog WHERE device_id = ?1")));
        VILO_TRY(statement->bind_all(*device_id));
    } else {
        statement.emplace(VILO_TRY(connection.prepare("SELECT MAX(hlc) FROM oplog")));
    }
    if (!VILO_TRY(statement->step())) {
        return std::nullopt;
    }
    const auto bytes =
        VILO_TRY(statement->column_value<std::optional<std::span<const std::uint8_t>>>(0));
    if (!bytes) {
        return std::nullopt;
    }
    return VILO_TRY(types::decode_hlc(*bytes));
}

std::expected<std::optional<types::Hlc>, OplogError> head_hlc(Connection& connection,
                                                              const types::DeviceId& device_id) {
    Statement statement = VILO_TRY(connection.prepare(
        "SELECT o.hlc FROM oplog_heads h JOIN oplog o ON o.device_id = h.device_id "
        "AND o.seq = h.seq WHERE h.device_id = ?1"));
    VILO_TRY(statement.bind_all(device_id));
    if (!VILO_TRY(statement.step())) {
        return std::nullopt;
    }
    return VILO_TRY(statement.column_value<types::Hlc>(0));
}

std::expected<std::vector<Envelope>, OplogError> parked_ops(
    Connection& connection,
    const std::function<bool(std::string_view kind, std::int64_t schema_ver)>& wanted) {
    Statement statement = VILO_TRY(connection.prepare(
        fmt::format("SELECT kind, schema_ver, {} FROM oplog WHERE status = 'parked' ORDER BY hlc",
                    kEnvelopeColumns)));
    std::vector<Envelope> out;
    auto done =
        statement.for_each_row([&](const Statement& row) -> std::expected<void, OplogError> {
            const auto kind = VILO_TRY(row.column_value<std::string>(0));
            if (wanted(kind, VILO_TRY(row.column_value<std::int64_t>(1)))) {
                out.push_back(VILO_TRY(envelope_from_row(row, 2)));
            }
            return {};
        });
    if (!done) {
        return std::unexpected(std::move(done).error());
    }
    return out;
}

// The status test is kept off the status index (the unary plus): walking the clock index
// keeps every page a range read in clock order, where the status index would merge two
// ranges and sort everything after the cursor for each page.
std::expected<std::vector<StoredOp>, OplogError> replay_page(
    Connection& connection, const std::optional<ReplayCursor>& after, std::uint64_t limit) {
    const auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::optional<Statement> statement;
    if (!after) {
        statement.emplace(VILO_TRY(connection.prepare(fmt::format(
            "SELECT status, {} FROM oplog WHERE +status IN ('applied', 'replay_failed') "
            "ORDER BY hlc, device_id, seq LIMIT ?1",
            kEnvelopeColumns))));
        VILO_TRY(statement->bind_all(std::min(limit, max)));
    } else {
        statement.emplace(VILO_TRY(connection.prepare(fmt::format(
            "SELECT status, {} FROM oplog WHERE +status IN ('applied', 'replay_failed') "
            "AND hlc >= ?1 AND (hlc > ?1 OR device_id > ?2 OR (device_id = ?2 AND seq > ?3)) "
            "ORDER BY hlc, device_id, seq LIMIT ?4",
            kEnvelopeColumns))));
        VILO_TRY(
            statement->bind_all(after->hlc, after->device_id, after->seq, std::min(limit, max)));
    }
    std::vector<StoredOp> out;
    auto done =
        statement->for_each_row([&](const Statement& row) -> std::expected<void, OplogError> {
            const OpStatus status = VILO_TRY(row.column_value<std::string>(0)) == "replay_failed"
                                        ? OpStatus::ReplayFailed
                                        : OpStatus::Applied;
            out.push_back(StoredOp{VILO_TRY(envelope_from_row(row, 1)), status});
            return {};
        });
    if (!done) {
        return std::unexpected(std::move(done).error());
    }
    return out;
}

std::expected<std::uint64_t, OplogError> count_replayed_ops(Connection& connection) {
    const auto count = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM oplog WHERE status IN ('applied', 'replay_failed')"));
    return static_cast<std::uint64_t>(count.value_or(0));
}

std::expected<std::uint64_t, OplogError> count_ops_with_status(Connection& connection,
                                                               OpStatus status) {
    const auto count = VILO_TRY(connection.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM oplog WHERE status = ?1", op_status_text(status)));
    return static_cast<std::uint64_t>(count.value_or(0));
}

std::expected<void, OplogError> record_fork(Connection& connection, const Envelope& op,
                                            std::uint64_t seen_at) {
    VILO_TRY(connection.execute(
        "INSERT OR IGNORE INTO oplog_forks(device_id, seq, hash, envelope, seen_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        op.device_id, op.seq, op.hash, encode_envelope(op), seen_at));
    return {};
}

std::expected<std::uint64_t, OplogError> count_forked_devices(Connection& connection) {
    const auto count = VILO_TRY(
        connection.query_value<std::int64_t>("SELECT COUNT(DISTINCT device_id) FROM oplog_forks"));
    return static_cast<std::uint64_t>(count.value_or(0));
}

std::expected<std::vector<AuthorOpCount>, store::SqliteError> operations_per_device(
    Connection& connection) {
    return store::read_rows(
        connection, "SELECT hex(device_id), COUNT(*) FROM oplog GROUP BY device_id",
        [](const store::Statement& row) -> std::expected<AuthorOpCount, store::ColumnError> {
            return AuthorOpCount{VILO_TRY(row.column_value<std::string>(0)),
                                 VILO_TRY(row.column_value<std::int64_t>(1))};
        });
}

}  // namespace vilo::oplog
