// The operation log: every operation this PC knows of, in one append-only table.
//
// `oplog` holds this PC's own operations and those received from other PCs,
// one row per (author, seq), each with its status; `oplog_heads` holds the
// highest stored seq of each author (the PC's version vector), kept by a
// trigger in the inserting statement's transaction. Rows are never deleted and
// never changed except for their status, so an envelope read back verifies as
// it did when it was stored.
//
// Each author's rows form a hash chain: seq 1, 2, 3 ... with each row's
// prev_hash the hash of the row before (zeros for seq 1). `append_op` extends
// this PC's chain; `check_incoming_op` places a received operation against its
// author's stored chain. Every function works on the connection it is given
// and keeps no state; writes belong on the writer connection, inside the
// transaction that carries them, so a rolled-back write leaves no operation.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-oplog/envelope.h"
#include "vilo-oplog/oplog_error.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"

namespace vilo::oplog {

// ReplayFailed: an operation that was applied once and failed when a rebuild replayed it
// (a projection fault of a newer program, say). Its data is committed, so it is never
// dropped: it is kept under this status and replayed again by every later rebuild.
enum class OpStatus : std::uint8_t { Applied, Parked, Rejected, ReplayFailed };

// "applied", "parked", "rejected", "replay_failed": the stored form.
std::string_view op_status_text(OpStatus status);

// Where a received envelope falls against its author's stored chain.
struct IncomingOp {
    enum class Kind : std::uint8_t {
        Next,       // continues the chain
        Duplicate,  // already stored
        Fork,       // conflicts with the stored chain
        Gap,        // does not follow the last stored operation
    };
    Kind kind = Kind::Next;
    // For Gap: the seq of the author's last stored operation, 0 when none.
    std::uint64_t last_seq = 0;

    static IncomingOp next() { return {Kind::Next, 0}; }
    static IncomingOp duplicate() { return {Kind::Duplicate, 0}; }
    static IncomingOp fork() { return {Kind::Fork, 0}; }
    static IncomingOp gap(std::uint64_t last_seq) { return {Kind::Gap, last_seq}; }

    friend bool operator==(const IncomingOp&, const IncomingOp&) = default;
};

// The seq and hash of an author's last stored operation.
struct LastOp {
    std::uint64_t seq = 0;
    OpHash hash{};

    friend bool operator==(const LastOp&, const LastOp&) = default;
};

// The component's schema: step 1 creates `oplog`, step 2 `oplog_heads` with
// its trigger (filled from any rows already stored), step 3 admits the status
// "replay_failed".
inline constexpr std::string_view kOplogComponent = "oplog";
std::vector<store::Migration> oplog_migrations();

// The columns of every envelope query, in the order `envelope_from_row` reads.
inline constexpr std::string_view kEnvelopeColumns =
    "device_id, seq, prev_hash, hlc, schema_ver, kind, actor_user_id, payload, hash, sig";

// Reads the envelope columns (from `first_column` on) of the current row.
// A BLOB of the wrong length, an id that does not convert or a value of the
// wrong SQL type fails as `Sqlite`, naming the column.
std::expected<Envelope, OplogError> envelope_from_row(const store::Statement& row,
                                                      int first_column = 0);

// Writing ------------------------------------------------------------------

// Signs the next operation of the key's chain and stores it "applied"; the
// payload is moved into the envelope (pass an rvalue to avoid a copy). Inside
// a transaction the row goes or stays with it; outside one, the read of the
// chain's end and the insert run in a transaction of their own.
std::expected<Envelope, OplogError> append_op(store::Connection& connection, const SigningKey& key,
                                              const types::Hlc& hlc, std::uint16_t schema_ver,
                                              std::string_view kind,
                                              const std::optional<types::Id>& actor_user_id,
                                              std::vector<std::uint8_t> payload,
                                              std::uint64_t received_at);

// Stores one envelope as it is; a second row for the same (device_id, seq)
// fails on the primary key.
std::expected<void, OplogError> insert_op_row(store::Connection& connection,
                                              const Envelope& envelope, OpStatus status,
                                              std::uint64_t received_at);

// Succeeds also when no row matches.
std::expected<void, OplogError> set_op_status(store::Connection& connection,
                                              const types::DeviceId& device_id, std::uint64_t seq,
                                              OpStatus status);

// Marks every operation of the device whose clock is after `cutoff` "rejected" (one already
// rejected keeps its row as it is) and returns how many it marked: a PC cut off at a clock
// loses everything it stamped later.
std::expected<std::uint64_t, OplogError> reject_ops_after(store::Connection& connection,
                                                          const types::DeviceId& device_id,
                                                          const types::Hlc& cutoff);

// Placing a received operation ---------------------------------------------

// Reads only. The envelope's own hash and signature are checked by
// verify_envelope, which the receiving path runs first.
std::expected<IncomingOp, OplogError> check_incoming_op(store::Connection& connection,
                                                        const Envelope& envelope);

// Reading ------------------------------------------------------------------

std::expected<std::optional<LastOp>, OplogError> last_op_of_device(
    store::Connection& connection, const types::DeviceId& device_id);

// The highest stored seq of every device, ordered by the id bytes.
std::expected<std::map<types::DeviceId, std::uint64_t>, OplogError> list_oplog_heads(
    store::Connection& connection);

std::expected<std::optional<Envelope>, OplogError> load_op(store::Connection& connection,
                                                           const types::DeviceId& device_id,
                                                           std::uint64_t seq);

// Every operation with the status, in clock order.
std::expected<std::vector<Envelope>, OplogError> read_oplog_rows(store::Connection& connection,
                                                                 OpStatus status);

// Every applied operation of the kind, in clock order.
std::expected<std::vector<Envelope>, OplogError> list_applied_ops_of_kind(
    store::Connection& connection, std::string_view kind);

// At most `limit` operations of the device with seq above `after`, rising seq.
std::expected<std::vector<Envelope>, OplogError> ops_after_seq(store::Connection& connection,
                                                               const types::DeviceId& device_id,
                                                               std::uint64_t after,
                                                               std::uint64_t limit);

// The highest stored clock value, of every device or of one; none without rows.
std::expected<std::optional<types::Hlc>, OplogError> max_oplog_hlc(
    store::Connection& connection, const std::optional<types::DeviceId>& device_id);

// The clock value of the device's head operation (its highest stored seq); none without one.
std::expected<std::optional<types::Hlc>, OplogError> head_hlc(store::Connection& connection,
                                                              const types::DeviceId& device_id);

// The parked operations in clock order, only those for which `wanted`(kind, schema_ver)
// is true; the others are skipped before their payload is read.
std::expected<std::vector<Envelope>, OplogError> parked_ops(
    store::Connection& connection,
    const std::function<bool(std::string_view kind, std::int64_t schema_ver)>& wanted);

// Where a replay stands: the clock, author and seq of the last operation handed out.
struct ReplayCursor {
    types::Hlc hlc;
    types::DeviceId device_id;
    std::uint64_t seq = 0;
};

struct StoredOp {
    Envelope op;
    OpStatus status = OpStatus::Applied;
};

// The next page (at most `limit`) of operations a rebuild replays ("applied" and
// "replay_failed") in clock order after `after` (from the start when none); equal clock
// values are ordered by author and seq so that no page skips one.
std::expected<std::vector<StoredOp>, OplogError> replay_page(
    store::Connection& connection, const std::optional<ReplayCursor>& after, std::uint64_t limit);

// How many operations a rebuild replays.
std::expected<std::uint64_t, OplogError> count_replayed_ops(store::Connection& connection);

std::expected<std::uint64_t, OplogError> count_ops_with_status(store::Connection& connection,
                                                               OpStatus status);

// Forks: a second operation seen for one (device, seq). Recorded once per hash.
std::expected<void, OplogError> record_fork(store::Connection& connection, const Envelope& op,
                                            std::uint64_t seen_at);

// The number of devices with at least one recorded fork.
std::expected<std::uint64_t, OplogError> count_forked_devices(store::Connection& connection);

// How many operations each author has in the log, for the diagnostics report: the stored id as
// upper-case hexadecimal text (whatever its length) and the count, in SQLite's grouping order.
// Read whole or not at all; the failure is the database's.
struct AuthorOpCount {
    std::string device_hex;
    std::int64_t count = 0;
    friend bool operator==(const AuthorOpCount&, const AuthorOpCount&) = default;
};
std::expected<std::vector<AuthorOpCount>, store::SqliteError> operations_per_device(
    store::Connection& connection);

}  // namespace vilo::oplog
