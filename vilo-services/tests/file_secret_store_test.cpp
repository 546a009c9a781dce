// The file secret store: owner-only files, atomic replacement, safe names,
// and the device key kept in it across runs.

#include "vilo-services/secrets/file_secret_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "vilo-oplog/device_key.h"
#include "vilo-services/tests/services_test_support.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::services::secrets {
namespace {

namespace fs = std::filesystem;

using test_tools::TempDir;
using vilo::services::testing::content_of;
using vilo::services::testing::mode_of;
using vilo::services::testing::names_in;

TEST(FileSecretStore, NothingIsFoundOrMadeBeforeTheFirstSet) {
    TempDir tmp;
    const fs::path keys = tmp.path() / "current" / "keys";
    FileSecretStore store(keys);
    auto got = store.get("device_seed");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->has_value());
    EXPECT_TRUE(store.remove("device_seed"));
    EXPECT_FALSE(fs::exists(tmp.path() / "current"));
}

TEST(FileSecretStore, SetWritesOwnerOnlyFilesAndReplacesWhole) {
    TempDir tmp;
    const fs::path keys = tmp.path() / "current" / "keys";
    FileSecretStore store(keys);
    const std::string value = "{\"password\":\"p\\u00e4ss\"} é";
    ASSERT_TRUE(store.set("msg_email", value));
    EXPECT_EQ(mode_of(keys), 0700u);
    EXPECT_EQ(mode_of(keys / "msg_email.secret"), 0600u);
    EXPECT_EQ(content_of(keys / "msg_email.secret"), value);
    EXPECT_EQ(names_in(keys), std::vector<std::string>{"msg_email.secret"});
    EXPECT_EQ(store.get("msg_email")->value(), value);

    ASSERT_TRUE(store.set("msg_email", "second"));
    EXPECT_EQ(store.get("msg_email")->value(), "second");
    ASSERT_TRUE(store.set("backup_key", ""));
    EXPECT_EQ(store.get("backup_key")->value(), "");
    EXPECT_EQ(names_in(keys), (std::vector<std::string>{"backup_key.secret", "msg_email.secret"}));

    ASSERT_TRUE(store.remove("msg_email"));
    EXPECT_FALSE(store.get("msg_email")->has_value());
    EXPECT_EQ(store.get("backup_key")->value(), "");
}

TEST(FileSecretStore, LeftoversOfAFailedWriteAndLooseRightsAreTightened) {
    TempDir tmp;
    const fs::path keys = tmp.path() / "keys";
    fs::create_directories(keys);
    fs::permissions(keys, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    std::ofstream(keys / "device_seed.secret.tmp") << "half written";
    fs::permissions(keys / "device_seed.secret.tmp",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    FileSecretStore store(keys);
    ASSERT_TRUE(store.set("device_seed", "abc"));
    EXPECT_EQ(mode_of(keys), 0700u);
    EXPECT_EQ(mode_of(keys / "device_seed.secret"), 0600u);
    EXPECT_EQ(names_in(keys), std::vector<std::string>{"device_seed.secret"});
    EXPECT_EQ(store.get("device_seed")->value(), "abc");
}

TEST(FileSecretStore, NamesThatCouldLeaveTheFolderAreRefused) {
    TempDir tmp;
    const fs::path keys = tmp.path() / "keys";
    FileSecretStore store(keys);
    for (const char* name :
         {"", "../escape", "a/b", "Device_seed", ".hidden", "a.b", "1abc", "name with space"}) {
        auto set = store.set(name, "v");
        ASSERT_FALSE(set) << name;
        EXPECT_EQ(set.error().kind, SecretError::Kind::Io);
        EXPECT_FALSE(store.get(name)) << name;
        EXPECT_FALSE(store.remove(name)) << name;
    }
    EXPECT_FALSE(fs::exists(tmp.path() / "escape.secret"));
}

TEST(FileSecretStore, UnreadableEntriesAreErrorsThatDoNotCarryTheValue) {
    TempDir tmp;
    const fs::path keys = tmp.path() / "keys";
    FileSecretStore store(keys);
    ASSERT_TRUE(store.set("msg_sms", "x"));
    std::ofstream(keys / "msg_sms.secret", std::ios::binary) << "secret\xff\xfe";
    auto got = store.get("msg_sms");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, SecretError::Kind::Io);
    EXPECT_EQ(got.error().message().rfind("io: ", 0), 0u);
    EXPECT_EQ(got.error().message().find("secret\xff"), std::string::npos);

    // A folder standing where an entry file should be.
    fs::create_directory(keys / "backup_key.secret");
    EXPECT_FALSE(store.get("backup_key"));
    auto set = store.set("backup_key", "v");
    ASSERT_FALSE(set);
    EXPECT_NE(set.error().message().find("rename"), std::string::npos) << set.error().message();
    // The failed replace leaves no temporary copy of the value behind.
    EXPECT_FALSE(fs::exists(keys / "backup_key.secret.tmp"));
}

TEST(FileSecretStore, KeepsTheDeviceKeyAcrossRuns) {
    TempDir tmp;
    const fs::path keys = tmp.path() / "current" / "keys";
    types::DeviceId first;
    {
        FileSecretStore store(keys);
        auto key = oplog::load_or_create_device_key(store);
        ASSERT_TRUE(key) << key.error().message();
        first = key->device_id();
        EXPECT_EQ(content_of(keys / "device_seed.secret"), types::hex_encode(key->seed()));
    }
    FileSecretStore reopened(keys);
    auto key = oplog::load_or_create_device_key(reopened);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->device_id(), first);
}

}  // namespace
}  // namespace vilo::services::secrets
