// The signature check pool.

#include "vilo-core/engine/verify_pool.h"

#include <pthread.h>

#include <string>

namespace vilo::core::engine {

namespace {

// Indices handed out at a time: enough to keep the atomic counter off the hot path.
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

void VerifyPool::drain(const std::function<void(std::size_t)>& task, std::size_t count) {
    for (;;) {
        const std::size_t begin = next_.fetch_add(kChunk);
        if (begin >= count) {
            return;
        }
        const std::size_t end = std::min(count, begin + kChunk);
        for (std::size_t i = begin; i < end; ++i) {
            task(i);
        }
    }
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
            // A job that ended before this thread woke is not joined: `run` has returned.
            if (task_ == nullptr) {
                continue;
            }
            task = task_;
            count = count_;
            ++busy_;
        }
        // While this thread is busy, `run` cannot return, so the task stays alive.
        drain(*task, count);
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        finished_.notify_all();
    }
}

void VerifyPool::run(std::size_t count, const std::function<void(std::size_t)>& task) {
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_.store(0);
        ++generation_;
    }
    wake_.notify_all();
    drain(task, count);
    // Every index is taken; wait for the workers still finishing theirs. A worker that wakes
    // only now finds nothing left and leaves at once.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
}

}  // namespace vilo::core::engine
