// This PC's own settings: stored as JSON text, read back as the caller's type.

#include "vilo-core/engine/local_settings.h"

#include <gtest/gtest.h>

#include "vilo-core/tests/engine_test_support.h"

namespace vilo::core::engine {
namespace {

TEST(LocalSettings, ValuesRoundTripAndAWrongTypeIsAnError) {
    auto pc = engine::testing::make_pc(1, 1000);
    auto& c = pc.connection;
    auto absent = read_local_setting<std::uint64_t>(c, "time.heartbeat");
    ASSERT_TRUE(absent);
    EXPECT_EQ(*absent, std::nullopt);

    ASSERT_TRUE(write_local_setting<std::uint64_t>(c, "time.heartbeat", 17));
    ASSERT_TRUE(
        write_local_setting<std::uint64_t>(c, "time.heartbeat", 18'446'744'073'709'551'615u));
    ASSERT_TRUE(write_local_setting(c, "time.backdated", true));
    EXPECT_EQ(
        engine::testing::rows_of(c, "SELECT key, value_json FROM local_settings ORDER BY key"),
        (std::vector<std::string>{"time.backdated|true", "time.heartbeat|18446744073709551615"}));
    EXPECT_EQ(read_local_setting<std::uint64_t>(c, "time.heartbeat").value(),
              std::optional<std::uint64_t>(18'446'744'073'709'551'615u));
    EXPECT_EQ(read_local_setting<bool>(c, "time.backdated").value(), std::optional<bool>(true));

    for (const char* stored : {"\"12\"", "-1", "1.5", "{", "true"}) {
        ASSERT_TRUE(
            c.execute("UPDATE local_settings SET value_json = ?1 WHERE key = 'time.heartbeat'",
                      std::string(stored)));
        auto wrong = read_local_setting<std::uint64_t>(c, "time.heartbeat");
        ASSERT_FALSE(wrong) << stored;
        EXPECT_TRUE(wrong.error().is<engine::CoreError::Encoding>()) << stored;
    }
}

}  // namespace
}  // namespace vilo::core::engine
