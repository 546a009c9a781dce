// The rules for usernames, PINs and passwords, the initials, the temporary PIN and the Argon2
// hashes of PINs and passwords.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "vilo-core/adm_users/credentials.h"
#include "vilo-core/perm/perm_schema.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::adm_users {
namespace {

using engine::CoreError;

const CoreError kUsernameRule =
    CoreError::validation("username must be 3-32 letters, digits, '.', '_' or '-'");

TEST(Credentials, UsernamesAreTrimmedLowerCasedAndLimitedToAscii) {
    struct Case {
        std::string input;
        std::optional<std::string> norm;  // none: refused
    };
    const std::vector<Case> cases = {
        {" Anna.B ", "anna.b"},
        {"ANNA_01", "anna_01"},
        {"\u00a0tab-user\t", "tab-user"},
        {"abc", "abc"},
        {std::string(32, 'x'), std::string(32, 'x')},
        {"ab", std::nullopt},
        {std::string(33, 'x'), std::nullopt},
        {"\u00e5sa", std::nullopt},
        {"anna#1", std::nullopt},
        {"anna b", std::nullopt},
        // The Kelvin sign lower-cases to an ASCII k under the full mapping; the database's
        // ASCII lower-casing would keep it, so the two would disagree on uniqueness.
        {"\u212Aim", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto norm = normalize_username(c.input);
        if (c.norm) {
            ASSERT_TRUE(norm) << c.input;
            EXPECT_EQ(*norm, *c.norm);
        } else {
            ASSERT_FALSE(norm) << c.input;
            EXPECT_EQ(norm.error(), kUsernameRule) << c.input;
        }
    }
}

TEST(Credentials, PinRulesInTheirOrder) {
    const std::string digits = "PIN must be 4 to 6 digits";
    const std::string different = "the new PIN must be different";
    const std::string easy = "this PIN is too easy to guess";
    struct Case {
        std::string pin;
        std::optional<std::string> current;
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {"1357", std::nullopt, std::nullopt},
        {"1111", std::nullopt, easy},
        {"1234", std::nullopt, easy},
        {"0123", std::nullopt, easy},
        {"4321", std::nullopt, easy},
        {"123456", std::nullopt, easy},
        {"8901", std::nullopt, std::nullopt},
        {"2109", std::nullopt, std::nullopt},
        {"97531", std::nullopt, std::nullopt},
        {"12a4", std::nullopt, digits},
        {"123", std::nullopt, digits},
        {"1234567", std::nullopt, digits},
        {"\u0661\u0662\u0663\u0664", std::nullopt, digits},
        {"1357", "1357", different},
        // Equal to the current one is reported before too easy.
        {"1111", "1111", different},
        {"1357", "2468", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto checked = validate_pin(
            c.pin, c.current ? std::optional<std::string_view>(*c.current) : std::nullopt);
        if (c.error) {
            ASSERT_FALSE(checked) << c.pin;
            EXPECT_EQ(checked.error(), CoreError::validation(*c.error)) << c.pin;
        } else {
            EXPECT_TRUE(checked) << c.pin << ": " << checked.error().message();
        }
    }
}

TEST(Credentials, PasswordsCountCharactersByRole) {
    struct Case {
        types::Id role;
        std::string password;
        std::optional<std::string> error;
    };
    const std::string nine_two_byte = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";
    const std::vector<Case> cases = {
        {perm::manager_role_id, "ninechars", std::nullopt},
        {perm::owner_role_id, "ninechars", "password must be at least 10 characters"},
        {perm::owner_role_id, "tencharsok", std::nullopt},
        {perm::cashier_role_id, "seven77", "password must be at least 8 characters"},
        {perm::manager_role_id, nine_two_byte, std::nullopt},
        {perm::owner_role_id, nine_two_byte, "password must be at least 10 characters"},
        {perm::manager_role_id, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         "password must be at least 8 characters"},
    };
    EXPECT_EQ(nine_two_byte.size(), 18u);
    for (const Case& c : cases) {
        const auto checked = validate_password(c.role, c.password);
        if (c.error) {
            ASSERT_FALSE(checked) << c.password;
            EXPECT_EQ(checked.error(), CoreError::validation(*c.error)) << c.password;
        } else {
            EXPECT_TRUE(checked) << c.password;
        }
    }
}

TEST(Credentials, InitialsUpperCaseTheFirstTwoWords) {
    struct Case {
        std::string name;
        std::string fallback;
        std::string initials;
    };
    const std::vector<Case> cases = {
        {"mary ann smith", "x", "MA"},
        {"   ", "jo", "J"},
        {"", "jo", "J"},
        {"\u00e9mile\u3000zola", "x", "\u00c9Z"},
        // Full upper-casing: one character may become two.
        {"\u00dfo", "x", "SS"},
        {"Cher", "x", "C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(derive_initials(c.name, c.fallback), c.initials) << c.name;
    }
}

TEST(Credentials, TemporaryPinsAreSixDigitsThatPassTheRule) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const SecretText pin = generate_temporary_pin();
        ASSERT_EQ(pin.view().size(), 6u);
        EXPECT_TRUE(validate_pin(pin.view(), std::nullopt)) << pin.view();
        seen.emplace(pin.view());
    }
    EXPECT_GT(seen.size(), 190u);
}

TEST(Credentials, HashesMatchTheArgon2ToolAndVerify) {
    const std::string salt = "vilo-salt-16byte";
    const auto hash =
        hash_secret("1357", kPinHashCost,
                    std::span(reinterpret_cast<const std::uint8_t*>(salt.data()), salt.size()));
    ASSERT_TRUE(hash) << hash.error().message();
    auto tool = test_tools::run_command("printf 1357 | argon2 " + salt +
                                        " -id -k 19456 -t 2 -p 1 -l 32 -e");
    ASSERT_EQ(tool.exit_code, 0) << "the argon2 tool is installed by scripts/install-deps";
    while (!tool.output.empty() && tool.output.back() == '\n') {
        tool.output.pop_back();
    }
    EXPECT_EQ(*hash, tool.output);
    EXPECT_TRUE(verify_secret(tool.output, "1357"));
    EXPECT_FALSE(verify_secret(tool.output, "1358"));

    const auto fresh = hash_secret("correct horse", kPasswordHashCost);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->starts_with("$argon2id$v=19$m=65536,t=3,p=1$")) << *fresh;
    EXPECT_TRUE(verify_secret(*fresh, "correct horse"));
    EXPECT_NE(*fresh, *hash_secret("correct horse", kPasswordHashCost));

    // Costs beyond the bounds are refused before any hashing, even with the right secret.
    auto over = test_tools::run_command("printf 1357 | argon2 " + salt +
                                        " -id -k 262145 -t 1 -p 1 -l 32 -e");
    ASSERT_EQ(over.exit_code, 0);
    while (!over.output.empty() && over.output.back() == '\n') {
        over.output.pop_back();
    }
    EXPECT_FALSE(verify_secret(over.output, "1357"));
    EXPECT_FALSE(verify_secret("not a PHC string", "1357"));
}

}  // namespace
}  // namespace vilo::core::adm_users
