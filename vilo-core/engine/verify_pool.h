// A fixed pool of named worker threads for the signature checks of received batches.
//
// Checking an envelope's hash and Ed25519 signature dominates the cost of a received
// batch, and the checks are independent, so they are spread over the cores. The threads are
// made once (per engine, on the first batch that needs them) and named "vilo-verify-<n>",
// instead of being started for every batch. A batch does not wait for every check before it
// starts: the pool hands the items out in order, and the batch applies each operation as soon
// as its own check is done, checking items itself whenever it would otherwise wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vilo::core::engine {

class VerifyPool {
  public:
    // `workers` threads besides the caller.
    explicit VerifyPool(std::size_t workers);
    VerifyPool(const VerifyPool&) = delete;
    VerifyPool& operator=(const VerifyPool&) = delete;
    ~VerifyPool();

    // The checks of one batch under way. While it lives, task(i) is called once for every i
    // below its count, on the pool's threads and on the thread that waits.
    class Job {
      public:
        Job(Job&& other) noexcept : pool_(std::exchange(other.pool_, nullptr)) {}
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        Job& operator=(Job&&) = delete;
        // Waits until every call has returned.
        ~Job();

        // Returns once task(i) has returned; checks items itself meanwhile.
        void wait_for(std::size_t i);

      private:
        friend class VerifyPool;
        explicit Job(VerifyPool* pool) : pool_(pool) {}
        VerifyPool* pool_;
    };

    // Starts checking `count` items. One job at a time (the engine's batches run on the
    // writer thread, one after another); `task` must outlive the job.
    Job start(std::size_t count, const std::function<void(std::size_t)>& task);

    std::size_t workers() const { return threads_.size(); }

  private:
    void work_loop(std::size_t index);
    // Claims the next chunk of the current job and checks it; false when none is left.
    bool check_next_chunk(const std::function<void(std::size_t)>& task, std::size_t count);
    void finish();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable progress_;
    bool stopping_ = false;
    std::size_t generation_ = 0;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    // One flag per chunk of the current job, set once its items are checked.
    std::unique_ptr<std::atomic<bool>[]> chunk_done_;
    std::size_t busy_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace vilo::core::engine
