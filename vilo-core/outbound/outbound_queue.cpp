// The outbound job queue's statements.

#include "vilo-core/outbound/outbound_queue.h"

#include <string>

#include "vilo-types/encoding/record.h"
#include "vilo-types/try.h"

namespace vilo::core::outbound {

const std::string_view kOutboundQueueSchema = R"sql(
CREATE TABLE outbound_queue (
    id BLOB PRIMARY KEY,
    kind TEXT NOT NULL,
    payload TEXT NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('queued','running','done','failed')),
    attempts INTEGER NOT NULL DEFAULT 0,
    next_attempt_at INTEGER NOT NULL,
    last_error TEXT,
    created_at INTEGER NOT NULL
);
CREATE INDEX outbound_due ON outbound_queue(status, next_attempt_at);
)sql";

namespace {

constexpr std::string_view kClaimSelect =
    "SELECT id, kind, payload, attempts FROM outbound_queue WHERE status = 'queued' AND "
    "next_attempt_at <= ?1 ORDER BY next_attempt_at LIMIT 1";
constexpr std::string_view kMarkFailed =
    "UPDATE outbound_queue SET status = 'failed', attempts = attempts + 1, last_error = ?2 "
    "WHERE id = ?1";
// Due jobs of a kind whose payload SQLite cannot read as JSON would make json_extract fail the
// whole channel query, so they are failed before it runs.
constexpr std::string_view kFailUnreadableDue =
    "UPDATE outbound_queue SET status = 'failed', attempts = attempts + 1, last_error = ?3 "
    "WHERE status = 'queued' AND next_attempt_at <= ?1 AND kind = ?2 AND NOT json_valid(payload)";
constexpr std::string_view kListColumns =
    "SELECT id, payload, status, attempts, last_error, created_at FROM outbound_queue WHERE ";
constexpr std::string_view kListOrder = " ORDER BY created_at DESC, rowid DESC LIMIT ?2";

std::expected<std::string, CoreError> payload_text(const Json& payload) {
    try {
        return payload.dump();
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(CoreError::encoding(e.what()));
    }
}

// A row picked for claiming, copied out of its statement.
struct Candidate {
    std::vector<std::uint8_t> id;
    std::string kind;
    // A payload that does not read as text fails the job like one that is no JSON.
    std::expected<std::string, CoreError> payload;
    std::int64_t attempts = 0;
};

std::expected<std::optional<Candidate>, CoreError> next_candidate(store::Statement& select) {
    const bool row = VILO_TRY(select.step());
    if (!row) {
        return std::optional<Candidate>();
    }
    return std::optional<Candidate>(Candidate{
        VILO_TRY(select.column_value<std::vector<std::uint8_t>>(0)),
        VILO_TRY(select.column_value<std::string>(1)), select.column_value<std::string>(2),
        VILO_TRY(select.column_value<std::int64_t>(3))});
}

// Marks the candidate running and returns it; a candidate whose id or payload does not read
// is failed instead (none returned), so it can never hold up the queue.
std::expected<std::optional<ClaimedJob>, CoreError> take(store::Connection& db,
                                                         Candidate candidate) {
    auto id = types::id_from_blob(candidate.id);
    if (!id) {
        VILO_TRY(db.execute(kMarkFailed, candidate.id, CoreError(id.error()).message()));
        return std::optional<ClaimedJob>();
    }
    if (!candidate.payload) {
        VILO_TRY(db.execute(kMarkFailed, candidate.id, candidate.payload.error().message()));
        return std::optional<ClaimedJob>();
    }
    auto payload = types::encoding::parse_json_value(*candidate.payload);
    if (!payload) {
        VILO_TRY(db.execute(kMarkFailed, candidate.id, CoreError(payload.error()).message()));
        return std::optional<ClaimedJob>();
    }
    VILO_TRY(mark_outbound_running(db, *id));
    return std::optional<ClaimedJob>(
        ClaimedJob{*id, std::move(candidate.kind), std::move(*payload), candidate.attempts});
}

std::expected<ListedJob, CoreError> read_listed(const store::Statement& row) {
    ListedJob job;
    job.id = VILO_TRY(row.column_value<types::Id>(0));
    auto text = row.column_value<std::string_view>(1);
    if (!text) {
        job.payload_error = CoreError(text.error()).message();
    } else if (auto payload = types::encoding::parse_json_value(*text)) {
        job.payload = std::move(*payload);
    } else {
        job.payload_error = CoreError(payload.error()).message();
    }
    const auto status_name = VILO_TRY(row.column_value<std::string>(2));
    const auto status = parse_status(status_name);
    if (!status) {
        return std::unexpected(CoreError::encoding("unknown outbound status " + status_name));
    }
    job.status = *status;
    job.attempts = VILO_TRY(row.column_value<std::int64_t>(3));
    job.last_error = VILO_TRY(row.column_value<std::optional<std::string>>(4));
    job.created_at = VILO_TRY(row.column_value<std::int64_t>(5));
    return job;
}

template <class... Args>
std::expected<std::vector<ListedJob>, CoreError> list_where(store::Connection& db,
                                                            std::string_view condition,
                                                            const Args&... args) {
    std::string sql(kListColumns);
    sql += condition;
    sql += kListOrder;
    auto statement = VILO_TRY(db.prepare(sql));
    VILO_TRY(statement.bind_all(args...));
    std::vector<ListedJob> jobs;
    VILO_TRY(
        statement.for_each_row([&](const store::Statement& row) -> std::expected<void, CoreError> {
            jobs.push_back(VILO_TRY(read_listed(row)));
            return {};
        }));
    return jobs;
}

}  // namespace

std::string_view status_text(OutboundStatus status) {
    switch (status) {
        case OutboundStatus::Queued:
            return "queued";
        case OutboundStatus::Running:
            return "running";
        case OutboundStatus::Done:
            return "done";
        case OutboundStatus::Failed:
            return "failed";
    }
    return "queued";
}

std::optional<OutboundStatus> parse_status(std::string_view text) {
    for (auto status : {OutboundStatus::Queued, OutboundStatus::Running, OutboundStatus::Done,
                        OutboundStatus::Failed}) {
        if (status_text(status) == text) {
            return status;
        }
    }
    return std::nullopt;
}

std::expected<types::Id, CoreError> enqueue_outbound(store::Connection& db, std::string_view kind,
                                                     const Json& payload, std::int64_t now) {
    const auto text = VILO_TRY(payload_text(payload));
    const auto id = types::new_id();
    VILO_TRY(
        db.execute("INSERT INTO outbound_queue(id, kind, payload, status, attempts, "
                   "next_attempt_at, created_at) VALUES (?1, ?2, ?3, 'queued', 0, ?4, ?4)",
                   id, kind, text, now));
    return id;
}

namespace {

// Stores a job under a caller-chosen id, once: a second call with the same id changes nothing
// and answers false.
std::expected<bool, CoreError> insert_job_once(store::Connection& db, const types::Id& id,
                                               std::string_view kind, const Json& payload,
                                               std::string_view status, std::int64_t now) {
    const auto text = VILO_TRY(payload_text(payload));
    VILO_TRY(
        db.execute("INSERT OR IGNORE INTO outbound_queue(id, kind, payload, status, "
                   "attempts, next_attempt_at, created_at) VALUES (?1, ?2, ?3, ?4, 0, ?5, ?5)",
                   id, kind, text, status, now));
    return db.changes() > 0;
}

}  // namespace

std::expected<bool, CoreError> enqueue_outbound_once(store::Connection& db, const types::Id& id,
                                                     std::string_view kind, const Json& payload,
                                                     std::int64_t now) {
    return insert_job_once(db, id, kind, payload, "queued", now);
}

std::expected<bool, CoreError> record_outbound_done(store::Connection& db, const types::Id& id,
                                                    std::string_view kind, const Json& payload,
                                                    std::int64_t now) {
    return insert_job_once(db, id, kind, payload, "done", now);
}

std::expected<bool, CoreError> update_outbound_payload(store::Connection& db, const types::Id& id,
                                                       const Json& payload) {
    const auto text = VILO_TRY(payload_text(payload));
    VILO_TRY(db.execute("UPDATE outbound_queue SET payload = ?2 WHERE id = ?1 AND status != 'done'",
                        id, text));
    return db.changes() > 0;
}

std::expected<void, CoreError> mark_outbound_running(store::Connection& db, const types::Id& id) {
    VILO_TRY(db.execute("UPDATE outbound_queue SET status = 'running' WHERE id = ?1", id));
    return {};
}

std::expected<void, CoreError> mark_outbound_done(store::Connection& db, const types::Id& id) {
    VILO_TRY(db.execute("UPDATE outbound_queue SET status = 'done' WHERE id = ?1", id));
    return {};
}

std::expected<void, CoreError> mark_outbound_failed(store::Connection& db, const types::Id& id,
                                                    std::string_view error) {
    VILO_TRY(db.execute(kMarkFailed, id, error));
    return {};
}

std::expected<void, CoreError> retry_outbound_later(store::Connection& db, const types::Id& id,
                                                    std::string_view error, std::int64_t now) {
    // The right-hand sides see the row before the update: n earlier failures wait 30 s x 2^n.
    VILO_TRY(db.execute(
        "UPDATE outbound_queue SET status = 'queued', attempts = attempts + 1, last_error = ?2, "
        "next_attempt_at = ?3 + (CASE WHEN attempts + 1 > 17 THEN 3600000 ELSE min(3600000, "
        "30000 << attempts) END) WHERE id = ?1",
        id, error, now));
    return {};
}

std::expected<void, CoreError> retry_outbound_now(store::Connection& db, const types::Id& id,
                                                  std::int64_t now) {
    VILO_TRY(
        db.execute("UPDATE outbound_queue SET status = 'queued', next_attempt_at = ?2 WHERE "
                   "id = ?1 AND status IN ('queued','failed')",
                   id, now));
    return {};
}

std::expected<void, CoreError> requeue_running_outbound(store::Connection& db) {
    VILO_TRY(db.execute("UPDATE outbound_queue SET status = 'queued' WHERE status = 'running'"));
    return {};
}

std::expected<void, CoreError> remove_outbound(store::Connection& db, const types::Id& id) {
    VILO_TRY(db.execute(
        "DELETE FROM outbound_queue WHERE id = ?1 AND status IN ('queued','failed')", id));
    return {};
}

std::expected<void, CoreError> delete_outbound(store::Connection& db, const types::Id& id) {
    VILO_TRY(db.execute("DELETE FROM outbound_queue WHERE id = ?1", id));
    return {};
}

std::expected<void, CoreError> purge_failed_outbound(store::Connection& db, std::string_view kind) {
    VILO_TRY(db.execute("DELETE FROM outbound_queue WHERE kind = ?1 AND status = 'failed'", kind));
    return {};
}

std::expected<bool, CoreError> outbound_job_exists(store::Connection& db, const types::Id& id) {
    const auto exists = VILO_TRY(
        db.query_value<bool>("SELECT EXISTS(SELECT 1 FROM outbound_queue WHERE id = ?1)", id));
    return exists.value_or(false);
}

std::expected<std::optional<ClaimedJob>, CoreError> claim_due_outbound(store::Connection& db,
                                                                       std::int64_t now) {
    for (;;) {
        std::optional<Candidate> candidate;
        {
            auto select = VILO_TRY(db.prepare(kClaimSelect));
            VILO_TRY(select.bind_all(now));
            candidate = VILO_TRY(next_candidate(select));
        }
        if (!candidate) {
            return std::optional<ClaimedJob>();
        }
        // Each pass either claims a job or fails one, so the loop ends.
        auto job = VILO_TRY(take(db, std::move(*candidate)));
        if (job) {
            return job;
        }
    }
}

std::expected<std::optional<ClaimedJob>, CoreError> claim_due_outbound_for_channels(
    store::Connection& db, std::int64_t now, std::string_view kind,
    std::span<const std::string> channels) {
    if (channels.empty()) {
        return std::optional<ClaimedJob>();
    }
    VILO_TRY(db.execute(kFailUnreadableDue, now, kind, "encoding: payload is not JSON"));
    // Only placeholder numbers are written into the text; the channel names are bound.
    std::string sql =
        "SELECT id, kind, payload, attempts FROM outbound_queue WHERE status = 'queued' AND "
        "next_attempt_at <= ?1 AND kind = ?2 AND CASE WHEN json_valid(payload) THEN "
        "json_extract(payload, '$.channel') END IN (";
    store::SqlParams params{now, std::string(kind)};
    for (const std::string& channel : channels) {
        params.emplace_back(channel);
        sql += (params.size() > 3 ? ", ?" : "?") + std::to_string(params.size());
    }
    sql += ") ORDER BY next_attempt_at LIMIT 1";
    for (;;) {
        std::optional<Candidate> candidate;
        {
            auto select = VILO_TRY(db.prepare(sql));
            VILO_TRY(select.bind_params(params));
            candidate = VILO_TRY(next_candidate(select));
        }
        if (!candidate) {
            return std::optional<ClaimedJob>();
        }
        auto job = VILO_TRY(take(db, std::move(*candidate)));
        if (job) {
            return job;
        }
    }
}

std::expected<std::int64_t, CoreError> count_pending_outbound(store::Connection& db) {
    const auto count = VILO_TRY(db.query_value<std::int64_t>(
        "SELECT COUNT(*) FROM outbound_queue WHERE status IN ('queued','running')"));
    return count.value_or(0);
}

std::expected<std::int64_t, CoreError> count_pending_outbound_matching(
    store::Connection& db, std::string_view kind, std::span<const PayloadCondition> conditions) {
    std::string sql =
        "SELECT COUNT(*) FROM outbound_queue WHERE kind = ?1 AND status IN ('queued', 'running')";
    store::SqlParams params{std::string(kind)};
    for (const PayloadCondition& condition : conditions) {
        // A payload that is not JSON matches no condition rather than failing the count.
        params.emplace_back(condition.path);
        sql += " AND CASE WHEN json_valid(payload) THEN json_extract(payload, ?" +
               std::to_string(params.size()) + ") END = ?";
        params.emplace_back(condition.value);
        sql += std::to_string(params.size());
    }
    auto statement = VILO_TRY(db.prepare(sql));
    VILO_TRY(statement.bind_params(params));
    const bool row = VILO_TRY(statement.step());
    return row ? VILO_TRY(statement.column_value<std::int64_t>(0)) : 0;
}

std::expected<std::optional<OutboundOutcome>, CoreError> last_outbound_status(
    store::Connection& db, std::string_view kind) {
    auto statement = VILO_TRY(db.prepare(
        "SELECT status, last_error FROM outbound_queue WHERE kind = ?1 ORDER BY created_at DESC, "
        "rowid DESC LIMIT 1"));
    VILO_TRY(statement.bind_all(kind));
    const bool row = VILO_TRY(statement.step());
    if (!row) {
        return std::optional<OutboundOutcome>();
    }
    return std::optional<OutboundOutcome>(
        OutboundOutcome{VILO_TRY(statement.column_value<std::string>(0)),
                        VILO_TRY(statement.column_value<std::optional<std::string>>(1))});
}

std::expected<std::vector<ListedJob>, CoreError> list_outbound_jobs(store::Connection& db,
                                                                    const ListByKind& filter) {
    return list_where(db, "kind = ?1", filter.kind, filter.limit);
}

std::expected<std::vector<ListedJob>, CoreError> list_outbound_jobs(
    store::Connection& db, const ListByKindAndPayload& filter) {
    return list_where(
        db, "kind = ?1 AND CASE WHEN json_valid(payload) THEN json_extract(payload, ?3) END = ?4",
        filter.kind, filter.limit, filter.condition.path, filter.condition.value);
}

std::expected<std::optional<ListedJob>, CoreError> load_outbound_job(store::Connection& db,
                                                                     const types::Id& id) {
    auto jobs = VILO_TRY(list_where(db, "id = ?1", id, std::int64_t{1}));
    if (jobs.empty()) {
        return std::optional<ListedJob>();
    }
    return std::optional<ListedJob>(std::move(jobs.front()));
}

}  // namespace vilo::core::outbound
