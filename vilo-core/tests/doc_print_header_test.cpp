// The print header: company block, tax number and logo rules, a party's phone and the
// currency unit words.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "doc_test_db.h"
#include "vilo-core/doc/document_projection.h"
#include "vilo-core/doc/print_header.h"

namespace vilo::core::doc {
namespace {

using testing::hlc_at;
using testing::id_of;
using testing::open_doc_db;

void set_setting(store::Connection& c, const std::string& key, const std::string& json) {
    ASSERT_TRUE(
        c.execute("INSERT OR REPLACE INTO settings(key, value_json, hlc) VALUES (?1, ?2, ?3)", key,
                  json, hlc_at(1)));
}

TEST(DocPrintHeader, CompanyBlockWithNullTextsAsEmpty) {
    auto c = open_doc_db();
    ASSERT_TRUE(
        c.execute("UPDATE company SET name = 'Corner Shop', address_lines = '1 High St', "
                  "receipt_footer = 'Thank you' WHERE id = 1"));
    const auto header = load_print_header(c).value();
    EXPECT_EQ(header, (PrintHeader{"Corner Shop", "1 High St", "", "Thank you", std::nullopt,
                                   std::nullopt}));
}

TEST(DocPrintHeader, TaxNumberOnlyForRegisteredBusinessesWithANumber) {
    struct Case {
        const char* name;
        std::optional<std::string> registered;
        std::optional<std::string> number;
        std::optional<std::string> printed;
    };
    const Case cases[] = {
        {"registered, number with spaces around", "true", R"(" 12 ")", " 12 "},
        {"registered, only spaces", "true", R"("   ")", std::nullopt},
        {"registered, only a no-break space", "true", "\"\u00a0\"", std::nullopt},
        {"registered, tab, ideographic and thin spaces", "true", "\"\\t\u3000\u2009\"",
         std::nullopt},
        {"registered, a letter sharing bytes with a no-break space", "true", "\"\u04a0\"",
         "\u04a0"},
        {"registered, no number", "true", std::nullopt, std::nullopt},
        {"not registered, number stored", "false", R"("VAT-9")", std::nullopt},
        {"registration not set", std::nullopt, R"("VAT-9")", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        if (k.registered) {
            set_setting(c, "tax.registered", *k.registered);
        }
        if (k.number) {
            set_setting(c, "tax.number", *k.number);
        }
        EXPECT_EQ(load_print_header(c).value().tax_number, k.printed);
    }
}

TEST(DocPrintHeader, LogoFollowsThePrintLogoSetting) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        bool stored_logo;
        bool printed;
    };
    const Case cases[] = {
        {"setting missing", std::nullopt, true, true},
        {"setting true", "true", true, true},
        {"setting false", "false", true, false},
        {"no logo stored", "true", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        if (k.stored_logo) {
            ASSERT_TRUE(c.execute("UPDATE company SET logo_blob = x'89504E47' WHERE id = 1"));
        }
        if (k.setting) {
            set_setting(c, "print.logo", *k.setting);
        }
        const auto logo = load_print_header(c).value().logo;
        EXPECT_EQ(logo.has_value(), k.printed);
        if (logo) {
            EXPECT_EQ(*logo, (std::vector<std::uint8_t>{0x89, 0x50, 0x4E, 0x47}));
        }
    }
}

TEST(DocPrintHeader, ReadErrorsFailTheWholeHeader) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"no company row", "DELETE FROM company"},
        {"a setting of the wrong kind",
         "INSERT INTO settings(key, value_json, hlc) VALUES ('print.logo', '\"yes\"', x'')"},
        {"a tax number that is not text",
         "INSERT INTO settings(key, value_json, hlc) VALUES ('tax.registered', 'true', x''), "
         "('tax.number', '12', x'')"},
        {"a logo stored as text", "UPDATE company SET logo_blob = 'logo'"},
        {"a registration that is not yes/no",
         "INSERT INTO settings(key, value_json, hlc) VALUES ('tax.registered', '1', x'')"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = open_doc_db();
        ASSERT_TRUE(c.exec(k.sql));
        EXPECT_FALSE(load_print_header(c));
    }
}

// The header reads only the registration of the tax settings: a bad value in the others is
// for their own readers to report, and leaves every printout working.
TEST(DocPrintHeader, OtherTaxSettingsOfTheWrongKindDoNotMatter) {
    auto c = open_doc_db();
    set_setting(c, "tax.registered", "true");
    set_setting(c, "tax.number", R"("VAT-9")");
    set_setting(c, "tax.prices_include_tax", R"("sometimes")");
    set_setting(c, "tax.rounding_mode", "7");
    const auto header = load_print_header(c);
    ASSERT_TRUE(header) << header.error().message();
    EXPECT_EQ(header->tax_number, "VAT-9");
}

TEST(DocPrintHeader, PrimaryPhoneFirstThenTextOrder) {
    auto c = open_doc_db();
    const auto party = id_of(50);
    ASSERT_TRUE(
        c.execute("INSERT INTO parties(id, kind, name, name_norm) "
                  "VALUES (?1, 'individual', 'P', 'p')",
                  party));
    EXPECT_EQ(party_primary_phone(c, party).value(), std::nullopt);
    ASSERT_TRUE(
        c.execute("INSERT INTO party_phones(party_id, number_display, number_norm, "
                  "is_primary) VALUES (?1, '077', '077', 0), (?1, '011', '011', 0)",
                  party));
    EXPECT_EQ(party_primary_phone(c, party).value(), "011");
    ASSERT_TRUE(c.execute("UPDATE party_phones SET is_primary = 1 WHERE number_norm = '077'"));
    EXPECT_EQ(party_primary_phone(c, party).value(), "077");
}

TEST(DocPrintHeader, CurrencyUnitWords) {
    struct Case {
        const char* code;
        const char* major;
        const char* minor;
    };
    const Case cases[] = {
        {"GBP", "Pounds", "pence"},  {"LKR", "Rupees", "cents"},  {"NPR", "Rupees", "cents"},
        {"USD", "Dollars", "cents"}, {"NZD", "Dollars", "cents"}, {"EUR", "Euros", "cents"},
        {"BDT", "Taka", "paisa"},    {"MVR", "Rufiyaa", "laari"}, {"JPY", "", "cents"},
        {"usd", "", "cents"},        {"GB", "", "cents"},         {"GBPX", "", "cents"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(currency_unit_words(k.code), (CurrencyUnitWords{k.major, k.minor})) << k.code;
    }
}

}  // namespace
}  // namespace vilo::core::doc
