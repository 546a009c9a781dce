// The store's job threads: order, replies, failures and shutdown.

#include "vilo-store/store.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "vilo-store/migrations.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::store {
namespace {

using namespace std::chrono_literals;
using vilo::test_tools::TempDir;

// An error type of a later layer: anything built from a StoreError.
struct JobError {
    explicit JobError(StoreError e) : text(e.message()) {}
    explicit JobError(std::string t) : text(std::move(t)) {}
    std::string text;
};

template <class T>
using Result = std::expected<T, StoreError>;

std::string current_thread_name() {
    std::array<char, 16> name{};
    pthread_getname_np(pthread_self(), name.data(), name.size());
    return name.data();
}

// Waits with a limit, so that a reply that never comes fails the test
// instead of hanging it.
template <class R>
R await(Reply<R> reply) {
    auto result = reply.wait_for(10s);
    if (!result) {
        ADD_FAILURE() << "no reply within 10 s";
        std::abort();
    }
    return std::move(*result);
}

Store open_store(const std::optional<std::filesystem::path>& path) {
    auto store = Store::open(path);
    if (!store) {
        ADD_FAILURE() << store.error().message();
        std::abort();
    }
    return std::move(*store);
}

Result<void> create_table(Connection& c) {
    VILO_TRY(c.exec("CREATE TABLE t(x INTEGER)"));
    return {};
}

TEST(Store, JobsOnOneThreadRunOneAtATimeInOrder) {
    TempDir dir;
    Store store = open_store(dir / "vilo.db");
    ASSERT_TRUE(await(store.write(create_table)).has_value());

    constexpr int kJobs = 200;
    std::vector<Reply<Result<std::int64_t>>> replies;
    for (int i = 0; i < kJobs; ++i) {
        replies.push_back(store.write([i](Connection& c) -> Result<std::int64_t> {
            VILO_TRY(c.execute("INSERT INTO t VALUES (?1)", i));
            return c.last_insert_rowid();
        }));
    }
    for (int i = 0; i < kJobs; ++i) {
        EXPECT_EQ(await(std::move(replies[i])).value(), i + 1);
    }
    auto in_order = await(store.read([](Connection& c) -> Result<bool> {
        auto statement = VILO_TRY(c.prepare("SELECT x FROM t ORDER BY rowid"));
        std::int64_t expected = 0;
        bool ordered = true;
        VILO_TRY(statement.for_each_row(
            [&](const Statement& row) { ordered = ordered && row.column_int64(0) == expected++; }));
        return ordered && expected == kJobs;
    }));
    EXPECT_TRUE(in_order.value());
}

TEST(Store, JobsAndCallbacksRunOnTheNamedStoreThreads) {
    TempDir dir;
    Store file_store = open_store(dir / "vilo.db");
    Store memory_store = open_store(std::nullopt);
    EXPECT_TRUE(file_store.has_reader());
    EXPECT_FALSE(memory_store.has_reader());

    struct Case {
        const char* name;
        const Store& store;
        bool write;
        const char* thread;
    };
    const Case cases[] = {
        {"file write", file_store, true, "vilo-db-writer"},
        {"file read", file_store, false, "vilo-db-reader"},
        {"memory write", memory_store, true, "vilo-db-writer"},
        {"memory read goes to the writer", memory_store, false, "vilo-db-writer"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto job = [](Connection&) -> Result<std::string> { return current_thread_name(); };
        // The job's own thread, seen through a blocking wait.
        auto reply = k.write ? k.store.write(job) : k.store.read(job);
        EXPECT_EQ(await(std::move(reply)).value(), k.thread);

        // The callback's thread, without anyone blocking on the reply.
        std::promise<std::pair<std::string, std::string>> seen;
        auto gate = std::make_shared<std::promise<void>>();
        auto held = [opened = gate->get_future().share()](Connection&) -> Result<std::string> {
            opened.wait();  // holds the job until the callback is in place
            return current_thread_name();
        };
        auto pending = k.write ? k.store.write(held) : k.store.read(held);
        std::move(pending).then([&seen](Result<std::string> r) {
            seen.set_value({r.value_or("error"), current_thread_name()});
        });
        gate->set_value();
        auto future = seen.get_future();
        ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
        const auto [job_thread, callback_thread] = future.get();
        EXPECT_EQ(job_thread, k.thread);
        EXPECT_EQ(callback_thread, k.thread);
    }
}

TEST(Store, AnInMemoryStoreReadsWhatItsWriterWrote) {
    Store store = open_store(std::nullopt);
    ASSERT_TRUE(await(store.write([](Connection& c) -> Result<void> {
                    VILO_TRY(create_table(c));
                    return c.execute("INSERT INTO t VALUES (?1)", 5);
                })).has_value());
    auto read = await(store.read([](Connection& c) -> Result<std::optional<std::int64_t>> {
        return c.query_value<std::int64_t>("SELECT x FROM t");
    }));
    EXPECT_EQ(read.value(), 5);

    // A job may own what cannot be copied.
    auto owned = std::make_unique<std::int64_t>(8);
    auto moved = await(store.read(
        [owned = std::move(owned)](Connection&) -> Result<std::int64_t> { return *owned; }));
    EXPECT_EQ(moved.value(), 8);
}

TEST(Store, TheReaderSeesCommittedWritesAndRefusesChanges) {
    TempDir dir;
    Store store = open_store(dir / "vilo.db");
    ASSERT_TRUE(await(store.write([](Connection& c) -> Result<void> {
                    VILO_TRY(create_table(c));
                    return c.execute("INSERT INTO t VALUES (?1)", 1);
                })).has_value());
    // Answered, so committed: a read sent now sees it.
    auto count = await(store.read([](Connection& c) -> Result<std::optional<std::int64_t>> {
        return c.query_value<std::int64_t>("SELECT count(*) FROM t");
    }));
    EXPECT_EQ(count.value(), 1);

    auto refused = await(store.read([](Connection& c) -> Result<void> {
        VILO_TRY(c.execute("INSERT INTO t VALUES (?1)", 2));
        return {};
    }));
    ASSERT_FALSE(refused.has_value());
    const auto* error = refused.error().get_if<SqliteError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->failure(), DbFailure::ReadOnly);
}

TEST(Store, AJobThatThrowsAnswersPanickedAndEndsOnlyItself) {
    Store store = open_store(std::nullopt);
    ASSERT_TRUE(await(store.write(create_table)).has_value());

    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("boom"); }},
        {"anything else", [] { throw 42; }},
        {"allocation", [] { throw std::bad_alloc(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto reply = store.write([fail = k.fail](Connection& c) -> std::expected<int, JobError> {
            // Mid-way through a transaction started by hand, not by a guard.
            if (auto begun = c.exec("BEGIN; INSERT INTO t VALUES (99);"); !begun) {
                return std::unexpected(JobError(begun.error().message));
            }
            fail();
            return 1;
        });
        auto answer = await(std::move(reply));
        ASSERT_FALSE(answer.has_value());
        EXPECT_EQ(answer.error().text, "db job panicked");

        // The thread goes on, with the failed job's work rolled back.
        auto next = await(store.write([](Connection& c) -> Result<std::pair<bool, std::int64_t>> {
            auto rows = VILO_TRY(c.query_value<std::int64_t>("SELECT count(*) FROM t"));
            return std::pair{c.in_transaction(), rows.value_or(-1)};
        }));
        EXPECT_EQ(next.value(), (std::pair<bool, std::int64_t>{false, 0}));
    }
}

TEST(Store, AJobThatLeavesATransactionOpenHasItRolledBack) {
    Store store = open_store(std::nullopt);
    ASSERT_TRUE(await(store.write(create_table)).has_value());
    ASSERT_TRUE(await(store.write([](Connection& c) -> Result<void> {
                    VILO_TRY(c.exec("BEGIN IMMEDIATE; INSERT INTO t VALUES (1);"));
                    return {};  // no COMMIT
                })).has_value());
    auto rows = await(store.write([](Connection& c) -> Result<std::optional<std::int64_t>> {
        return c.query_value<std::int64_t>("SELECT count(*) FROM t");
    }));
    EXPECT_EQ(rows.value(), 0);
}

TEST(Store, StoppedThreadsAnswerWithTheirTexts) {
    TempDir dir;
    Store file_store = open_store(dir / "vilo.db");
    Store memory_store = open_store(std::nullopt);
    const Store copy = file_store;  // copies share the threads
    file_store.close();
    memory_store.close();
    memory_store.close();  // a second close changes nothing

    struct Case {
        const char* name;
        const Store& store;
        bool write;
        const char* text;
    };
    const Case cases[] = {
        {"file write", copy, true, "db writer thread stopped"},
        {"file read", copy, false, "db reader thread stopped"},
        {"memory write", memory_store, true, "db writer thread stopped"},
        {"memory read", memory_store, false, "db writer thread stopped"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool ran = false;
        auto job = [&ran](Connection&) -> std::expected<int, JobError> {
            ran = true;
            return 1;
        };
        auto reply = k.write ? k.store.write(job) : k.store.read(job);
        EXPECT_TRUE(reply.ready());
        auto answer = await(std::move(reply));
        ASSERT_FALSE(answer.has_value());
        EXPECT_EQ(answer.error().text, k.text);
        EXPECT_FALSE(ran);

        // A callback on a refused call runs at once, on the caller's thread.
        std::string seen;
        auto again = k.write ? k.store.write(job) : k.store.read(job);
        std::move(again).then([&](std::expected<int, JobError> r) { seen = r.error().text; });
        EXPECT_EQ(seen, k.text);
    }
}

TEST(Store, ClosingRunsEveryQueuedJobAndRefusesLaterOnes) {
    Store store = open_store(std::nullopt);
    ASSERT_TRUE(await(store.write(create_table)).has_value());

    auto gate = std::make_shared<std::promise<void>>();
    auto held = store.write([opened = gate->get_future().share()](Connection& c) -> Result<void> {
        opened.wait();
        return c.execute("INSERT INTO t VALUES (?1)", 1);
    });
    // Queued behind the held job: this one closes the store from its thread.
    auto closing = store.write([store](Connection& c) -> Result<void> {
        VILO_TRY(c.execute("INSERT INTO t VALUES (?1)", 2));
        store.close();
        return {};
    });
    auto queued_before = store.write([](Connection& c) -> Result<std::optional<std::string>> {
        VILO_TRY(c.execute("INSERT INTO t VALUES (?1)", 3));
        return c.query_value<std::string>("SELECT group_concat(x) FROM t");
    });
    gate->set_value();

    EXPECT_TRUE(await(std::move(held)).has_value());
    EXPECT_TRUE(await(std::move(closing)).has_value());
    auto last = await(std::move(queued_before));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->value_or("none"), "1,2,3");
    auto refused = await(store.write([](Connection&) -> Result<int> { return 1; }));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "db writer thread stopped");
}

// Two closes at once, one from a job of the store and one from another thread: whichever
// comes first, the other thread's close returns only after every job queued before it has
// run and the connection is closed, and neither waits for the other.
TEST(Store, ACloseFromAJobAndOneFromAnotherThreadBothStopDeterministically) {
    for (const bool job_closes_first : {true, false}) {
        SCOPED_TRACE(job_closes_first ? "job first" : "other thread first");
        Store store = open_store(std::nullopt);
        auto gate = std::make_shared<std::promise<void>>();
        auto job_closed = std::make_shared<std::promise<void>>();
        auto closing_job = store.write(
            [store, opened = gate->get_future().share(), job_closed](Connection&) -> Result<void> {
                opened.wait();
                store.close();
                job_closed->set_value();
                return {};
            });
        auto last_ran = std::make_shared<std::atomic<bool>>(false);
        auto last = store.write([last_ran](Connection&) -> Result<void> {
            std::this_thread::sleep_for(50ms);
            last_ran->store(true);
            return {};
        });
        auto ran_when_closed = std::make_shared<std::atomic<bool>>(false);
        std::thread other;
        const auto close_from_other_thread = [&] {
            other = std::thread([store, last_ran, ran_when_closed] {
                store.close();
                ran_when_closed->store(last_ran->load());
            });
        };
        if (job_closes_first) {
            gate->set_value();
            job_closed->get_future().wait();
            close_from_other_thread();
        } else {
            close_from_other_thread();
            // The other thread is inside close() once the store refuses new jobs: a refused
            // call answers at once, an accepted one waits behind the held job.
            while (!store.write([](Connection&) -> Result<int> { return 1; }).ready()) {
                std::this_thread::yield();
            }
            gate->set_value();
        }
        other.join();
        EXPECT_TRUE(ran_when_closed->load());
        EXPECT_TRUE(await(std::move(closing_job)).has_value());
        EXPECT_TRUE(await(std::move(last)).has_value());
    }
}

TEST(Store, AReplyDroppedUnreadStillRunsItsJob) {
    Store store = open_store(std::nullopt);
    ASSERT_TRUE(await(store.write(create_table)).has_value());
    {
        auto dropped = store.write([](Connection& c) -> Result<void> {
            return c.execute("INSERT INTO t VALUES (?1)", 1);
        });
    }
    auto rows = await(store.write([](Connection& c) -> Result<std::optional<std::int64_t>> {
        return c.query_value<std::int64_t>("SELECT count(*) FROM t");
    }));
    EXPECT_EQ(rows.value(), 1);
}

TEST(Store, OpeningReportsTheConnectionsError) {
    TempDir dir;
    std::FILE* f = std::fopen((dir / "not-a-db").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("this is no database, just some text that is long enough to have a header", f);
    std::fclose(f);
    auto opened = Store::open(dir / "not-a-db");
    ASSERT_FALSE(opened.has_value());
    const auto* error = opened.error().get_if<SqliteError>();
    ASSERT_NE(error, nullptr) << opened.error().message();
    EXPECT_EQ(error->code, SQLITE_NOTADB);
    EXPECT_EQ(error->failure(), DbFailure::Damaged);
}

// What the program writes must be readable by the standard sqlite3 tool.
TEST(Store, TheSqliteToolReadsAStoreFile) {
    TempDir dir;
    const auto file = dir / "data" / "vilo.db";
    {
        Store store = open_store(file);
        const std::vector<Migration> list = {
            Migration{"oplog", 1, std::string("CREATE TABLE oplog_probe(x)")},
            Migration{"core", 2, std::string("CREATE TABLE core_probe(y)")},
        };
        auto applied = await(store.write([list](Connection& c) -> Result<std::size_t> {
            return run_component_migrations(c, list);
        }));
        ASSERT_EQ(applied.value(), 2u);
    }
    const auto run = test_tools::run_command(
        "sqlite3 -batch -readonly '" + file.string() +
        "' \"PRAGMA journal_mode; SELECT component || ':' || version || ':' || "
        "typeof(applied_at) FROM schema_migrations ORDER BY component;\"");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "wal\ncore:2:integer\noplog:1:integer\n");
}

}  // namespace
}  // namespace vilo::store
