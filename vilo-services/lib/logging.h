// Logging: daily UTC log files behind a bounded, lossy queue and one writer thread.
//
// Every thread logs through spdlog's ordinary functions. Lines go into a queue of at most
// 128,000 lines; when it is full the new line is dropped, so a thread that logs never waits
// for the disk. One writer thread takes them in order and appends them to
// "<data>/logs/vilo.log.YYYY-MM-DD", the UTC date of the line: a new day starts a new file.
// At most 7 log files are kept; the oldest go when the writer opens and at each new day. The
// level comes from `SPDLOG_LEVEL` (spdlog's syntax), "info" when unset or unusable. The guard
// drains the queue, flushes and ends the writer thread when it is dropped.
//
// A log call costs its formatting and one copy of the line into the queue: queued lines lie
// packed one after another in a buffer that the writer hands back emptied, so steady logging
// allocates nothing; a full queue is seen without taking the lock; and the writer looks for
// lines every 50 ms rather than being woken (a system call) for each one.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vilo::services {

inline constexpr std::size_t kLogQueueLines = 128'000;
inline constexpr std::size_t kLogFilesKept = 7;
// How often the writer looks for queued lines when nobody woke it: a line reaches its file
// within this time, or at once when the queue is half full or flushed.
inline constexpr std::chrono::milliseconds kLogWriterLook{50};

// One line, as a view of the texts it was given.
struct LogLine {
    std::chrono::system_clock::time_point time;
    // "info", "warn" ...
    std::string_view level;
    std::string_view target;
    std::string_view text;
};

// The queue and the writer thread over the daily files of one folder.
class LogWriter {
  public:
    // Opens today's file (UTC, by `now`), deleting the oldest beyond the limit first; a folder
    // or file that cannot be made stops the program with "log directory".
    explicit LogWriter(std::filesystem::path dir, std::size_t capacity = kLogQueueLines,
                       std::function<std::chrono::system_clock::time_point()> now =
                           std::chrono::system_clock::now);
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;
    // Writes every queued line, flushes and ends the thread.
    ~LogWriter();

    // Copies the line into the queue; false when the queue was full and the line was dropped.
    bool push(const LogLine& line);

    // Waits until every line queued so far is written and flushed (tests, shutdown).
    void flush();

    // The file name of a UTC day: "vilo.log.2026-12-16".
    static std::string file_name(std::chrono::system_clock::time_point time);

    // The line as the file holds it: "2026-12-16T09:30:00.250Z info target: text\n".
    static std::string format_line(const LogLine& line);

  private:
    void run();
    void open_day(std::chrono::sys_days day);
    void write(const LogLine& line);

    std::filesystem::path dir_;
    std::size_t capacity_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    // The `waiting_` lines queued for the writer, packed (`waiting_` is read without the lock
    // only to refuse a line early). The writer swaps the two buffers and writes `outgoing_`.
    std::vector<char> incoming_;
    std::atomic<std::size_t> waiting_ = 0;
    std::uint64_t pushed_ = 0;
    std::uint64_t written_ = 0;
    bool stopping_ = false;

    // Owned by the writer thread after the constructor.
    std::vector<char> outgoing_;
    int fd_ = -1;
    std::chrono::sys_days day_{};
    std::thread thread_;
};

// Keeps the writer running; dropping it drains and flushes the log.
class LogGuard {
  public:
    LogGuard() = default;
    explicit LogGuard(std::shared_ptr<LogWriter> writer) : writer_(std::move(writer)) {}
    LogGuard(LogGuard&&) noexcept = default;
    LogGuard& operator=(LogGuard&&) noexcept = default;
    // Takes the writer out of the process's logging, then drains and ends it.
    ~LogGuard();

    LogWriter* writer() const { return writer_.get(); }

  private:
    std::shared_ptr<LogWriter> writer_;
};

// Makes the writer the process's log: spdlog's default logger feeds its queue, at the level
// that `SPDLOG_LEVEL` names ("info" otherwise).
LogGuard install_log_writer(std::shared_ptr<LogWriter> writer);

// Sets up the process's logging once, over the data folder's "logs"; a second call changes nothing
// and returns an empty guard.
LogGuard svc_init_logging(const std::filesystem::path& data_dir);

}  // namespace vilo::services
