// Lookups through the localizer: languages, fallbacks, plurals, selectors and the pseudo-locale.
#include <thread>

#include <gtest/gtest.h>

#include "vilo-i18n/localizer.h"

namespace vilo::i18n {
namespace {

struct LookupCase {
    std::string_view language;
    std::string_view id;
    std::vector<TextArg> args;
    std::string_view expected;
};

TEST(Localizer, LooksUpMessagesWithTheirArguments) {
    const std::vector<LookupCase> cases = {
        {"en", "form-save", {}, "Save"},
        {"en-XA", "form-save", {}, "[\u0160\u00E1v\u00E9]"},
        {"en", "no-such-id", {}, "no-such-id"},
        {"en-XA", "no-such-id", {}, "no-such-id"},
        {"en", "list-count", {{"count", 1}}, "1 record"},
        {"en", "list-count", {{"count", 0}}, "0 records"},
        {"en", "list-count", {{"count", 2}}, "2 records"},
        {"en", "pur-kpi-owed-note", {{"count", 0}}, "Nothing due this week"},
        {"en", "pur-kpi-owed-note", {{"count", 1}}, "1 bill due this week"},
        {"en",
         "cat-att-expiring",
         {{"days", 0}, {"number", "C-7"}, {"count", 1}},
         "Catalogue C-7 ends today. It was sent to 1 customer."},
        {"en",
         "cat-att-expiring",
         {{"days", 5}, {"number", "C-7"}, {"count", 1234}},
         "Catalogue C-7 ends in 5 days. It was sent to 1,234 customers."},
        {"en",
         "adm-err-format-dev",
         {},
         "The format must contain {DEV} so two PCs never give the same number."},
        // Numbers go in without isolation marks, grouped by three.
        {"en", "kpi-bills", {{"count", 3}}, "3 bills"},
        {"en", "kpi-bills", {{"count", 1234}}, "1,234 bills"},
        {"en", "kpi-bills", {{"count", -1234567}}, "-1,234,567 bills"},
        // A text before the selector and after its closing brace.
        {"en",
         "crm-att-campaign-failed",
         {{"name", "New year"}, {"n", 1}},
         "New year: 1 message could not be sent"},
        {"en",
         "crm-att-campaign-failed",
         {{"name", "New year"}, {"n", 12}},
         "New year: 12 messages could not be sent"},
        {"en-XA", "list-search", {{"what", "items"}}, "[\u0160\u00E9\u00E1r\u00E7h items\u2026]"},
        // A literal before a selector stays plain in the pseudo-locale; variants are converted.
        {"en-XA",
         "att-shl-backup-stale",
         {{"days", 3}},
         "No verified backup for [3 d\u00E1y\u0161]"},
        // A missing argument is written {$name}; a selector without its variable takes its
        // default variant.
        {"en", "list-search", {}, "Search {$what}\u2026"},
        {"en", "list-count", {}, "{$count} records"},
        // A text argument never selects a plural category.
        {"en", "list-count", {{"count", "1"}}, "1 records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::string(c.id));
        auto localizer = build_localizer();
        ASSERT_TRUE(set_language(localizer, c.language));
        EXPECT_EQ(localize_message(localizer, c.id, c.args), c.expected);
    }
}

TEST(Localizer, KeepsItsLanguageUnlessTheBundleExists) {
    auto localizer = build_localizer();
    EXPECT_EQ(localizer.language(), "en");
    EXPECT_TRUE(set_language(localizer, "en-XA"));
    for (const auto unknown : {"de", "", "en-xa", "EN", "en-XA "}) {
        EXPECT_FALSE(set_language(localizer, unknown)) << unknown;
        EXPECT_EQ(localizer.language(), "en-XA");
        EXPECT_EQ(localize_message(localizer, "form-save"), "[\u0160\u00E1v\u00E9]");
    }
    EXPECT_TRUE(set_language(localizer, "en"));
    EXPECT_EQ(localize_message(localizer, "form-save"), "Save");
}

TEST(Localizer, BundleHasMessageReadsEnglishWhateverTheLanguage) {
    auto localizer = build_localizer();
    ASSERT_TRUE(set_language(localizer, "en-XA"));
    EXPECT_TRUE(bundle_has_message(localizer, "form-save"));
    EXPECT_TRUE(bundle_has_message(localizer, "att-shl-backup-stale"));
    EXPECT_FALSE(bundle_has_message(localizer, "no-such-id"));
    EXPECT_FALSE(bundle_has_message(localizer, ""));
}

// Localizers share the parsed catalogue but never each other's language, so a job on another
// thread is not changed by the UI's choice.
TEST(Localizer, EachLocalizerKeepsItsOwnLanguageAcrossThreads) {
    auto ui = build_localizer();
    ASSERT_TRUE(set_language(ui, "en-XA"));
    std::string from_job;
    std::thread job([&] { from_job = localize_message(build_localizer(), "form-save"); });
    job.join();
    EXPECT_EQ(from_job, "Save");
    EXPECT_EQ(localize_message(ui, "form-save"), "[\u0160\u00E1v\u00E9]");
    EXPECT_EQ(build_localizer().message_ids().front(), "app-name");
}

}  // namespace
}  // namespace vilo::i18n
