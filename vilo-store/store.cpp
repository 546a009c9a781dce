// Store: the job threads and their queues.

#include "vilo-store/store.h"

#include <pthread.h>

#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>
#include <string>
#include <system_error>
#include <thread>

#include "vilo-types/fatal.h"

namespace vilo::store {

namespace detail {

namespace {

thread_local bool t_on_store_thread = false;

}  // namespace

bool on_store_thread() {
    return t_on_store_thread;
}

void reply_awaited_on_store_thread() {
    vilo::types::fatal("db reply awaited on a store thread");
}

void reply_already_taken() {
    vilo::types::fatal("db reply taken twice");
}

void log_job_exception(const char* what) {
    spdlog::error("db job panicked: {}", what);
}

void log_callback_exception(const char* what) {
    spdlog::error("db reply callback failed: {}", what);
}

// One store thread: its queue, and the thread that owns the connection.
class Worker : public std::enable_shared_from_this<Worker> {
  public:
    Worker(std::string name, CallFailure stopped) : name_(std::move(name)), stopped_(stopped) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    ~Worker() {
        std::lock_guard lock(thread_mutex_);
        if (!thread_.joinable()) {
            return;
        }
        // The last handle can go inside a job: the thread then ends on its own.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }

    CallFailure stopped_failure() const { return stopped_; }

    std::expected<void, StoreError> start(Connection connection) {
        try {
            std::lock_guard lock(thread_mutex_);
            thread_ = std::thread(
                [self = shared_from_this(), connection = std::move(connection)]() mutable {
                    self->loop(connection);
                });
            thread_id_.store(thread_.get_id());
            std::lock_guard queue_lock(queue_mutex_);
            started_ = true;
        } catch (const std::system_error& e) {
            return std::unexpected(IoError{e.code().value(), e.code().message()});
        }
        return {};
    }

    bool enqueue(Job& job) {
        {
            std::lock_guard lock(queue_mutex_);
            if (closing_) {
                return false;
            }
            jobs_.push_back(std::move(job));
        }
        queued_.notify_one();
        return true;
    }

    // Every caller but the thread itself returns only once the queue has drained and the
    // connection is closed, whichever of them came first; a job that closes its own store
    // cannot wait for itself, and its thread stops after the jobs queued before the close.
    void close() {
        std::unique_lock lock(queue_mutex_);
        closing_ = true;
        queued_.notify_all();
        if (thread_id_.load() == std::this_thread::get_id()) {
            return;
        }
        finished_cv_.wait(lock, [&] { return finished_ || !started_; });
        lock.unlock();
        std::lock_guard thread_lock(thread_mutex_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  private:
    void loop(Connection& connection) {
        pthread_setname_np(pthread_self(), name_.c_str());
        t_on_store_thread = true;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(queue_mutex_);
                queued_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
                if (jobs_.empty()) {
                    break;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job(connection);
                // The job's captures go with it, on this thread.
                job = nullptr;
            } catch (...) {
                // The job wrapper answers its reply itself; nothing escapes it
                // but a failure in destroying its captures.
                spdlog::error("db job failed while finishing");
            }
            if (connection.in_transaction()) {
                // A job must never leave work pending for the next one to commit.
                spdlog::error("db job left a transaction open; rolled back");
                if (auto undone = connection.exec("ROLLBACK"); !undone) {
                    spdlog::error("rollback failed: {}", undone.error().message);
                }
            }
        }
        {
            // Closed here, before anyone waiting in close() is told the worker is done.
            Connection closed = std::move(connection);
        }
        {
            std::lock_guard lock(queue_mutex_);
            finished_ = true;
        }
        finished_cv_.notify_all();
    }

    const std::string name_;
    const CallFailure stopped_;

    std::mutex queue_mutex_;
    std::condition_variable queued_;
    std::deque<Job> jobs_;
    bool closing_ = false;
    // Guarded by queue_mutex_: the thread has started, and has finished its last job and
    // closed its connection.
    bool started_ = false;
    bool finished_ = false;
    std::condition_variable finished_cv_;

    std::mutex thread_mutex_;
    std::thread thread_;
    std::atomic<std::thread::id> thread_id_{};
};

class StoreThreads {
  public:
    StoreThreads(std::shared_ptr<Worker> writer, std::shared_ptr<Worker> reader)
        : writer_(std::move(writer)), reader_(std::move(reader)) {}
    StoreThreads(const StoreThreads&) = delete;
    StoreThreads& operator=(const StoreThreads&) = delete;
    ~StoreThreads() { close(); }

    Worker& writer() const { return *writer_; }
    Worker* reader() const { return reader_.get(); }

    void close() {
        if (reader_) {
            reader_->close();
        }
        writer_->close();
    }

  private:
    std::shared_ptr<Worker> writer_;
    std::shared_ptr<Worker> reader_;
};

}  // namespace detail

std::expected<Store, StoreError> Store::open(const std::optional<std::filesystem::path>& path) {
    auto writer_connection = path ? open_writer_connection(*path) : open_in_memory_store();
    if (!writer_connection) {
        return std::unexpected(std::move(writer_connection).error());
    }
    auto writer = std::make_shared<detail::Worker>("vilo-db-writer", CallFailure::WriterStopped);
    VILO_TRY(writer->start(std::move(*writer_connection)));
    if (!path) {
        return Store(std::make_shared<detail::StoreThreads>(std::move(writer), nullptr));
    }
    // Opened after the writer: by then the file exists and is in WAL mode.
    auto reader_connection = open_reader_connection(*path);
    if (!reader_connection) {
        writer->close();
        return std::unexpected(std::move(reader_connection).error());
    }
    auto reader = std::make_shared<detail::Worker>("vilo-db-reader", CallFailure::ReaderStopped);
    if (auto started = reader->start(std::move(*reader_connection)); !started) {
        writer->close();
        return std::unexpected(std::move(started).error());
    }
    return Store(std::make_shared<detail::StoreThreads>(std::move(writer), std::move(reader)));
}

bool Store::has_reader() const {
    return threads_ && threads_->reader() != nullptr;
}

void Store::close() const {
    if (threads_) {
        threads_->close();
    }
}

bool Store::enqueue(bool write, detail::Job& job, CallFailure& failure) const {
    if (!threads_) {
        failure = CallFailure::WriterStopped;
        return false;
    }
    detail::Worker& worker =
        (write || threads_->reader() == nullptr) ? threads_->writer() : *threads_->reader();
    if (!worker.enqueue(job)) {
        failure = worker.stopped_failure();
        return false;
    }
    return true;
}

}  // namespace vilo::store
