// Logging, worker jobs and store replies on the event loop, the probe, the restart exit.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <spdlog/spdlog.h>

#include "vilo-services/lib/logging.h"
#include "vilo-services/lib/net_probe.h"
#include "vilo-services/lib/restart_exit.h"
#include "vilo-services/lib/service_error.h"
#include "vilo-services/lib/tasks.h"
#include "vilo-services/tests/services_test_support.h"
#include "vilo-types/blocking_check.h"
#include "vilo-types/fatal.h"

namespace vilo::services {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using test_tools::TempDir;
using vilo::services::testing::content_of;
using vilo::services::testing::names_in;

system_clock::time_point utc(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min);
}

TEST(Logging, KeepsSevenDailyFilesAndStartsOneAtUtcMidnight) {
    TempDir dir;
    for (int day = 1; day <= 8; ++day) {
        std::ofstream(dir.path() / LogWriter::file_name(utc(2026, 12, day))) << "old\n";
    }
    {
        LogWriter writer(dir.path(), kLogQueueLines, [] { return utc(2026, 12, 16, 9); });
        EXPECT_EQ(names_in(dir.path()).size(), 7u);
        EXPECT_EQ(names_in(dir.path()).front(), "vilo.log.2026-12-03");
        EXPECT_TRUE(fs::exists(dir.path() / "vilo.log.2026-12-16"));
        ASSERT_TRUE(writer.push({utc(2026, 12, 16, 23, 59), "info", "t", "before midnight"}));
        ASSERT_TRUE(writer.push({utc(2026, 12, 17, 0, 0), "warn", "t", "after midnight"}));
        writer.flush();
        // The new day's file pushed out the oldest again.
        EXPECT_EQ(names_in(dir.path()).size(), 7u);
        EXPECT_EQ(names_in(dir.path()).front(), "vilo.log.2026-12-04");
    }
    EXPECT_EQ(content_of(dir.path() / "vilo.log.2026-12-16"),
              "2026-12-16T23:59:00.000Z info t: before midnight\n");
    EXPECT_EQ(content_of(dir.path() / "vilo.log.2026-12-17"),
              "2026-12-17T00:00:00.000Z warn t: after midnight\n");
    // A restart on the same day appends.
    {
        LogWriter writer(dir.path(), kLogQueueLines, [] { return utc(2026, 12, 17, 1); });
        writer.push({utc(2026, 12, 17, 1), "info", "t", "again"});
    }
    EXPECT_NE(content_of(dir.path() / "vilo.log.2026-12-17").find("after midnight\n2026"),
              std::string::npos);
}

TEST(Logging, AFullQueueDropsTheNewLine) {
    TempDir dir;
    std::atomic<int> accepted = 0;
    {
        LogWriter writer(dir.path(), 4, [] { return utc(2026, 1, 1); });
        for (int i = 0; i < 10000; ++i) {
            accepted += writer.push({utc(2026, 1, 1), "info", "t", "line " + std::to_string(i)});
        }
    }
    const std::string text = content_of(dir.path() / "vilo.log.2026-01-01");
    EXPECT_LT(accepted.load(), 10000);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), accepted.load());
    EXPECT_NE(text.find("line 0\n"), std::string::npos);
}

TEST(LoggingDeathTest, AFileWhereTheFolderShouldBeStopsTheStart) {
    TempDir dir;
    std::ofstream(dir.path() / "logs") << "x";
    EXPECT_DEATH(svc_init_logging(dir.path()), "log directory");
}

TEST(Logging, TheLevelComesFromTheEnvironment) {
    for (const char* level : {"", "debug", "no-such-level"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            TempDir dir;
            if (*level) {
                ::setenv("SPDLOG_LEVEL", level, 1);
            }
            {
                LogGuard guard = svc_init_logging(dir.path());
                spdlog::debug("a debug line");
                spdlog::info("an info line");
                LogGuard second = svc_init_logging(dir.path());
                spdlog::info("still logged");
            }
            const auto files = names_in(dir.path() / "logs");
            const std::string text =
                files.size() == 1 ? content_of(dir.path() / "logs" / files[0]) : "";
            const bool debug = text.find("a debug line") != std::string::npos;
            const bool info = text.find("an info line") != std::string::npos &&
                              text.find("still logged") != std::string::npos;
            ::_exit(info && debug == (std::string_view(level) == "debug") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << level;
    }
}

// A program that stops on a broken invariant flushes the log first: its reason is in the file
// although the writer had not looked at the queue yet.
TEST(Logging, TheLastWordsOfAStoppingProgramReachTheFile) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) {
        LogGuard guard = svc_init_logging(dir.path());
        spdlog::info("an ordinary line");
        types::fatal("the invariant broke");
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    const auto files = names_in(dir.path() / "logs");
    ASSERT_EQ(files.size(), 1u);
    const std::string text = content_of(dir.path() / "logs" / files[0]);
    EXPECT_NE(text.find("info vilo: an ordinary line\n"), std::string::npos) << text;
    EXPECT_NE(text.find("critical vilo: the invariant broke\n"), std::string::npos) << text;
}

TEST(WorkerJobs, ValuesAndErrorsComeBackUnchanged) {
    using R = std::expected<int, ServiceError>;
    auto answer = [] { return R(41 + 1); };
    EXPECT_EQ(testing::run(svc_run_blocking(answer)).value(), 42);
    auto refuse = [] { return R(std::unexpected(ServiceError::NotReady{})); };
    EXPECT_EQ(testing::run(svc_run_blocking(refuse)).error(),
              ServiceError(ServiceError::NotReady{}));
    // Two at once: each gets its own value, the slower one last.
    auto both = []() -> QCoro::Task<std::pair<int, int>> {
        auto slow_job = [] {
            std::this_thread::sleep_for(milliseconds(100));
            return 1;
        };
        auto quick_job = [] { return 2; };
        auto slow = svc_run_blocking(slow_job);
        auto quick = svc_run_blocking(quick_job);
        const int q = co_await std::move(quick);
        const int s = co_await std::move(slow);
        co_return std::pair{s, q};
    };
    EXPECT_EQ(testing::run(both()), (std::pair{1, 2}));
}

// GCC 12 destroys twice the captures of a lambda built inside a co_await expression, so the
// adapters take jobs only as named variables: a temporary job does not compile.
struct OwningJob {
    std::shared_ptr<int> held;
    int operator()() const { return *held; }
};
struct OwningStoreJob {
    std::shared_ptr<int> held;
    std::expected<int, ServiceError> operator()(store::Connection&) const { return *held; }
};
template <class J>
concept BlockingTakes = requires(J&& job) {
    svc_run_blocking(std::forward<J>(job));
};
template <class J>
concept ReadTakes = requires(const Svc& svc, J&& job) {
    svc_read(svc, std::forward<J>(job));
};
template <class J>
concept WriteTakes = requires(const Svc& svc, J&& job) {
    svc_write(svc, std::forward<J>(job));
};
static_assert(BlockingTakes<OwningJob&> && !BlockingTakes<OwningJob>);
static_assert(ReadTakes<OwningStoreJob&> && !ReadTakes<OwningStoreJob>);
static_assert(WriteTakes<OwningStoreJob&> && !WriteTakes<OwningStoreJob>);

TEST(WorkerJobs, ADroppedWaiterLeavesTheJobRunning) {
    TempDir dir;
    const fs::path file = dir.path() / "written";
    {
        auto job = [file] {
            std::this_thread::sleep_for(milliseconds(50));
            std::ofstream(file) << "done";
            return 0;
        };
        auto task = svc_run_blocking(job);
    }
    EXPECT_TRUE(testing::spin_until([&] { return fs::exists(file) && fs::file_size(file) == 4; }));
}

TEST(WorkerJobsDeathTest, AJobThatThrowsStopsTheWaiter) {
    auto boom = []() -> int { throw std::runtime_error("boom"); };
    EXPECT_DEATH(testing::run(svc_run_blocking(boom)), "worker thread panicked");
}

TEST(StoreReplies, AreAwaitedWithoutBlockingAndABlockingWaitIsRefused) {
    auto t = testing::make_services(1000);
    types::set_non_blocking_thread(true);
    auto seven = [](store::Connection& c)
        -> std::expected<std::optional<std::int64_t>, core::engine::CoreError> {
        return VILO_TRY(c.query_value<std::int64_t>("SELECT 7"));
    };
    const auto reply = testing::run(svc_read(t->svc, seven));
    EXPECT_EQ(reply.value(), 7);
#ifndef NDEBUG
    EXPECT_DEATH((void)t->svc.store.read(seven).wait(), "blocking call on the UI thread");
#endif
    types::set_non_blocking_thread(false);
}

// A listener on 127.0.0.1 with a port the kernel picks.
class Listener {
  public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~Listener() { close(); }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    std::string target() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(NetProbe, FollowsTheLastAttempt) {
    Listener listener;
    const auto pause = milliseconds(100);
    auto flag = start_net_probe({listener.target(), milliseconds(500), pause});
    EXPECT_FALSE(flag->online());  // at once, before any attempt has ended
    EXPECT_TRUE(testing::spin_until([&] { return flag->online(); }, 2000));
    listener.close();
    const auto closed = steady_clock::now();
    EXPECT_TRUE(testing::spin_until([&] { return !flag->online(); }, 2000));
    EXPECT_LT(steady_clock::now() - closed, pause + milliseconds(600));
}

TEST(NetProbe, NoTargetMakesNoAttempt) {
    ::setenv("VILO_NET_PROBE", "off", 1);
    EXPECT_EQ(net_probe_target(), std::nullopt);
    ::setenv("VILO_NET_PROBE", "127.0.0.1:9", 1);
    EXPECT_EQ(net_probe_target(), "127.0.0.1:9");
    ::unsetenv("VILO_NET_PROBE");
    EXPECT_EQ(net_probe_target(), std::nullopt);  // the default build names none
    auto flag = start_net_probe({std::nullopt});
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(flag->online());
    EXPECT_FALSE(probe_once("not-an-address:443", milliseconds(100)));
    EXPECT_FALSE(probe_once("127.0.0.1", milliseconds(100)));
}

TEST(RestartExit, AHungLoopEndsWithTheCodeAfterTheWatchdog) {
    const auto started = steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        request_exit([] {}, kRestartExitCode);
        for (;;) {
            ::pause();
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto took = steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 75);
    EXPECT_GE(took, seconds(5));
    EXPECT_LT(took, seconds(8));
}

TEST(RestartExit, TheQuitFunctionRunsAndTheSlotHoldsTheCode) {
    const pid_t child = ::fork();
    if (child == 0) {
        bool quit = false;
        const int before = requested_exit_code();
        request_exit([&] { quit = true; }, kRestartExitCode);
        // The start-up, once the run loop returned, ends with the slot's code.
        ::_exit(quit && before == 0 && requested_exit_code() == 75 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace vilo::services
