// Store: the database's writer and reader threads and the jobs they run.
//
// The store owns exactly one writer thread ("vilo-db-writer") and, for a
// database file, one reader thread ("vilo-db-reader"), each with its own
// connection for the whole run. A job is a move-only callable given the
// thread's connection; it returns a std::expected. `write` queues a job on the
// writer, `read` on the reader (on the writer when the store has no reader, as
// an in-memory store has not). Jobs on one thread run one at a time in the
// order they were queued; a read may overtake a write still queued on the
// other thread, and a read queued after a write was answered sees that write.
//
// Each call hands back a one-shot Reply carrying the job's result. A call the
// store cannot carry out answers instead with the job's error type built from
// a StoreError: "db writer thread stopped" / "db reader thread stopped" when
// the thread no longer takes jobs, "db job panicked" when the job ended with
// an exception. A failing job ends only itself: the thread goes on with the
// next one, and a transaction the job left open is rolled back first.
//
// Store is a cheap handle: copies share the threads, which stop when the last
// copy is gone or close() is called. Stopping is deterministic: every job
// queued before it still runs, every job queued after it is refused.
#pragma once

#include <chrono>
#include <concepts>
#include <condition_variable>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "vilo-store/connection.h"
#include "vilo-store/store_error.h"
#include "vilo-types/blocking_check.h"

namespace vilo::store {

namespace detail {

// True on the store's own threads, where awaiting a reply could deadlock.
bool on_store_thread();
[[noreturn]] void reply_awaited_on_store_thread();
[[noreturn]] void reply_already_taken();
void log_job_exception(const char* what);
void log_callback_exception(const char* what);

template <class R>
class ReplyState {
  public:
    // The first result wins; later ones are dropped.
    void fulfil(R result) {
        std::unique_lock lock(mutex_);
        if (done_) {
            return;
        }
        done_ = true;
        if (callback_) {
            auto callback = std::move(callback_);
            lock.unlock();
            run_callback(callback, std::move(result));
            return;
        }
        value_.emplace(std::move(result));
        lock.unlock();
        ready_.notify_all();
    }

    void set_callback(std::move_only_function<void(R)> callback) {
        std::unique_lock lock(mutex_);
        if (taken_) {
            reply_already_taken();
        }
        taken_ = true;
        if (!callback) {
            return;
        }
        if (value_) {
            R result = std::move(*value_);
            value_.reset();
            lock.unlock();
            run_callback(callback, std::move(result));
            return;
        }
        callback_ = std::move(callback);
    }

    R take() {
        std::unique_lock lock(mutex_);
        take_check();
        ready_.wait(lock, [&] { return value_.has_value(); });
        return take_locked();
    }

    template <class Rep, class Period>
    std::optional<R> take_for(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock lock(mutex_);
        take_check();
        if (!ready_.wait_for(lock, timeout, [&] { return value_.has_value(); })) {
            return std::nullopt;
        }
        return take_locked();
    }

    bool done() const {
        std::lock_guard lock(mutex_);
        return done_;
    }

  private:
    void take_check() const {
        if (taken_) {
            reply_already_taken();
        }
        if (!value_ && on_store_thread()) {
            reply_awaited_on_store_thread();
        }
        types::check_may_block("waiting for a store reply");
    }

    R take_locked() {
        taken_ = true;
        R result = std::move(*value_);
        value_.reset();
        return result;
    }

    static void run_callback(std::move_only_function<void(R)>& callback, R result) {
        try {
            callback(std::move(result));
        } catch (const std::exception& e) {
            log_callback_exception(e.what());
        } catch (...) {
            log_callback_exception("unknown exception");
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<R> value_;
    std::move_only_function<void(R)> callback_;
    bool done_ = false;
    bool taken_ = false;
};

template <class R>
R failed_result(CallFailure failure) {
    using E = typename R::error_type;
    return R(std::unexpect, E(StoreError(failure)));
}

// Lives inside the queued job: whatever happens to the job (run, exception,
// dropped unrun), its reply gets exactly one answer.
template <class R>
class ReplyPromise {
  public:
    explicit ReplyPromise(std::shared_ptr<ReplyState<R>> state) : state_(std::move(state)) {}
    ReplyPromise(ReplyPromise&&) noexcept = default;
    ReplyPromise& operator=(ReplyPromise&&) noexcept = default;
    ~ReplyPromise() {
        if (state_) {
            state_->fulfil(failed_result<R>(CallFailure::JobPanicked));
        }
    }

    template <class F>
    void run(F& job, Connection& connection) {
        auto state = std::move(state_);
        try {
            R result = std::invoke(job, connection);
            state->fulfil(std::move(result));
        } catch (const std::exception& e) {
            log_job_exception(e.what());
            state->fulfil(failed_result<R>(CallFailure::JobPanicked));
        } catch (...) {
            log_job_exception("unknown exception");
            state->fulfil(failed_result<R>(CallFailure::JobPanicked));
        }
    }

  private:
    std::shared_ptr<ReplyState<R>> state_;
};

template <class T>
struct IsStdExpected : std::false_type {};
template <class T, class E>
struct IsStdExpected<std::expected<T, E>> : std::true_type {};

using Job = std::move_only_function<void(Connection&)>;

class StoreThreads;

}  // namespace detail

template <class F>
using JobResult = std::remove_cvref_t<std::invoke_result_t<F&, Connection&>>;

// A job: a move-only callable over the connection returning a std::expected
// whose error type can be built from a StoreError (for the store's own failures).
template <class F>
concept StoreJob = std::move_constructible<F> && std::invocable<F&, Connection&> &&
    detail::IsStdExpected<JobResult<F>>::value &&
    std::constructible_from<typename JobResult<F>::error_type, StoreError>;

// The one-shot answer of a store call. Take it once, by waiting or by a
// callback; dropping it unread drops the result (the job still runs).
template <class R>
class Reply {
  public:
    explicit Reply(std::shared_ptr<detail::ReplyState<R>> state) : state_(std::move(state)) {}

    // Blocks until the job has answered. Never call it on a store thread (a
    // job, or a callback): that would wait on itself, and stops the program.
    R wait() && { return state_->take(); }

    // Waits at most `timeout`; the result once it is there, else nothing (the
    // reply can then be waited for again).
    template <class Rep, class Period>
    std::optional<R> wait_for(std::chrono::duration<Rep, Period> timeout) & {
        return state_->take_for(timeout);
    }

    // Runs `callback` with the result on the store thread that finished the
    // job, or at once on the calling thread when the result is already there.
    // The callback must be quick: the thread's next job waits for it. The UI
    // posts the result to its own thread from here.
    void then(std::move_only_function<void(R)> callback) && {
        state_->set_callback(std::move(callback));
    }

    bool ready() const { return state_->done(); }

  private:
    std::shared_ptr<detail::ReplyState<R>> state_;
};

class Store {
  public:
    // With a path: the writer connection on that file (creating it and its
    // folder), then the reader. Without: a private in-memory database served
    // by the writer thread alone.
    static std::expected<Store, StoreError> open(const std::optional<std::filesystem::path>& path);

    template <StoreJob F>
    Reply<JobResult<F>> write(F job) const {
        return submit(true, std::move(job));
    }

    template <StoreJob F>
    Reply<JobResult<F>> read(F job) const {
        return submit(false, std::move(job));
    }

    bool has_reader() const;

    // Stops taking jobs, runs every job already queued, then closes both
    // connections. Safe to call more than once and from any copy; called on a
    // store thread (from a job), it does not wait for that thread.
    void close() const;

  private:
    explicit Store(std::shared_ptr<detail::StoreThreads> threads) : threads_(std::move(threads)) {}

    // Queues `job` on the writer (write, or a read without reader) or the
    // reader; false with the thread's failure when that thread is stopped.
    bool enqueue(bool write, detail::Job& job, CallFailure& failure) const;

    template <class F>
    Reply<JobResult<F>> submit(bool write, F job) const {
        using R = JobResult<F>;
        auto state = std::make_shared<detail::ReplyState<R>>();
        detail::Job queued = [job = std::move(job), promise = detail::ReplyPromise<R>(state)](
                                 Connection& c) mutable { promise.run(job, c); };
        CallFailure failure = CallFailure::WriterStopped;
        if (!enqueue(write, queued, failure)) {
            state->fulfil(detail::failed_result<R>(failure));
        }
        return Reply<R>(std::move(state));
    }

    std::shared_ptr<detail::StoreThreads> threads_;
};

}  // namespace vilo::store
