// The signature check pool: every item checked once, in order for whoever waits, on named
// threads, and a job that ends early still waits for the checks under way.

#include "vilo-core/engine/verify_pool.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vilo::core::engine {
namespace {

std::string thread_name() {
    std::array<char, 16> name{};
    pthread_getname_np(pthread_self(), name.data(), name.size());
    return name.data();
}

TEST(VerifyPool, EveryItemIsCheckedOnceAndReadyWhenWaitedFor) {
    VerifyPool pool(4);
    EXPECT_EQ(pool.workers(), 4u);
    for (const std::size_t count : {1u, 7u, 8u, 9u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> calls(count);
        std::vector<int> results(count, 0);
        std::mutex names_mutex;
        std::set<std::string> names;
        const std::function<void(std::size_t)> task = [&](std::size_t i) {
            results[i] = static_cast<int>(i) * 2;
            calls[i].fetch_add(1);
            std::lock_guard lock(names_mutex);
            names.insert(thread_name());
        };
        {
            VerifyPool::Job job = pool.start(count, task);
            for (std::size_t i = 0; i < count; ++i) {
                job.wait_for(i);
                EXPECT_EQ(results[i], static_cast<int>(i) * 2);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(calls[i].load(), 1) << i;
        }
        for (const std::string& name : names) {
            EXPECT_TRUE(name.starts_with("vilo-verify-") || name == thread_name()) << name;
        }
    }
}

TEST(VerifyPool, AJobEndedEarlyStillChecksEverythingBeforeItGoes) {
    VerifyPool pool(2);
    std::atomic<int> done{0};
    const std::function<void(std::size_t)> task = [&](std::size_t) { done.fetch_add(1); };
    {
        VerifyPool::Job job = pool.start(500, task);
        job.wait_for(3);
    }
    EXPECT_EQ(done.load(), 500);
    // The pool takes the next job as if nothing happened.
    {
        VerifyPool::Job job = pool.start(10, task);
        job.wait_for(9);
    }
    EXPECT_EQ(done.load(), 510);
}

}  // namespace
}  // namespace vilo::core::engine
