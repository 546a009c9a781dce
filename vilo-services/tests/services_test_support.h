// Test support for the service layer: a QCoreApplication for tasks, a services context over a
// real store in a temporary data folder, an in-memory secret store, and a private D-Bus session
// with an unlocked keyring, started and ended by pid.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "vilo-core/engine/engine.h"
#include "vilo-services/lib/services_context.h"
#include "vilo-types/clock.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::services::testing {

// The permission bits of a file or folder (a link's own, never its target's).
unsigned mode_of(const std::filesystem::path& path);
// A file's whole content; empty when it cannot be read.
std::string content_of(const std::filesystem::path& path);
// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& dir);

// Runs a task to its end on the test thread's event loop.
template <class T>
T run(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}
inline void run(QCoro::Task<void> task) {
    QCoro::waitFor(std::move(task));
}

// Spins the event loop until `done` or the limit (ms) passes; false on time-out.
bool spin_until(const std::function<bool()>& done, int limit_ms = 10000);

class MemorySecrets final : public secrets::SecretStore {
  public:
    std::expected<std::optional<std::string>, secrets::SecretError> get(
        std::string_view name) override;
    std::expected<void, secrets::SecretError> set(std::string_view name,
                                                  std::string_view value) override;
    std::expected<void, secrets::SecretError> remove(std::string_view name) override;

    std::map<std::string, std::string, std::less<>> entries;
    std::optional<secrets::SecretError> fail_get;
    std::optional<secrets::SecretError> fail_set;
    int sets = 0;
    std::mutex mutex;
};

// A data folder with a migrated database of the program's registry, its store and engine.
store::Store open_test_store(const std::filesystem::path& data_dir);

struct TestServices {
    test_tools::TempDir dir;
    std::shared_ptr<types::FakeClock> clock = std::make_shared<types::FakeClock>();
    std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
    Svc svc{open_test_store(dir.path())};
};

std::unique_ptr<TestServices> make_services(std::uint64_t now_ms);

// Runs `sql` on the writer and fails the test on an error.
void exec(const Svc& svc, const std::string& sql);

// The business row of a business this PC founded.
inline const std::string kBusinessRow =
    "INSERT INTO business(id, business_id, root_pubkey, founding_device, created_wall) VALUES "
    "(1, x'" +
    test_tools::repeat("4b", 16) + "', x'" + test_tools::repeat("5c", 32) + "', x'" +
    test_tools::repeat("42", 32) + "', 1700000000000)";

// A private D-Bus session bus with gnome-keyring's secret service unlocked on it. The
// environment points at them while the object lives; both processes end by pid after it.
class PrivateKeyring {
  public:
    PrivateKeyring();
    ~PrivateKeyring();
    bool ready() const { return ready_; }
    const std::string& bus_address() const { return address_; }
    // Runs a program with the private bus in its environment; its standard output.
    test_tools::CommandResult run_tool(const std::vector<std::string>& argv) const;

  private:
    test_tools::TempDir home_;
    std::string address_;
    int bus_pid_ = -1;
    int keyring_pid_ = -1;
    bool ready_ = false;
};

}  // namespace vilo::services::testing
