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
        const std::string_view target =
            msg.source.filename != nullptr
                ? std::string_view(msg.source.filename)
                : std::string_view(msg.logger_name.data(), msg.logger_name.size());
        writer_->push(LogLine{msg.time, std::string_view(level.data(), level.size()), target,
                              std::string_view(msg.payload.data(), msg.payload.size())});
    }
    // A flush (the last words of a stopping program among others) waits until the writer has
    // written every line queued so far.
    void flush_() override { writer_->flush(); }

  private:
    std::shared_ptr<LogWriter> writer_;
};

// A queued line: this header, then the level, target and text bytes.
struct PackedHeader {
    std::int64_t time_ns;
    std::uint32_t level_size;
    std::uint32_t target_size;
    std::uint64_t text_size;
};

void pack_line(std::vector<char>& out, const LogLine& line) {
    const PackedHeader header{
        std::chrono::duration_cast<std::chrono::nanoseconds>(line.time.time_since_epoch()).count(),
        static_cast<std::uint32_t>(line.level.size()),
        static_cast<std::uint32_t>(line.target.size()), line.text.size()};
    const std::size_t at = out.size();
    out.resize(at + sizeof header + line.level.size() + line.target.size() + line.text.size());
    char* p = out.data() + at;
    std::memcpy(p, &header, sizeof header);
    p += sizeof header;
    for (const std::string_view part : {line.level, line.target, line.text}) {
        std::memcpy(p, part.data(), part.size());
        p += part.size();
    }
}

// The line packed at `at`, whose views point into the buffer; `at` moves past it.
LogLine unpack_line(const std::vector<char>& in, std::size_t& at) {
    PackedHeader header;
    std::memcpy(&header, in.data() + at, sizeof header);
    const char* p = in.data() + at + sizeof header;
    LogLine line{system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(
                     std::chrono::nanoseconds(header.time_ns))),
                 std::string_view(p, header.level_size),
                 std::string_view(p + header.level_size, header.target_size),
                 std::string_view(p + header.level_size + header.target_size, header.text_size)};
    at += sizeof header + header.level_size + header.target_size + header.text_size;
    return line;
}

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

bool LogWriter::push(const LogLine& line) {
    if (waiting_.load(std::memory_order_relaxed) >= capacity_) {
        return false;
    }
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        count = waiting_.load(std::memory_order_relaxed) + 1;
        if (count > capacity_) {
            return false;
        }
        pack_line(incoming_, line);
        waiting_.store(count, std::memory_order_relaxed);
        ++pushed_;
    }
    // Waking the writer is a system call: it is woken early only when half the queue is
    // taken, and otherwise finds the lines at its next look.
    if (count == std::max<std::size_t>(capacity_ / 2, 1)) {
        wake_.notify_one();
    }
    return true;
}

void LogWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = pushed_;
    wake_.notify_one();
    drained_.wait(lock, [&] { return written_ >= target; });
}

std::string LogWriter::file_name(system_clock::time_point time) {
    const std::chrono::year_month_day ymd(day_of(time));
    return fmt::format("{}{:04}-{:02}-{:02}", kPrefix, static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

std::string LogWriter::format_line(const LogLine& line) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(line.time);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(line.time - seconds).count();
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z {} {}: {}\n", seconds, millis, line.level,
                       line.target, line.text);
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
    const std::string text = format_line(line);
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
        wake_.wait_for(lock, kLogWriterLook,
                       [&] { return stopping_ || waiting_.load(std::memory_order_relaxed) > 0; });
        const std::size_t count = waiting_.load(std::memory_order_relaxed);
        if (count == 0) {
            if (stopping_) {
                return;
            }
            continue;
        }
        // The written buffer goes back to the producers emptied, with its capacity.
        incoming_.swap(outgoing_);
        incoming_.clear();
        waiting_.store(0, std::memory_order_relaxed);
        lock.unlock();
        std::size_t at = 0;
        for (std::size_t i = 0; i < count; ++i) {
            write(unpack_line(outgoing_, at));
        }
        lock.lock();
        written_ += count;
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

LogGuard install_log_writer(std::shared_ptr<LogWriter> writer) {
    auto logger = std::make_shared<spdlog::logger>("vilo", std::make_shared<QueueSink>(writer));
    logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(logger);
    spdlog::set_level(spdlog::level::info);
    if (const char* filter = std::getenv("SPDLOG_LEVEL")) {
        spdlog::cfg::helpers::load_levels(filter);
    }
    return LogGuard(std::move(writer));
}

LogGuard svc_init_logging(const fs::path& data_dir) {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) {
        return LogGuard();
    }
    return install_log_writer(std::make_shared<LogWriter>(data_logs_dir(data_dir)));
}

}  // namespace vilo::services
