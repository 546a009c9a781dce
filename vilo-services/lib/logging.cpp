// The daily file writer, its queue, and spdlog's sink into the queue.

#include "vilo-services/lib/logging.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <spdlog/cfg/helpers.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "vilo-services/lib/paths.h"
#include "vilo-types/fatal.h"

namespace vilo::services {

namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

constexpr std::string_view kPrefix = "vilo.log.";

std::chrono::sys_days day_of(system_clock::time_point time) {
    return std::chrono::floor<std::chrono::days>(time);
}

void report(std::string_view what, const fs::path& path, int os_code) {
    std::fprintf(stderr, "vilo log: %.*s %s: %s\n", static_cast<int>(what.size()), what.data(),
                 path.c_str(), std::strerror(os_code));
}

// Spdlog's sink that hands each line to the writer's queue.
class QueueSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    explicit QueueSink(std::shared_ptr<LogWriter> writer) : writer_(std::move(writer)) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const auto level = spdlog::level::to_string_view(msg.level);
        std::string target = msg.source.filename != nullptr
                                 ? std::string(msg.source.filename)
                                 : std::string(msg.logger_name.data(), msg.logger_name.size());
        writer_->push(LogLine{msg.time, std::string_view(level.data(), level.size()),
                              std::move(target),
                              std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

  private:
    std::shared_ptr<LogWriter> writer_;
};

}  // namespace

LogWriter::LogWriter(fs::path dir, std::size_t capacity,
                     std::function<system_clock::time_point()> now)
    : dir_(std::move(dir)), capacity_(capacity) {
    if (auto made = create_private_dirs(dir_); !made) {
        types::fatal("log directory: " + made.error().message());
    }
    open_day(day_of(now()));
    if (fd_ < 0) {
        types::fatal("log directory: cannot open " + (dir_ / file_name(now())).string() + ": " +
                     std::strerror(errno));
    }
    thread_ = std::thread([this] { run(); });
}

LogWriter::~LogWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (fd_ >= 0) {
        ::fsync(fd_);
        ::close(fd_);
    }
}

bool LogWriter::push(LogLine line) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= capacity_) {
            return false;
        }
        queue_.push_back(std::move(line));
        ++pushed_;
    }
    wake_.notify_one();
    return true;
}

void LogWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = pushed_;
    drained_.wait(lock, [&] { return written_ >= target; });
}

std::string LogWriter::file_name(system_clock::time_point time) {
    const std::chrono::year_month_day ymd(day_of(time));
    return fmt::format("{}{:04}-{:02}-{:02}", kPrefix, static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

void LogWriter::open_day(std::chrono::sys_days day) {
    const std::string name = file_name(system_clock::time_point(day));
    // The oldest files go first, so that with the one being opened at most the limit remain.
    std::vector<std::string> others;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.starts_with(kPrefix) && file != name) {
            others.push_back(file);
        }
    }
    std::sort(others.begin(), others.end());
    for (std::size_t i = 0; i + (kLogFilesKept - 1) < others.size(); ++i) {
        if (::unlink((dir_ / others[i]).c_str()) != 0) {
            report("cannot delete", dir_ / others[i], errno);
        }
    }
    const int fd =
        ::open((dir_ / name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        report("cannot open", dir_ / name, errno);
        return;
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    day_ = day;
}

void LogWriter::write(const LogLine& line) {
    if (day_of(line.time) != day_ || fd_ < 0) {
        open_day(day_of(line.time));
    }
    if (fd_ < 0) {
        return;
    }
    const auto seconds = std::chrono::floor<std::chrono::seconds>(line.time);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(line.time - seconds).count();
    const std::string text = fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z {} {}: {}\n", seconds, millis,
                                         line.level, line.target, line.text);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            report("cannot write", dir_ / file_name(line.time), errno);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void LogWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty() && stopping_) {
            return;
        }
        std::deque<LogLine> batch;
        batch.swap(queue_);
        lock.unlock();
        for (const LogLine& line : batch) {
            write(line);
        }
        lock.lock();
        written_ += batch.size();
        drained_.notify_all();
    }
}

LogGuard::~LogGuard() {
    if (writer_) {
        // Lines logged from now on go nowhere; the writer ends with the last reference.
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("vilo"));
        writer_.reset();
    }
}

LogGuard svc_init_logging(const fs::path& data_dir) {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) {
        return LogGuard();
    }
    auto writer = std::make_shared<LogWriter>(data_logs_dir(data_dir));
    auto logger = std::make_shared<spdlog::logger>("vilo", std::make_shared<QueueSink>(writer));
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
    spdlog::set_level(spdlog::level::info);
    if (const char* filter = std::getenv("SPDLOG_LEVEL")) {
        spdlog::cfg::helpers::load_levels(filter);
    }
    return LogGuard(std::move(writer));
}

}  // namespace vilo::services
