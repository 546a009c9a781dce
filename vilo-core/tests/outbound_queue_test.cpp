#include "vilo-core/outbound/outbound_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vilo-core/local/local_tables.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"

namespace vilo::core::outbound {
namespace {

std::vector<std::uint8_t> raw(const types::Id& id) {
    const auto bytes = id.bytes();
    return {bytes.begin(), bytes.end()};
}

class OutboundQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        auto db = store::open_in_memory_store();
        ASSERT_TRUE(db);
        db_.emplace(std::move(*db));
        auto applied = store::run_component_migrations(*db_, local::local_migrations());
        ASSERT_TRUE(applied) << applied.error().message();
    }

    store::Connection& db() { return *db_; }

    types::Id add(std::string_view kind, const Json& payload, std::int64_t now) {
        auto id = enqueue_outbound(db(), kind, payload, now);
        EXPECT_TRUE(id) << id.error().message();
        return *id;
    }

    // Writes a row as something else might have: any id bytes, any payload text.
    void add_raw(const std::vector<std::uint8_t>& id, std::string_view kind,
                 std::string_view payload, std::int64_t due) {
        ASSERT_TRUE(
            db().execute("INSERT INTO outbound_queue(id, kind, payload, status, attempts, "
                         "next_attempt_at, created_at) VALUES (?1, ?2, ?3, 'queued', 0, "
                         "?4, ?4)",
                         id, kind, payload, due));
    }

    std::string status_of(const types::Id& id) {
        auto s =
            db().query_value<std::string>("SELECT status FROM outbound_queue WHERE id = ?1", id);
        return s && *s ? **s : "(none)";
    }

    std::int64_t int_of(std::string_view column, const types::Id& id) {
        const std::string sql =
            "SELECT " + std::string(column) + " FROM outbound_queue WHERE id = ?1";
        return db().query_value<std::int64_t>(sql, id)->value();
    }

    std::optional<store::Connection> db_;
};

TEST_F(OutboundQueue, ClaimsDueJobsEarliestFirstAndMarksThemRunning) {
    const auto later = add("message", Json{{"n", 2}}, 2000);
    const auto first = add("update_check", Json{{"n", 1}}, 1000);
    const auto future = add("message", Json{{"n", 3}}, 5001);

    auto job = claim_due_outbound(db(), 2000);
    ASSERT_TRUE(job);
    ASSERT_TRUE(*job);
    EXPECT_EQ((*job)->id, first);
    EXPECT_EQ((*job)->kind, "update_check");
    EXPECT_EQ((*job)->payload, (Json{{"n", 1}}));
    EXPECT_EQ(status_of(first), "running");

    // Due exactly now is due.
    job = claim_due_outbound(db(), 2000);
    ASSERT_TRUE(job && *job);
    EXPECT_EQ((*job)->id, later);

    job = claim_due_outbound(db(), 5000);
    ASSERT_TRUE(job);
    EXPECT_FALSE(*job);
    EXPECT_EQ(status_of(future), "queued");

    auto pending = count_pending_outbound(db());
    ASSERT_TRUE(pending);
    EXPECT_EQ(*pending, 3);
}

TEST_F(OutboundQueue, RetryLaterWaitsLongerWithEachFailureUpToAnHour) {
    struct Case {
        std::int64_t attempts_before;
        std::int64_t delay;
    };
    const Case cases[] = {
        {0, 30'000},    {1, 60'000},     {3, 240'000},    {6, 1'920'000},
        {7, 3'600'000}, {17, 3'600'000}, {18, 3'600'000}, {100, 3'600'000},
    };
    const std::int64_t now = 1'700'000'000'000;
    for (const auto& c : cases) {
        const auto id = add("message", Json::object(), 1);
        ASSERT_TRUE(
            db().execute("UPDATE outbound_queue SET attempts = ?2, status = 'running' "
                         "WHERE id = ?1",
                         id, c.attempts_before));
        ASSERT_TRUE(retry_outbound_later(db(), id, "smtp down", now));
        EXPECT_EQ(int_of("next_attempt_at", id), now + c.delay) << c.attempts_before;
        EXPECT_EQ(int_of("attempts", id), c.attempts_before + 1);
        EXPECT_EQ(status_of(id), "queued");
        auto listed = load_outbound_job(db(), id);
        ASSERT_TRUE(listed && *listed);
        EXPECT_EQ((*listed)->last_error, "smtp down");
    }
}

TEST_F(OutboundQueue, InsertOnceLeavesAnExistingJobAlone) {
    const auto id = types::new_id();
    for (const char* status : {"queued", "done", "failed"}) {
        ASSERT_TRUE(delete_outbound(db(), id));
        auto inserted = enqueue_outbound_once(db(), id, "message", Json{{"v", 1}}, 10);
        ASSERT_TRUE(inserted);
        EXPECT_TRUE(*inserted);
        ASSERT_TRUE(db().execute(
            "UPDATE outbound_queue SET status = ?2, attempts = 2 WHERE id = ?1", id, status));
        for (int i = 0; i < 2; ++i) {
            auto again = i == 0 ? enqueue_outbound_once(db(), id, "message", Json{{"v", 2}}, 20)
                                : record_outbound_done(db(), id, "message", Json{{"v", 3}}, 30);
            ASSERT_TRUE(again);
            EXPECT_FALSE(*again) << status;
            EXPECT_EQ(status_of(id), status);
            EXPECT_EQ(int_of("attempts", id), 2);
            auto job = load_outbound_job(db(), id);
            ASSERT_TRUE(job && *job);
            EXPECT_EQ((*job)->payload, (Json{{"v", 1}}));
        }
    }
    const auto done = types::new_id();
    auto recorded = record_outbound_done(db(), done, "message", Json{{"v", 9}}, 40);
    ASSERT_TRUE(recorded);
    EXPECT_TRUE(*recorded);
    EXPECT_EQ(status_of(done), "done");
    auto claimed = claim_due_outbound(db(), 1'000'000);
    ASSERT_TRUE(claimed);
    EXPECT_FALSE(*claimed);  // the one queued job above is "failed" by now
}

TEST_F(OutboundQueue, StatusRulesOfChangingAndRemoving) {
    const auto queued = add("message", Json{{"a", 1}}, 1);
    const auto running = add("message", Json{{"a", 2}}, 1);
    const auto done = add("message", Json{{"a", 3}}, 1);
    const auto failed = add("message", Json{{"a", 4}}, 1);
    ASSERT_TRUE(mark_outbound_running(db(), running));
    ASSERT_TRUE(mark_outbound_done(db(), done));
    ASSERT_TRUE(mark_outbound_failed(db(), failed, "refused"));
    EXPECT_EQ(int_of("attempts", failed), 1);

    auto changed = update_outbound_payload(db(), done, Json{{"a", 30}});
    ASSERT_TRUE(changed);
    EXPECT_FALSE(*changed);
    changed = update_outbound_payload(db(), queued, Json{{"a", 10}});
    ASSERT_TRUE(changed);
    EXPECT_TRUE(*changed);
    changed = update_outbound_payload(db(), types::new_id(), Json{{"a", 0}});
    ASSERT_TRUE(changed);
    EXPECT_FALSE(*changed);

    // Retrying now touches queued and failed jobs only, and keeps attempts.
    ASSERT_TRUE(retry_outbound_now(db(), failed, 777));
    ASSERT_TRUE(retry_outbound_now(db(), done, 777));
    EXPECT_EQ(status_of(failed), "queued");
    EXPECT_EQ(int_of("next_attempt_at", failed), 777);
    EXPECT_EQ(int_of("attempts", failed), 1);
    EXPECT_EQ(status_of(done), "done");

    ASSERT_TRUE(mark_outbound_failed(db(), failed, "refused again"));
    for (const auto& id : {queued, running, done, failed}) {
        ASSERT_TRUE(remove_outbound(db(), id));
    }
    auto exists = [&](const types::Id& id) { return *outbound_job_exists(db(), id); };
    EXPECT_FALSE(exists(queued));
    EXPECT_TRUE(exists(running));
    EXPECT_TRUE(exists(done));
    EXPECT_FALSE(exists(failed));

    ASSERT_TRUE(requeue_running_outbound(db()));
    EXPECT_EQ(status_of(running), "queued");
    ASSERT_TRUE(delete_outbound(db(), done));
    EXPECT_FALSE(exists(done));
}

TEST_F(OutboundQueue, ClaimingForChannelsTakesOnlyThoseChannels) {
    const auto sms = add("message", Json{{"channel", "sms"}}, 100);
    const auto other_kind = add("update_check", Json{{"channel", "email"}}, 150);
    const auto email = add("message", Json{{"channel", "email"}}, 200);
    const auto whatsapp = add("message", Json{{"channel", "whatsapp"}}, 300);

    auto none = claim_due_outbound_for_channels(db(), 1000, "message", {});
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);

    const std::vector<std::string> email_only{"email"};
    auto job = claim_due_outbound_for_channels(db(), 1000, "message", email_only);
    ASSERT_TRUE(job && *job);
    EXPECT_EQ((*job)->id, email);
    job = claim_due_outbound_for_channels(db(), 1000, "message", email_only);
    ASSERT_TRUE(job);
    EXPECT_FALSE(*job);

    const std::vector<std::string> two{"whatsapp", "sms"};
    job = claim_due_outbound_for_channels(db(), 1000, "message", two);
    ASSERT_TRUE(job && *job);
    EXPECT_EQ((*job)->id, sms);
    job = claim_due_outbound_for_channels(db(), 1000, "message", two);
    ASSERT_TRUE(job && *job);
    EXPECT_EQ((*job)->id, whatsapp);
    EXPECT_EQ(status_of(other_kind), "queued");
}

TEST_F(OutboundQueue, CountsPendingJobsByPayload) {
    auto msg = [](const char* channel, const char* origin) {
        return Json{{"channel", channel}, {"origin", {{"kind", origin}}}};
    };
    add("message", msg("sms", "crm_campaign"), 1);
    add("message", msg("email", "crm_campaign"), 1);
    const auto running = add("message", msg("email", "crm_campaign"), 1);
    const auto done = add("message", msg("email", "crm_campaign"), 1);
    add("message", msg("email", "test"), 1);
    add("update_check", msg("email", "crm_campaign"), 1);
    ASSERT_TRUE(mark_outbound_running(db(), running));
    ASSERT_TRUE(mark_outbound_done(db(), done));
    add_raw({0x01, 0x02}, "message", "{broken", 1);

    struct Case {
        std::vector<PayloadCondition> conditions;
        std::int64_t want;
    };
    const Case cases[] = {
        {{}, 5},
        {{{"$.origin.kind", "crm_campaign"}}, 3},
        {{{"$.origin.kind", "crm_campaign"}, {"$.channel", "email"}}, 2},
        {{{"$.channel", "fax"}}, 0},
    };
    for (const auto& c : cases) {
        auto count = count_pending_outbound_matching(db(), "message", c.conditions);
        ASSERT_TRUE(count) << count.error().message();
        EXPECT_EQ(*count, c.want) << c.conditions.size();
    }
}

TEST_F(OutboundQueue, UnreadableJobsAreFailedAndNeverHoldUpTheQueue) {
    const auto bad_id = std::vector<std::uint8_t>(15, 0x07);
    add_raw(bad_id, "message", R"({"channel":"email"})", 10);
    const auto bad_payload = types::new_id();
    add_raw(raw(bad_payload), "message", "{\"channel\":", 20);
    const auto duplicate_keys = types::new_id();
    add_raw(raw(duplicate_keys), "message", R"({"channel":"email","channel":"sms"})", 25);
    const auto good = add("message", Json{{"channel", "email"}}, 30);

    auto job = claim_due_outbound(db(), 100);
    ASSERT_TRUE(job) << job.error().message();
    ASSERT_TRUE(*job);
    EXPECT_EQ((*job)->id, good);

    EXPECT_EQ(status_of(bad_payload), "failed");
    EXPECT_EQ(int_of("attempts", bad_payload), 1);
    EXPECT_EQ(status_of(duplicate_keys), "failed");
    auto bad_id_status = db().query_value<std::string>(
        "SELECT status || ':' || last_error FROM outbound_queue WHERE id = ?1", bad_id);
    ASSERT_TRUE(bad_id_status && *bad_id_status);
    EXPECT_EQ(**bad_id_status, "failed:invalid id: 15 bytes");

    auto pending = count_pending_outbound(db());
    ASSERT_TRUE(pending);
    EXPECT_EQ(*pending, 1);  // only the claimed, running job

    // Listing shows the unreadable payload with its error instead of failing.
    auto listed = load_outbound_job(db(), bad_payload);
    ASSERT_TRUE(listed) << listed.error().message();
    ASSERT_TRUE(*listed);
    EXPECT_TRUE((*listed)->payload.is_null());
    ASSERT_TRUE((*listed)->payload_error);
    EXPECT_TRUE((*listed)->payload_error->starts_with("encoding: ")) << *(*listed)->payload_error;
    EXPECT_NE((*listed)->payload_error->find(" at line 1 column "), std::string::npos);
    EXPECT_EQ((*listed)->last_error, (*listed)->payload_error);
    EXPECT_EQ((*listed)->status, OutboundStatus::Failed);
}

TEST_F(OutboundQueue, UnreadablePayloadsDoNotBreakChannelClaimsOrListing) {
    const auto bad = types::new_id();
    add_raw(raw(bad), "message", "not json", 10);
    const auto good = add("message", Json{{"channel", "sms"}, {"origin", {{"kind", "test"}}}}, 20);

    auto by_path =
        list_outbound_jobs(db(), ListByKindAndPayload{"message", 10, {"$.channel", "sms"}});
    ASSERT_TRUE(by_path) << by_path.error().message();
    ASSERT_EQ(by_path->size(), 1u);
    EXPECT_EQ((*by_path)[0].id, good);

    auto all = list_outbound_jobs(db(), ListByKind{"message", 10});
    ASSERT_TRUE(all) << all.error().message();
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].id, good);  // newest first
    EXPECT_TRUE((*all)[1].payload_error.has_value());

    const std::vector<std::string> sms{"sms"};
    auto job = claim_due_outbound_for_channels(db(), 100, "message", sms);
    ASSERT_TRUE(job) << job.error().message();
    ASSERT_TRUE(*job);
    EXPECT_EQ((*job)->id, good);
    EXPECT_EQ(status_of(bad), "failed");
}

TEST_F(OutboundQueue, ListsNewestFirstWithinTheLimit) {
    const auto a = add("message", Json{{"n", 1}}, 100);
    const auto b = add("message", Json{{"n", 2}}, 100);  // same time: later row first
    const auto c = add("message", Json{{"n", 3}}, 50);
    add("update_check", Json{{"n", 4}}, 500);

    auto page = list_outbound_jobs(db(), ListByKind{"message", 2});
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 2u);
    EXPECT_EQ((*page)[0].id, b);
    EXPECT_EQ((*page)[1].id, a);
    auto all = list_outbound_jobs(db(), ListByKind{"message", 10});
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[2].id, c);
    EXPECT_EQ((*all)[2].created_at, 50);

    auto none = load_outbound_job(db(), types::new_id());
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);

    ASSERT_TRUE(mark_outbound_failed(db(), b, "no route"));
    auto last = last_outbound_status(db(), "message");
    ASSERT_TRUE(last && *last);
    EXPECT_EQ(**last, (OutboundOutcome{"failed", "no route"}));
    auto missing = last_outbound_status(db(), "diagnostics_upload");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);

    ASSERT_TRUE(purge_failed_outbound(db(), "message"));
    EXPECT_FALSE(*outbound_job_exists(db(), b));
    EXPECT_TRUE(*outbound_job_exists(db(), a));
}

TEST_F(OutboundQueue, PayloadWithInvalidTextIsRefused) {
    const Json payload{{"to", std::string("\xff\xfe")}};
    auto id = enqueue_outbound(db(), "message", payload, 1);
    ASSERT_FALSE(id);
    EXPECT_EQ(id.error().kind(), CoreError::Kind::Encoding);
    auto pending = count_pending_outbound(db());
    ASSERT_TRUE(pending);
    EXPECT_EQ(*pending, 0);
}

}  // namespace
}  // namespace vilo::core::outbound
