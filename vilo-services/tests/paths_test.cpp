// Data folder paths: names in the folders, the user's folders, owner-only folders, rollback.

#include "vilo-services/lib/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#include "vilo-core/update_file/update_file.h"
#include "vilo-core/version/version.h"
#include "vilo-services/lib/launcher_state.h"
#include "vilo-services/tests/services_test_support.h"

namespace vilo::services {
namespace {

namespace fs = std::filesystem;
using test_tools::TempDir;
using vilo::services::testing::mode_of;

// Sets or clears environment variables for one test and puts them back after it.
class EnvGuard {
  public:
    void set(const char* name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Paths, NamesInsideTheDataFolder) {
    auto t = testing::make_services(1000);
    const fs::path root = t->svc.data_dir;
    EXPECT_EQ(data_db_path(root), root / "current" / "vilo.db");
    EXPECT_EQ(data_keys_dir(root), root / "current" / "keys");
    EXPECT_EQ(data_logs_dir(root), root / "logs");
    EXPECT_EQ(data_updates_dir(root), root / "updates");
    EXPECT_EQ(data_messages_dir(t->svc, 1).filename(), std::string(31, '0') + "1");
    EXPECT_EQ(data_messages_dir(t->svc, ~static_cast<unsigned __int128>(0)).filename(),
              std::string(32, 'f'));
    std::array<std::uint8_t, 32> hash;
    hash.fill(0xAB);
    const fs::path photo = photo_file_path(t->svc, hash);
    EXPECT_EQ(photo, root / "photos" / (test_tools::repeat("ab", 32) + ".blob"));

    EXPECT_FALSE(read_photo_blob(t->svc, hash));
    fs::create_directories(photo.parent_path());
    std::ofstream(photo, std::ios::binary) << "png";
    EXPECT_EQ(read_photo_blob(t->svc, hash), (std::vector<std::uint8_t>{'p', 'n', 'g'}));
    // A 31-byte hash reads nothing, even where a file of its name would be.
    const std::vector<std::uint8_t> short_hash(31, 0xAB);
    std::ofstream(root / "photos" / (test_tools::repeat("ab", 31) + ".blob")) << "x";
    EXPECT_FALSE(read_photo_blob(t->svc, short_hash));
}

TEST(Paths, DataFolderAndExportsFolderFromTheEnvironment) {
    TempDir tmp;
    EnvGuard env;
    env.set("VILO_DATA_DIR", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    env.set("XDG_DOCUMENTS_DIR", nullptr);
    env.set("XDG_CONFIG_HOME", (tmp.path() / "config").c_str());
    env.set("HOME", tmp.path().c_str());
    EXPECT_EQ(find_data_dir(), tmp.path() / ".local" / "share" / "vilo");
    env.set("XDG_DATA_HOME", (tmp.path() / "xdg").c_str());
    EXPECT_EQ(resolve_data_dirs(), tmp.path() / "xdg" / "vilo");
    // Without a documents folder the exports go beside the user's data.
    EXPECT_EQ(default_exports_folder(), tmp.path() / "xdg" / "Vilo exports");
    fs::create_directories(tmp.path() / "config");
    std::ofstream(tmp.path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    EXPECT_EQ(default_exports_folder(), tmp.path() / "Docs" / "Vilo exports");
    env.set("XDG_DOCUMENTS_DIR", (tmp.path() / "Papers").c_str());
    EXPECT_EQ(default_exports_folder(), tmp.path() / "Papers" / "Vilo exports");

    env.set("VILO_DATA_DIR", "relative/place");
    EXPECT_EQ(find_data_dir(), fs::path("relative/place"));
    env.set("VILO_DATA_DIR", nullptr);
    env.set("XDG_DATA_HOME", "relative");
    env.set("HOME", nullptr);
    EXPECT_EQ(resolve_data_dirs().error(), "no per-user data directory");
    env.set("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(default_exports_folder().filename(), "Vilo exports");
    EXPECT_TRUE(default_exports_folder().is_absolute());
}

TEST(Paths, CreatedFoldersAreOwnerOnly) {
    TempDir tmp;
    const fs::path deep = tmp.path() / "a" / "b" / "c";
    ASSERT_TRUE(create_private_dirs(deep));
    EXPECT_EQ(mode_of(tmp.path() / "a"), 0700u);
    EXPECT_EQ(mode_of(deep), 0700u);
    EXPECT_TRUE(create_private_dirs(deep));
    std::ofstream(tmp.path() / "file") << "x";
    auto refused = create_private_dirs(tmp.path() / "file" / "sub");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().get_if<ServiceError::Io>(), nullptr);
}

TEST(Paths, RollbackVersionNeedsTheLauncherAndAnOlderInstalledProgram) {
    auto t = testing::make_services(1000);
    TempDir launcher;
    const auto install = [&](const std::string& version) {
        fs::create_directories(launcher.path() / "versions" / version);
        std::ofstream(program_path(launcher.path(), version)) << "#!";
    };
    const auto running = core::update_file::program_version();
    const std::string older = "0.0.1";
    ASSERT_LT(*core::version::parse_version(older), running);
    install(core::version::version_text(running));
    install(older);
    // Started without the launcher: nothing, even with older versions installed.
    EXPECT_EQ(rollback_version(t->svc), std::nullopt);
    t->svc.launcher_dir = launcher.path();
    EXPECT_EQ(rollback_version(t->svc), older);

    std::ofstream(launcher.path() / "launcher.json")
        << "{\"current\": \"" << core::version::version_text(running)
        << "\", \"previous\": \"9999.0.0\", \"failed_starts\": 0}";
    install("9999.0.0");
    EXPECT_EQ(rollback_version(t->svc), std::nullopt);  // newer than the running program
    EXPECT_EQ(rollback_target(launcher.path(), std::string("0.0.1"), running), "0.0.1");
    EXPECT_EQ(rollback_target(launcher.path(), std::string("0.0.2"), running), std::nullopt);
    EXPECT_EQ(rollback_target(launcher.path(), std::nullopt, running), std::nullopt);
}

TEST(LauncherState, ReadsOnlyTheExactRecord) {
    TempDir dir;
    const auto read = [&](const std::string& text) {
        std::ofstream(dir.path() / "launcher.json", std::ios::binary) << text;
        return read_state_file(dir.path());
    };
    EXPECT_EQ(read_state_file(dir.path() / "none"), std::nullopt);
    const auto only_current = read("{\"current\": \"1.2.3\"}");
    ASSERT_TRUE(only_current);
    EXPECT_EQ(only_current->current, "1.2.3");
    EXPECT_EQ(only_current->failed_starts, 0u);
    EXPECT_EQ(read("{\"failed_starts\": 4294967295, \"x\": [1]}")->failed_starts, 4294967295u);
    for (const char* bad :
         {"", "  ", "\xEF\xBB\xBF{}", "{\"failed_starts\": -1}", "{\"failed_starts\": 1.0}",
          "{\"failed_starts\": 4294967296}", "{\"failed_starts\": \"1\"}", "{\"current\": 1}",
          "{\"current\": \"a\", \"current\": \"b\"}", "{} {}"}) {
        EXPECT_EQ(read(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace vilo::services
