// The service layer's test support.

#include "vilo-services/tests/services_test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>

#include "vilo-core/components/components.h"
#include "vilo-core/engine/engine_startup.h"
#include "vilo-oplog/signing_key.h"
#include "vilo-services/lib/paths.h"

extern char** environ;

namespace vilo::services::testing {

namespace {

// Every test runs its tasks under one application object, made before the first test.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "vilo-services-tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

int spawn(const std::vector<std::string>& argv, int stdin_fd, int stdout_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdin_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    }
    if (stdout_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    }
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void end_process(int pid) {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

}  // namespace

bool spin_until(const std::function<bool()>& done, int limit_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::expected<std::optional<std::string>, secrets::SecretError> MemorySecrets::get(
    std::string_view name) {
    std::lock_guard lock(mutex);
    if (fail_get) {
        return std::unexpected(*fail_get);
    }
    const auto it = entries.find(name);
    if (it == entries.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::expected<void, secrets::SecretError> MemorySecrets::set(std::string_view name,
                                                             std::string_view value) {
    std::lock_guard lock(mutex);
    ++sets;
    if (fail_set) {
        return std::unexpected(*fail_set);
    }
    entries[std::string(name)] = std::string(value);
    return {};
}

std::expected<void, secrets::SecretError> MemorySecrets::remove(std::string_view name) {
    std::lock_guard lock(mutex);
    entries.erase(std::string(name));
    return {};
}

unsigned mode_of(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string content_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

store::Store open_test_store(const std::filesystem::path& data_dir) {
    auto store = store::Store::open(data_db_path(data_dir));
    if (!store) {
        ADD_FAILURE() << store.error().message();
        std::abort();
    }
    return std::move(*store);
}

std::unique_ptr<TestServices> make_services(std::uint64_t now_ms) {
    auto t = std::make_unique<TestServices>();
    t->clock->set(now_ms);
    auto registry = std::make_shared<const core::engine::ComponentRegistry>(
        core::components::register_sync_component());
    std::array<std::uint8_t, oplog::kSeedBytes> seed{};
    seed.fill(0x42);
    auto engine = std::make_shared<core::engine::Engine>(registry, t->clock,
                                                         oplog::signing_key_from_seed(seed));
    auto migrated = t->svc.store
                        .write([engine](store::Connection& c) {
                            return core::engine::migrate_engine(*engine, c);
                        })
                        .wait();
    if (!migrated) {
        ADD_FAILURE() << migrated.error().message();
        std::abort();
    }
    t->svc.engine = engine;
    t->svc.data_dir = t->dir.path();
    t->svc.secrets = t->secrets;
    t->svc.clock = t->clock;
    return t;
}

void exec(const Svc& svc, const std::string& sql) {
    auto done = svc.store
                    .write([sql](store::Connection& c) -> std::expected<void, store::StoreError> {
                        auto ran = c.exec(sql);
                        if (!ran) {
                            return std::unexpected(store::StoreError(ran.error()));
                        }
                        return {};
                    })
                    .wait();
    ASSERT_TRUE(done) << done.error().message();
}

PrivateKeyring::PrivateKeyring() {
    const auto run = home_.path() / "run";
    std::filesystem::create_directories(run);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    ::setenv("HOME", home_.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
    ::unsetenv("DISPLAY");

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    bus_pid_ = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, -1, out[1]);
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (bus_pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(out[0]);
    if (line.empty()) {
        return;
    }
    address_ = line;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);

    int in[2];
    int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (::pipe2(in, O_CLOEXEC) != 0) {
        return;
    }
    keyring_pid_ = spawn(
        {"gnome-keyring-daemon", "--foreground", "--components=secrets", "--unlock"}, in[0], sink);
    ::close(in[0]);
    ::close(sink);
    const std::string password = "keyring-password";
    (void)!::write(in[1], password.data(), password.size());
    ::close(in[1]);

    // Ready once the secret service's name is owned on the bus.
    for (int i = 0; i < 200 && keyring_pid_ > 0; ++i) {
        const auto owner =
            run_tool({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                      "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                      "string:org.freedesktop.secrets"});
        if (owner.output.find("boolean true") != std::string::npos) {
            ready_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

PrivateKeyring::~PrivateKeyring() {
    end_process(keyring_pid_);
    end_process(bus_pid_);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

test_tools::CommandResult PrivateKeyring::run_tool(const std::vector<std::string>& argv) const {
    test_tools::CommandResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return result;
    }
    const int pid = spawn(argv, -1, out[1]);
    ::close(out[1]);
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace vilo::services::testing
