// The outbound job queue: work that leaves this PC and may fail for reasons outside the program.
//
// Sending a message, checking for updates or uploading diagnostics is not done inside the
// user's request: it is written as a job into `outbound_queue`, a plain table of this PC that
// no operation replicates, and a background worker claims due jobs one at a time and retries
// failures with a delay that doubles from 30 s up to one hour. Every call takes the connection
// of a store job; claiming runs on the writer thread, whose jobs run one at a time, so a job is
// never claimed twice.
//
// A stored payload that is not JSON (written by something else, or damaged) never stalls the
// queue: claiming marks such a job failed with the reader's message and moves on to the next
// due job, and listing shows it with its reading error instead of failing the whole list. SQL
// text is fixed; kinds, paths and values reach it only as bound parameters.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::outbound {

using engine::CoreError;
using Json = nlohmann::ordered_json;

// The table and its index, as the "local" component's first migration creates them.
extern const std::string_view kOutboundQueueSchema;

enum class OutboundStatus : std::uint8_t { Queued, Running, Done, Failed };

// "queued", "running", "done", "failed".
std::string_view status_text(OutboundStatus status);
std::optional<OutboundStatus> parse_status(std::string_view text);

// A job handed to the worker, marked running.
struct ClaimedJob {
    types::Id id;
    std::string kind;
    Json payload;
    std::int64_t attempts = 0;
};

// A job as the outbox lists it.
struct ListedJob {
    types::Id id;
    // Null when the stored text is not JSON; `payload_error` then says why.
    Json payload;
    std::optional<std::string> payload_error;
    OutboundStatus status = OutboundStatus::Queued;
    std::int64_t attempts = 0;
    std::optional<std::string> last_error;
    std::int64_t created_at = 0;
};

// The newest job of a kind: its status and latest error.
struct OutboundOutcome {
    std::string status;
    std::optional<std::string> last_error;

    friend bool operator==(const OutboundOutcome&, const OutboundOutcome&) = default;
};

// One condition on a job's payload: the value at a JSON path ("$.origin.kind") equals a text.
struct PayloadCondition {
    std::string path;
    std::string value;
};

// ---- Adding ----

// A new job, due at once. Fails with `Encoding` for a payload holding text that is not UTF-8.
std::expected<types::Id, CoreError> enqueue_outbound(store::Connection& db, std::string_view kind,
                                                     const Json& payload, std::int64_t now);
// As enqueue_outbound with the caller's id; false, and nothing changed, when a job with that
// id exists in any state.
std::expected<bool, CoreError> enqueue_outbound_once(store::Connection& db, const types::Id& id,
                                                     std::string_view kind, const Json& payload,
                                                     std::int64_t now);
// Enters work already done elsewhere into the history as done; false when the id exists.
std::expected<bool, CoreError> record_outbound_done(store::Connection& db, const types::Id& id,
                                                    std::string_view kind, const Json& payload,
                                                    std::int64_t now);

// ---- Changing ----

// False when no job with that id exists or it is done.
std::expected<bool, CoreError> update_outbound_payload(store::Connection& db, const types::Id& id,
                                                       const Json& payload);
std::expected<void, CoreError> mark_outbound_running(store::Connection& db, const types::Id& id);
std::expected<void, CoreError> mark_outbound_done(store::Connection& db, const types::Id& id);
// Failed for good: attempts + 1 and the error kept.
std::expected<void, CoreError> mark_outbound_failed(store::Connection& db, const types::Id& id,
                                                    std::string_view error);
// Back to queued, due after 30 s x 2^attempts (at most one hour) from now; attempts + 1.
std::expected<void, CoreError> retry_outbound_later(store::Connection& db, const types::Id& id,
                                                    std::string_view error, std::int64_t now);
// A queued or failed job becomes due now; attempts and the last error stay.
std::expected<void, CoreError> retry_outbound_now(store::Connection& db, const types::Id& id,
                                                  std::int64_t now);
// At the worker's start: jobs a previous run left running are queued again.
std::expected<void, CoreError> requeue_running_outbound(store::Connection& db);

// ---- Removing ----

// The outbox's removal: only a queued or failed job goes.
std::expected<void, CoreError> remove_outbound(store::Connection& db, const types::Id& id);
std::expected<void, CoreError> delete_outbound(store::Connection& db, const types::Id& id);
std::expected<void, CoreError> purge_failed_outbound(store::Connection& db, std::string_view kind);

// ---- Reading and claiming ----

std::expected<bool, CoreError> outbound_job_exists(store::Connection& db, const types::Id& id);

// The due queued job with the earliest next_attempt_at, marked running; none when nothing is
// due. Due jobs whose id or payload does not read are marked failed on the way.
std::expected<std::optional<ClaimedJob>, CoreError> claim_due_outbound(store::Connection& db,
                                                                       std::int64_t now);
// The same, among due jobs of `kind` whose payload's "$.channel" is one of `channels`; an
// empty list claims nothing.
std::expected<std::optional<ClaimedJob>, CoreError> claim_due_outbound_for_channels(
    store::Connection& db, std::int64_t now, std::string_view kind,
    std::span<const std::string> channels);

// Queued and running jobs.
std::expected<std::int64_t, CoreError> count_pending_outbound(store::Connection& db);
// Queued and running jobs of the kind whose payload meets every condition.
std::expected<std::int64_t, CoreError> count_pending_outbound_matching(
    store::Connection& db, std::string_view kind, std::span<const PayloadCondition> conditions);

std::expected<std::optional<OutboundOutcome>, CoreError> last_outbound_status(
    store::Connection& db, std::string_view kind);

// Which jobs the outbox lists, newest first.
struct ListByKind {
    std::string kind;
    std::int64_t limit = 0;
};
struct ListByKindAndPayload {
    std::string kind;
    std::int64_t limit = 0;
    PayloadCondition condition;
};

std::expected<std::vector<ListedJob>, CoreError> list_outbound_jobs(store::Connection& db,
                                                                    const ListByKind& filter);
std::expected<std::vector<ListedJob>, CoreError> list_outbound_jobs(
    store::Connection& db, const ListByKindAndPayload& filter);
std::expected<std::optional<ListedJob>, CoreError> load_outbound_job(store::Connection& db,
                                                                     const types::Id& id);

}  // namespace vilo::core::outbound
