// Operations that wait for an entity, and their replay when it is created.

#include "vilo-core/engine/apply_op.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-oplog/oplog_store.h"

namespace vilo::core::engine {
namespace {

using namespace testing;

std::vector<std::string> pending(store::Connection& c) {
    return rows_of(c, "SELECT entity_key, seq FROM pending_apply ORDER BY entity_key, seq");
}

// One author's operations always arrive in chain order, so an operation waits when its
// prerequisite comes from another PC's chain.
TEST(PendingApply, UpdateBeforeCreationWaitsAndIsReplayedWithIt) {
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000);
    TestPc c = make_pc(3, 1000);
    const auto creation = a.write({created(tid(1), "made", 5)});
    c.receive(creation);
    const auto update = c.write({updated(tid(1), "renamed", 7)});

    b.receive(update);
    EXPECT_EQ(rows_of(b.connection, "SELECT status FROM oplog"),
              (std::vector<std::string>{"applied"}));
    EXPECT_EQ(pending(b.connection), (std::vector<std::string>{"item:" + tid(1).text() + "|1"}));
    EXPECT_TRUE(items(b.connection).empty());

    b.receive(creation);
    EXPECT_TRUE(pending(b.connection).empty());
    EXPECT_EQ(rows_of(b.connection, "SELECT name, price FROM test_items"),
              (std::vector<std::string>{"renamed|7"}));
    EXPECT_EQ(items(b.connection), items(c.connection));
}

TEST(PendingApply, WaitingOperationsReplayInClockOrderAndMayWaitAgain) {
    TestPc b = make_pc(2, 1000);
    std::vector<TestPc> authors;
    std::vector<std::vector<oplog::Envelope>> batches;
    const char* texts[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        authors.push_back(make_pc(static_cast<std::uint8_t>(10 + i), 1000 + i));
        batches.push_back(authors.back().write({logged(tid(9), std::nullopt, texts[i])}));
    }
    const auto both = authors[0].write({logged(tid(9), tid(8), "needs both")});
    batches[0].insert(batches[0].end(), both.begin(), both.end());
    // They arrive newest first (each author's own operations in chain order).
    for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
        b.receive(*it);
    }
    EXPECT_EQ(pending(b.connection).size(), 4u);
    EXPECT_TRUE(item_log(b.connection).empty());

    TestPc e = make_pc(5, 900);
    b.receive(e.write({created(tid(9), "nine", 1)}));
    EXPECT_EQ(rows_of(b.connection, "SELECT text FROM test_item_log ORDER BY n"),
              (std::vector<std::string>{"first", "second", "third"}));
    // The one that also needs item 8 now waits under item 8 only.
    EXPECT_EQ(pending(b.connection), (std::vector<std::string>{"item:" + tid(8).text() + "|2"}));

    b.receive(e.write({created(tid(8), "eight", 1)}));
    EXPECT_TRUE(pending(b.connection).empty());
    EXPECT_EQ(rows_of(b.connection, "SELECT text FROM test_item_log ORDER BY n"),
              (std::vector<std::string>{"first", "second", "third", "needs both"}));
}

TEST(PendingApply, AFailingReplayOfAReceivedOperationIsRejectedAndTheOthersApply) {
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000);
    std::vector<oplog::Envelope> logs;
    for (const char* text : {"ok 1", "fail", "ok 2"}) {
        a.clock->advance(1);
        logs.push_back(a.write({logged(tid(5), std::nullopt, text)}).at(0));
    }
    b.receive(logs);
    EXPECT_EQ(pending(b.connection).size(), 3u);

    TestPc c = make_pc(3, 2000);
    b.receive(c.write({created(tid(5), "five", 1)}));
    EXPECT_EQ(rows_of(b.connection, "SELECT text FROM test_item_log ORDER BY n"),
              (std::vector<std::string>{"ok 1", "ok 2"}));
    const auto statuses =
        rows_of(b.connection,
                "SELECT kind, status FROM oplog WHERE kind = 'test.item.logged' ORDER BY seq");
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"test.item.logged|applied", "test.item.logged|rejected",
                                        "test.item.logged|applied"}));
    EXPECT_TRUE(pending(b.connection).empty());
}

// Runs `work` on a thread with a small stack (128 KiB), joined before returning.
void on_small_stack(const std::function<void()>& work) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 128 * 1024), 0);
    pthread_t thread;
    auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// A long chain of operations, each waiting for the one before, released by its first link:
// replaying it must not need stack in proportion to its length (a recursion would overflow
// this thread's small stack long before the end).
TEST(PendingApply, ALongChainOfWaitingOperationsIsReleasedWithoutDeepRecursion) {
    constexpr std::uint64_t kLinks = 2000;
    TestPc a = make_pc(1, 1000);
    TestPc b = make_pc(2, 1000);
    std::vector<oplog::Envelope> ops;
    on_small_stack([&] {
        std::vector<OpDraft> drafts;
        for (std::uint64_t n = kLinks; n >= 1; --n) {
            drafts.push_back(chained(tid(n + 1), tid(n)));  // item n+1 needs item n
        }
        drafts.push_back(created(tid(1), "root", 1));
        ops = a.write(std::move(drafts));
        b.receive(ops);
    });
    ASSERT_EQ(ops.size(), kLinks + 1);
    for (TestPc* pc : {&a, &b}) {
        EXPECT_EQ(count(pc->connection, "SELECT COUNT(*) FROM test_items"),
                  static_cast<std::int64_t>(kLinks + 1));
        EXPECT_EQ(count(pc->connection, "SELECT COUNT(*) FROM pending_apply"), 0);
    }
}

TEST(PendingApply, ParkingTwiceKeepsOneRowAndAMissingOperationIsSkipped) {
    TestPc a = make_pc(1, 1000);
    const auto op = a.write({note(tid(1), "n")}).at(0);
    auto tx = store::Transaction::begin(a.connection, store::TransactionKind::Immediate);
    ASSERT_TRUE(tx);
    auto ctx = a.context();
    ASSERT_TRUE(park_on_entity(ctx, "perm:x.y", op));
    ASSERT_TRUE(park_on_entity(ctx, "perm:x.y", op));
    EXPECT_EQ(count(a.connection, "SELECT COUNT(*) FROM pending_apply"), 1);

    // A row pointing to an operation the log does not hold is released without error.
    oplog::Envelope missing = op;
    missing.seq = 42;
    ASSERT_TRUE(park_on_entity(ctx, "perm:x.y", missing));
    auto released = release_entity(ctx, "perm:x.y", ApplyPolicy{});
    ASSERT_TRUE(released) << released.error().message();
    EXPECT_EQ(count(a.connection, "SELECT COUNT(*) FROM pending_apply"), 0);
    ASSERT_TRUE(tx->commit());
}

}  // namespace
}  // namespace vilo::core::engine
