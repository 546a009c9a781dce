// A fixed pool of named worker threads for the signature checks of received batches.
//
// Checking an envelope's hash and Ed25519 signature dominates the cost of a received
// batch, and the checks are independent, so they are spread over the cores before the
// batch's transaction starts. The threads are made once (per engine, on the first batch
// that needs them) and named "vilo-verify-<n>", instead of being started for every batch.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vilo::core::engine {

class VerifyPool {
  public:
    // `workers` threads besides the caller of `run`.
    explicit VerifyPool(std::size_t workers);
    VerifyPool(const VerifyPool&) = delete;
    VerifyPool& operator=(const VerifyPool&) = delete;
    ~VerifyPool();

    // Calls task(i) once for every i below `count`, on the pool's threads and the calling
    // thread, and returns when every call has returned. One call of `run` at a time (the
    // engine's batches run on the writer thread, one after another).
    void run(std::size_t count, const std::function<void(std::size_t)>& task);

    std::size_t workers() const { return threads_.size(); }

  private:
    void work_loop(std::size_t index);
    // Takes indices of the current job until none is left.
    void drain(const std::function<void(std::size_t)>& task, std::size_t count);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    bool stopping_ = false;
    std::size_t generation_ = 0;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t busy_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace vilo::core::engine
