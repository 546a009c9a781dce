// The embedded catalogue as a whole: every file parses, holds the messages its area owns, and
// every id a source file looks up exists.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "vilo-i18n/catalogue.h"
#include "vilo-i18n/fluent.h"
#include "vilo-i18n/localizer.h"

namespace vilo::i18n {
namespace {

std::size_t count_selectors(const fluent::Pattern& pattern) {
    std::size_t count = 0;
    for (const auto& element : pattern) {
        if (element.kind == fluent::Element::Kind::Select) {
            ++count;
            for (const auto& variant : element.variants) {
                count += count_selectors(variant.value);
            }
        }
    }
    return count;
}

TEST(Catalogue, EveryFileParsesWithTheMessagesOfItsArea) {
    const std::vector<std::pair<std::string_view, std::size_t>> expected = {
        {"shell.ftl", 324},     {"inventory.ftl", 292}, {"pos.ftl", 263},
        {"customers.ftl", 552}, {"sales.ftl", 570},     {"purchasing.ftl", 291},
        {"admin.ftl", 585},     {"cash.ftl", 329},      {"accounting.ftl", 326},
        {"reports.ftl", 355},
    };
    const auto files = catalogue_files();
    ASSERT_EQ(files.size(), expected.size());
    std::size_t messages = 0;
    std::size_t selectors = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_EQ(files[i].name, expected[i].first);
        const auto parsed = fluent::parse_resource(files[i].text);
        ASSERT_TRUE(parsed.has_value()) << fluent::describe(parsed.error());
        EXPECT_EQ(parsed->size(), expected[i].second);
        messages += parsed->size();
        for (const auto& message : *parsed) {
            selectors += count_selectors(message.value);
        }
    }
    EXPECT_EQ(messages, 3887u);
    EXPECT_EQ(selectors, 45u);
}

TEST(Catalogue, IdsAreUniqueShortAndOfTheCatalogueCharacters) {
    const auto localizer = build_localizer();
    const auto& ids = localizer.message_ids();
    EXPECT_EQ(ids.size(), 3887u);
    const std::regex shape("[a-z][a-z0-9_-]*");
    std::set<std::string> seen;
    for (const auto& id : ids) {
        EXPECT_TRUE(seen.insert(id).second) << id << " is defined twice";
        EXPECT_LE(id.size(), 36u) << id;
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
    }
}

TEST(Catalogue, ShellBeginsWithTheProgramNameAndEveryOtherFileWithItsComment) {
    const auto files = catalogue_files();
    EXPECT_TRUE(files[0].text.starts_with("app-name = Vilo\n"));
    for (const auto& file : files.subspan(1)) {
        EXPECT_TRUE(file.text.starts_with("# ")) << file.name;
        EXPECT_NE(file.text.find("\n## "), std::string_view::npos)
            << file.name << " has no section";
    }
}

// The ids a source text passes to a lookup as a literal.
std::vector<std::string> literal_lookups(const std::string& source) {
    static const std::regex lookup(
        R"re(\b(?:ui_text|ui_text_args)\(\s*"([^"]+)"|\blocalize_message\([^,()]*,\s*"([^"]+)")re");
    std::vector<std::string> ids;
    for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) {
        ids.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    }
    return ids;
}

TEST(Catalogue, FindsTheLiteralIdsOfLookups) {
    const std::string source = R"(
        label->setText(ui_text("form-save"));
        ui_text_args( "list-count", {{"count", n}});
        const auto text = localize_message(localizer, "kpi-bills", args);
        ui_text(key);  // not a literal
    )";
    EXPECT_EQ(literal_lookups(source),
              (std::vector<std::string>{"form-save", "list-count", "kpi-bills"}));
}

// Every id that a source file passes to a lookup as a literal is in the "en" bundle. Tests are
// left out: they look up missing ids on purpose.
TEST(Catalogue, EveryIdTheSourcesLookUpExists) {
    const auto localizer = build_localizer();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VILO_SOURCE_ROOT)) {
        const auto path = entry.path().string();
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
            path.find("/tests/") != std::string::npos || path.find("/build") != std::string::npos ||
            path.find("/bench/") != std::string::npos || path.find("/.") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& id : literal_lookups(text.str())) {
            EXPECT_TRUE(bundle_has_message(localizer, id)) << path << " looks up " << id;
        }
    }
}

}  // namespace
}  // namespace vilo::i18n
