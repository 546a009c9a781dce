// The exit slot, the watchdog and the relaunch through posix_spawn.

#include "vilo-services/lib/restart_exit.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <spawn.h>
#include <unistd.h>

#include "vilo-types/fatal.h"

extern char** environ;

namespace vilo::services {

namespace {

std::atomic<int> exit_slot{0};

}  // namespace

void request_exit(const std::function<void()>& quit, int code) {
    exit_slot.exchange(code);
    try {
        std::thread([code] {
            std::this_thread::sleep_for(kExitWatchdog);
            ::_exit(code);
        }).detach();
    } catch (const std::system_error&) {
        types::fatal("failed to spawn thread");
    }
    if (quit) {
        quit();
    }
}

int requested_exit_code() {
    return exit_slot.load();
}

void relaunch_program(const std::function<void()>& quit) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (!ec && !cmdline.empty()) {
        std::vector<std::string> args;
        std::size_t start = 0;
        while (start < cmdline.size()) {
            const auto end = cmdline.find('\0', start);
            args.push_back(cmdline.substr(start, end - start));
            start = end == std::string::npos ? cmdline.size() : end + 1;
        }
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_t child = 0;
        (void)::posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv.data(), environ);
    }
    if (quit) {
        quit();
    }
}

}  // namespace vilo::services
