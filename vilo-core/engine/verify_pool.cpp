// The signature check pool.

#include "vilo-core/engine/verify_pool.h"

#include <pthread.h>

#include <algorithm>
#include <string>
#include <utility>

namespace vilo::core::engine {

namespace {

// Items handed out at a time: enough to keep the shared counter off the hot path, few enough
// that the first operations of a batch are ready almost at once.
constexpr std::size_t kChunk = 8;

}  // namespace

VerifyPool::VerifyPool(std::size_t workers) {
    threads_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        threads_.emplace_back([this, i] { work_loop(i); });
    }
}

VerifyPool::~VerifyPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

bool VerifyPool::check_next_chunk(const std::function<void(std::size_t)>& task, std::size_t count) {
    const std::size_t begin = next_.fetch_add(kChunk);
    if (begin >= count) {
        return false;
    }
    const std::size_t end = std::min(count, begin + kChunk);
    for (std::size_t i = begin; i < end; ++i) {
        task(i);
    }
    chunk_done_[begin / kChunk].store(true, std::memory_order_release);
    {
        // Taken so that a waiter between its test and its sleep cannot miss this.
        std::lock_guard lock(mutex_);
    }
    progress_.notify_all();
    return true;
}

void VerifyPool::work_loop(std::size_t index) {
    const std::string name = "vilo-verify-" + std::to_string(index + 1);
    pthread_setname_np(pthread_self(), name.c_str());
    std::size_t seen = 0;
    for (;;) {
        const std::function<void(std::size_t)>* task = nullptr;
        std::size_t count = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) {
                return;
            }
            seen = generation_;
            // A job that ended before this thread woke is not joined: it has finished.
            if (task_ == nullptr) {
                continue;
            }
            task = task_;
            count = count_;
            ++busy_;
        }
        // While this thread is busy, the job cannot finish, so the task stays alive.
        while (check_next_chunk(*task, count)) {
        }
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        progress_.notify_all();
    }
}

VerifyPool::Job VerifyPool::start(std::size_t count, const std::function<void(std::size_t)>& task) {
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_.store(0);
        const std::size_t chunks = (count + kChunk - 1) / kChunk;
        chunk_done_ = std::make_unique<std::atomic<bool>[]>(chunks);
        for (std::size_t c = 0; c < chunks; ++c) {
            chunk_done_[c].store(false);
        }
        ++generation_;
    }
    wake_.notify_all();
    return Job(this);
}

void VerifyPool::Job::wait_for(std::size_t i) {
    VerifyPool& pool = *pool_;
    std::atomic<bool>& done = pool.chunk_done_[i / kChunk];
    // Chunks are handed out in order: while item i's is unclaimed, checking the next chunk
    // brings it nearer; once it is claimed elsewhere, wait for it.
    while (!done.load(std::memory_order_acquire)) {
        if (!pool.check_next_chunk(*pool.task_, pool.count_)) {
            std::unique_lock lock(pool.mutex_);
            pool.progress_.wait(lock, [&] { return done.load(std::memory_order_acquire); });
        }
    }
}

void VerifyPool::finish() {
    // Every chunk left is checked here, then the workers still inside one are waited for.
    while (check_next_chunk(*task_, count_)) {
    }
    std::unique_lock lock(mutex_);
    progress_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
}

VerifyPool::Job::~Job() {
    if (pool_ != nullptr) {
        pool_->finish();
    }
}

}  // namespace vilo::core::engine
