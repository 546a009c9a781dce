// Barcodes: classification and check digits, the internal layouts, and bar patterns checked
// against an independent encoder (zint) module by module.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "vilo-core/inv/barcode.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::core::inv {
namespace {

TEST(InvBarcode, ClassifiesAndChecksCodes) {
    struct Case {
        std::string text;
        std::optional<Symbology> symbology;
        std::string error;
    };
    const Case cases[] = {
        {"4006381333931", Symbology::Ean13, ""},
        {"  4006381333931\t", Symbology::Ean13, ""},
        {"4006381333932", std::nullopt, "wrong check digit"},
        {"12345670", Symbology::Ean8, ""},
        {"036000291452", Symbology::UpcA, ""},
        {"036000291453", std::nullopt, "wrong check digit"},
        {"123", Symbology::Code128, ""},
        {"12345678901234", Symbology::Code128, ""},
        {"ABC-123", Symbology::Code128, ""},
        {"café", Symbology::Other, ""},
        {"AB\x01", Symbology::Other, ""},
        {"", std::nullopt, "barcode is empty"},
        {"   ", std::nullopt, "barcode is empty"},
        {"\t\t", std::nullopt, "barcode is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = validate_barcode(c.text);
        if (c.symbology) {
            EXPECT_EQ(got, *c.symbology);
        } else {
            EXPECT_EQ(got, std::unexpected(engine::CoreError::validation(c.error)));
        }
    }
    EXPECT_EQ(symbology_from_text("upca"), Symbology::UpcA);
    EXPECT_EQ(symbology_from_text("qr"), std::nullopt);
}

TEST(InvBarcode, InternalLayouts) {
    struct Case {
        std::string code;
        std::string expected;
    };
    const Case cases[] = {
        {internal_ean13("00", 0, 1), "2000000000015"},
        {internal_ean13("7", 2, 42), "2072000000425"},
        {internal_ean13("a1", 1, 5), "2011000000059"},
        {internal_ean13("123", 9, 123456789), "2239234567890"},
        {internal_ean13("", 0, 1), "2000000000015"},
        {internal_code128("B", 42), "VB000042"},
        {internal_code128("AB", 1234567), "VAB1234567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, c.expected);
        if (c.expected.size() == 13 && c.expected[0] == '2') {
            EXPECT_EQ(validate_barcode(c.code), Symbology::Ean13) << c.code;
        }
    }
}

// The symbol's modules from its element widths, dark first.
std::vector<bool> modules_of(const std::vector<std::uint8_t>& widths) {
    std::vector<bool> out;
    bool dark = true;
    for (std::uint8_t w : widths) {
        out.insert(out.end(), w, dark);
        dark = !dark;
    }
    return out;
}

// zint's row of modules, read from its hexadecimal dump: four modules per digit, the last digit
// padded with light modules.
std::vector<bool> zint_modules(int symbology, const std::string& data, std::size_t length) {
    const auto run = test_tools::run_command("zint -b " + std::to_string(symbology) +
                                             " --dump -d '" + data + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::vector<bool> out;
    for (char c : run.output) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            continue;
        }
        const unsigned value = std::stoul(std::string(1, c), nullptr, 16);
        for (int bit = 3; bit >= 0; --bit) {
            out.push_back(((value >> bit) & 1U) != 0);
        }
    }
    EXPECT_GE(out.size(), length);
    EXPECT_LT(out.size(), length + 4);
    out.resize(length);
    return out;
}

TEST(InvBarcode, PatternsMatchAnIndependentEncoder) {
    const auto ean = ean13_modules("4006381333931");
    ASSERT_TRUE(ean);
    ASSERT_EQ(ean->size(), 95U);
    EXPECT_EQ(*ean, zint_modules(13, "4006381333931", 95));
    for (const std::string code : {"2000000000015", "9780201379624", "5901234123457"}) {
        SCOPED_TRACE(code);
        const auto modules = ean13_modules(code);
        ASSERT_TRUE(modules);
        EXPECT_EQ(*modules, zint_modules(13, code, 95));
        const std::vector<bool> guard{true, false, true};
        EXPECT_EQ(std::vector<bool>(modules->begin(), modules->begin() + 3), guard);
        EXPECT_EQ(std::vector<bool>(modules->end() - 3, modules->end()), guard);
        EXPECT_EQ(std::vector<bool>(modules->begin() + 45, modules->begin() + 50),
                  (std::vector<bool>{false, true, false, true, false}));
    }
    EXPECT_EQ(ean13_modules("12345"),
              std::unexpected(engine::CoreError::validation("EAN-13 needs 13 digits")));

    struct Case {
        std::string text;
        std::size_t widths;
        std::size_t modules;
    };
    const Case cases[] = {
        {"A", 25, 46}, {"AB", 31, 57}, {"VAB1234567", 79, 145}, {"a-z ~", 49, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto widths = code128_widths(c.text);
        EXPECT_EQ(widths.size(), c.widths);
        const auto modules = modules_of(widths);
        EXPECT_EQ(modules.size(), c.modules);
        // zint picks its own code sets for runs of digits; texts without digits stay in set B.
        if (c.text.find_first_of("0123456789") == std::string::npos) {
            EXPECT_EQ(modules, zint_modules(20, c.text, c.modules));
        }
    }
    // A: start B, 'A' (33), checksum 34, stop; AB: checksum (104 + 33 + 2 * 34) % 103 = 102.
    const std::vector<std::uint8_t> a{2, 1, 1, 2, 1, 4, 1, 1, 1, 3, 2, 3, 1,
                                      3, 1, 1, 2, 3, 2, 3, 3, 1, 1, 1, 2};
    EXPECT_EQ(code128_widths("A"), a);
    const auto ab = code128_widths("AB");
    EXPECT_EQ(std::vector<std::uint8_t>(ab.begin() + 18, ab.begin() + 24),
              (std::vector<std::uint8_t>{4, 1, 1, 1, 3, 1}));
    // A character outside printable ASCII is drawn as "?".
    EXPECT_EQ(code128_widths("é"), code128_widths("?"));
}

}  // namespace
}  // namespace vilo::core::inv
