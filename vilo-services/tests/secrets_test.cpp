// The backup key, serialised file writes, the keyring store and the recorded choice.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "vilo-services/lib/paths.h"
#include "vilo-services/secrets/backup_key.h"
#include "vilo-services/secrets/file_secret_store.h"
#include "vilo-services/secrets/open_secret_store.h"
#include "vilo-services/secrets/os_secret_store.h"
#include "vilo-services/tests/services_test_support.h"

namespace vilo::services::secrets {
namespace {

namespace fs = std::filesystem;
using test_tools::repeat;
using test_tools::TempDir;
using vilo::services::testing::mode_of;

TEST(BackupKey, ReadsTheStoredKeyAndNeverShowsIt) {
    auto t = testing::make_services(1000);
    const std::string key_hex = repeat("0f", 32);
    BackupKey key;
    key.fill(0x0F);
    const struct {
        std::optional<std::string> stored;
        std::optional<BackupKey> key;
        bool fails;
    } cases[] = {
        {std::nullopt, std::nullopt, false},         {key_hex, key, false},
        {"  " + key_hex + "\n", key, false},         {repeat("0F", 32) + "\r\n", key, false},
        {repeat("0f", 31), std::nullopt, false},     {repeat("0f", 33), std::nullopt, false},
        {key_hex.substr(0, 63), std::nullopt, true}, {repeat("0f", 31) + "zq", std::nullopt, true},
    };
    for (const auto& c : cases) {
        t->secrets->entries.erase("backup_key");
        if (c.stored) {
            t->secrets->entries["backup_key"] = *c.stored;
        }
        auto read = read_backup_key(t->svc);
        if (c.fails) {
            ASSERT_FALSE(read) << *c.stored;
            const auto* secret = read.error().get_if<ServiceError::Secret>();
            ASSERT_NE(secret, nullptr);
            // No character of the stored text, not even the faulty one, is in the error.
            EXPECT_EQ(secret->text.find_first_of("zq"), std::string::npos) << secret->text;
            EXPECT_EQ(secret->text.find("0f"), std::string::npos) << secret->text;
        } else {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, c.key);
        }
    }
    BackupKey other;
    for (std::size_t i = 0; i < other.size(); ++i) {
        other[i] = static_cast<std::uint8_t>(i * 7);
    }
    ASSERT_TRUE(store_backup_key(t->svc, other));
    EXPECT_EQ(t->secrets->entries["backup_key"].size(), 64u);
    EXPECT_EQ(read_backup_key(t->svc).value(), other);
}

TEST(FileSecretStoreMend, WritesOfOneEntryNeverMix) {
    TempDir tmp;
    FileSecretStore store(tmp.path() / "keys");
    std::vector<std::string> values;
    for (int i = 0; i < 8; ++i) {
        values.push_back(std::string(static_cast<std::size_t>(1000 + 4000 * i), char('a' + i)));
    }
    std::vector<std::thread> writers;
    for (const auto& value : values) {
        writers.emplace_back([&store, &value] {
            for (int round = 0; round < 20; ++round) {
                ASSERT_TRUE(store.set("msg_email", value));
            }
        });
    }
    for (auto& w : writers) {
        w.join();
    }
    const auto got = store.get("msg_email");
    ASSERT_TRUE(got && *got);
    EXPECT_NE(std::find(values.begin(), values.end(), **got), values.end());
    EXPECT_FALSE(fs::exists(tmp.path() / "keys" / "msg_email.secret.tmp"));
}

// A keyring stand-in: answers the probe as told, or never.
class FakeKeyring final : public SecretStore {
  public:
    enum class Mode { Works, WrongValue, Refuses, Hangs };
    explicit FakeKeyring(Mode mode) : mode_(mode) {}
    std::expected<std::optional<std::string>, SecretError> get(std::string_view name) override {
        if (mode_ == Mode::Refuses) {
            return std::unexpected(SecretError{SecretError::Kind::Secret, "no keyring"});
        }
        if (mode_ == Mode::WrongValue) {
            return std::string("2");
        }
        const auto it = entries.find(std::string(name));
        return it == entries.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::expected<void, SecretError> set(std::string_view name, std::string_view value) override {
        if (mode_ == Mode::Hangs) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
        }
        if (mode_ == Mode::Refuses) {
            return std::unexpected(SecretError{SecretError::Kind::Secret, "no keyring"});
        }
        entries[std::string(name)] = std::string(value);
        return {};
    }
    std::expected<void, SecretError> remove(std::string_view name) override {
        entries.erase(std::string(name));
        return {};
    }
    std::map<std::string, std::string> entries;

  private:
    Mode mode_;
};

TEST(OpenSecretStore, TheChoiceIsMadeOnceAndKept) {
    using Mode = FakeKeyring::Mode;
    const struct {
        Mode mode;
        bool keyring;
    } cases[] = {{Mode::Works, true},
                 {Mode::WrongValue, false},
                 {Mode::Refuses, false},
                 {Mode::Hangs, false}};
    for (const auto& c : cases) {
        TempDir data;
        std::shared_ptr<FakeKeyring> made;
        const auto factory = [&](Mode mode) {
            return [&made, mode] {
                made = std::make_shared<FakeKeyring>(mode);
                return made;
            };
        };
        auto store =
            open_secret_store(data.path(), std::chrono::milliseconds(300), factory(c.mode));
        EXPECT_EQ(store.get() == made.get(), c.keyring) << static_cast<int>(c.mode);
        if (c.keyring) {
            EXPECT_FALSE(made->entries.contains("probe"));
            // A keyring that stops answering later is still the store: its calls fail.
            auto again = open_secret_store(data.path(), std::chrono::milliseconds(300),
                                           factory(Mode::Refuses));
            EXPECT_EQ(again.get(), made.get());
            auto got = again->get("device_seed");
            ASSERT_FALSE(got);
            EXPECT_EQ(ServiceError(got.error()).kind(), ServiceError::Kind::Secret);
        } else {
            // The file store was chosen and stays chosen when the keyring answers later.
            ASSERT_TRUE(store->set("device_seed", "seed"));
            auto again = open_secret_store(data.path(), std::chrono::milliseconds(300),
                                           factory(Mode::Works));
            EXPECT_NE(again.get(), made.get());
            EXPECT_EQ(again->get("device_seed")->value(), "seed");
        }
    }
}

TEST(OpenSecretStore, EntriesAlreadyInFilesKeepTheFileStore) {
    TempDir data;
    ASSERT_TRUE(FileSecretStore(data_keys_dir(data.path())).set("device_seed", "seed"));
    bool asked = false;
    auto store = open_secret_store(data.path(), std::chrono::milliseconds(300), [&] {
        asked = true;
        return std::make_shared<FakeKeyring>(FakeKeyring::Mode::Works);
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(store->get("device_seed")->value(), "seed");
}

TEST(OsSecretStore, WithoutABusTheFileStoreIsUsed) {
    TempDir data;
    TempDir run;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("DISPLAY");
    ::setenv("XDG_RUNTIME_DIR", run.path().c_str(), 1);
    OsSecretStore os;
    auto got = os.get("probe");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, SecretError::Kind::Secret);
    auto store = open_secret_store(data.path());
    ASSERT_TRUE(store->set("backup_key", "k"));
    EXPECT_TRUE(fs::exists(data_keys_dir(data.path()) / "backup_key.secret"));
    EXPECT_EQ(mode_of(data_keys_dir(data.path())), 0700u);
    EXPECT_EQ(mode_of(data_keys_dir(data.path()) / "backup_key.secret"), 0600u);
}

TEST(OsSecretStore, KeepsEntriesInThePrivateKeyring) {
    testing::PrivateKeyring keyring;
    ASSERT_TRUE(keyring.ready());
    TempDir data;
    auto store = open_secret_store(data.path());
    ASSERT_NE(dynamic_cast<OsSecretStore*>(store.get()), nullptr);
    auto t = testing::make_services(1000);
    t->svc.secrets = store;
    BackupKey key;
    key.fill(0xC3);
    ASSERT_TRUE(store_backup_key(t->svc, key));
    const auto lookup =
        keyring.run_tool({"secret-tool", "lookup", "service", "vilo", "account", "backup_key"});
    EXPECT_EQ(lookup.output, repeat("c3", 32));
    EXPECT_EQ(read_backup_key(t->svc).value(), key);
    // The probe entry is gone, a missing entry is none, removing it twice succeeds.
    EXPECT_EQ(keyring.run_tool({"secret-tool", "lookup", "service", "vilo", "account", "probe"})
                  .exit_code,
              1);
    EXPECT_EQ(store->get("msg_sms").value(), std::nullopt);
    ASSERT_TRUE(store->remove("backup_key"));
    ASSERT_TRUE(store->remove("backup_key"));
    EXPECT_EQ(store->get("backup_key").value(), std::nullopt);
    EXPECT_FALSE(fs::exists(data_keys_dir(data.path())));
}

}  // namespace
}  // namespace vilo::services::secrets
