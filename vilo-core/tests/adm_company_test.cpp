// The company profile: the update's checks, the field-by-field merge, the payload layouts, the
// rebuild reset and the company's local date.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "admin_test_support.h"
#include "vilo-core/adm_company/company_date.h"
#include "vilo-core/adm_company/company_profile.h"
#include "vilo-core/adm_company/company_update.h"
#include "vilo-core/adm_settings/setting_set.h"
#include "vilo-core/engine/rebuild.h"
#include "vilo-types/encoding/codec.h"

namespace vilo::core::adm_company {
namespace {

using admin_testing::apply_op;
using admin_testing::as;
using admin_testing::kCashier;
using admin_testing::kOwner;
using admin_testing::kStart;
using admin_testing::op_at;
using engine::CoreError;
using engine::testing::rows_of;
using records::CompanyFields;
using records::CompanyUpdated;

std::vector<std::uint8_t> png_of(std::size_t size) {
    std::vector<std::uint8_t> image(size, 0);
    const std::uint8_t signature[] = {0x89, 0x50, 0x4E, 0x47};
    std::copy(std::begin(signature), std::end(signature), image.begin());
    return image;
}

class UpdateCompany : public ::testing::Test {
  protected:
    std::expected<void, CoreError> update(const CompanyFields& fields,
                                          const types::Id& user = kOwner) {
        return update_company(*pc_.engine, pc_.connection, as(user), CompanyUpdated{fields});
    }
    CompanyProfile profile() { return load_company_profile(pc_.connection).value(); }
    std::vector<std::string> clocks() {
        return rows_of(pc_.connection,
                       "SELECT field FROM company_lww WHERE entity_id = CAST('company' AS BLOB) "
                       "ORDER BY field");
    }
    void add_document(const std::string& id, const std::string& status) {
        ASSERT_TRUE(pc_.connection.exec(
            "INSERT INTO documents(id, doc_type, device_id, status, status_rank, doc_date, "
            "currency, version_hlc) VALUES (x'" +
            id + "', 'invoice', x'', '" + status + "', 1, 0, 'USD', x'')"));
    }

    engine::testing::TestPc pc_ = admin_testing::shop_pc();
};

TEST_F(UpdateCompany, ChangesOnlyTheFieldsItCarries) {
    CompanyFields first;
    first.name = "  Corner Shop ";
    first.country = "LK";
    first.fy_start_month = 4;
    first.logo = std::optional(png_of(8));
    ASSERT_TRUE(update(first));
    CompanyFields footer;
    footer.receipt_footer = "Thank you";
    ASSERT_TRUE(update(footer));

    const CompanyProfile p = profile();
    EXPECT_EQ(p.name, "  Corner Shop ");
    EXPECT_EQ(p.country, "LK");
    EXPECT_EQ(p.currency, "USD");
    EXPECT_EQ(p.fy_start_month, 4);
    EXPECT_EQ(p.receipt_footer, "Thank you");
    EXPECT_EQ(p.logo, png_of(8));
    EXPECT_EQ(clocks(), (std::vector<std::string>{"country", "fy_start_month", "logo_blob", "name",
                                                  "receipt_footer"}));
    EXPECT_EQ(admin_testing::ops_of_kind(pc_.connection, "adm.company.updated"), 2);

    // Clearing the logo stores NULL.
    CompanyFields clear;
    clear.logo = std::optional<std::vector<std::uint8_t>>();
    ASSERT_TRUE(update(clear));
    EXPECT_EQ(profile().logo, std::nullopt);
}

TEST_F(UpdateCompany, ChecksRunInOrderAndRefusalsWriteNothing) {
    auto fields = [](auto set) {
        CompanyFields f;
        set(f);
        return f;
    };
    using Logo = std::vector<std::uint8_t>;
    struct Case {
        std::string name;
        CompanyFields fields;
        std::optional<CoreError> error;
    };
    const Case cases[] = {
        {"blank name", fields([](CompanyFields& f) { f.name = "   "; }),
         CoreError::validation("business name cannot be empty")},
        {"blank name before a bad month", fields([](CompanyFields& f) {
             f.name = "\xE2\x80\x83";
             f.fy_start_month = 0;
         }),
         CoreError::validation("business name cannot be empty")},
        {"currency in lower case", fields([](CompanyFields& f) { f.currency = "usd"; }),
         CoreError(types::ValueError::invalid_currency("usd"))},
        {"country in lower case", fields([](CompanyFields& f) { f.country = "lk"; }),
         CoreError::validation("country must be a 2-letter ISO code")},
        {"country of three letters", fields([](CompanyFields& f) { f.country = "LKA"; }),
         CoreError::validation("country must be a 2-letter ISO code")},
        {"largest logo",
         fields([](CompanyFields& f) { f.logo = std::optional(png_of(2'097'152)); }), std::nullopt},
        {"logo one byte larger",
         fields([](CompanyFields& f) { f.logo = std::optional(png_of(2'097'153)); }),
         CoreError::validation("adm-err-logo")},
        {"GIF logo", fields([](CompanyFields& f) {
             f.logo = std::optional(Logo{'G', 'I', 'F', '8'});
         }),
         CoreError::validation("adm-err-logo")},
        {"JPEG of three bytes", fields([](CompanyFields& f) {
             f.logo = std::optional(Logo{0xFF, 0xD8, 0xFF});
         }),
         std::nullopt},
        {"JPEG cut short", fields([](CompanyFields& f) {
             f.logo = std::optional(Logo{0xFF, 0xD8});
         }),
         CoreError::validation("adm-err-logo")},
        {"month 0", fields([](CompanyFields& f) { f.fy_start_month = 0; }),
         CoreError::validation("financial year month must be 1-12")},
        {"month 13", fields([](CompanyFields& f) { f.fy_start_month = 13; }),
         CoreError::validation("financial year month must be 1-12")},
        {"day 0", fields([](CompanyFields& f) { f.fy_start_day = 0; }),
         CoreError::validation("financial year day must be 1-31")},
        {"day 31 of February", fields([](CompanyFields& f) {
             f.fy_start_month = 2;
             f.fy_start_day = 31;
         }),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = admin_testing::ops_of_kind(pc_.connection, "adm.company.updated");
        const auto done = update(c.fields);
        if (!c.error) {
            EXPECT_TRUE(done) << done.error().message();
            continue;
        }
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error(), *c.error);
        EXPECT_EQ(admin_testing::ops_of_kind(pc_.connection, "adm.company.updated"), before);
    }
    CompanyFields name;
    name.name = "Shop";
    EXPECT_EQ(update(name, kCashier).error(), CoreError::forbidden("adm.company.edit"));
}

TEST_F(UpdateCompany, TheCurrencyLocksOnceADocumentIsReal) {
    CompanyFields eur;
    eur.currency = "EUR";
    CompanyFields usd;
    usd.currency = "USD";
    add_document("01", "draft");
    add_document("02", "cancelled");
    ASSERT_TRUE(update(eur));
    ASSERT_TRUE(update(usd));
    add_document("03", "issued");
    EXPECT_TRUE(profile().currency_locked);
    EXPECT_EQ(update(eur).error(), CoreError::validation("adm-err-currency-locked"));
    EXPECT_TRUE(update(usd));
    // Cancelling the only real document unlocks it again.
    ASSERT_TRUE(pc_.connection.exec("UPDATE documents SET status = 'cancelled'"));
    EXPECT_TRUE(update(eur));
    EXPECT_EQ(profile().currency, "EUR");
}

TEST(CompanyProjection, MergesEachFieldOnItsOwnClock) {
    auto pc = admin_testing::shop_pc();
    const CompanyProjection projection;
    auto apply = [&](const CompanyFields& fields, std::uint64_t wall, std::uint8_t device) {
        auto done = apply_op(projection, pc.connection,
                             op_at(kCompanyUpdatedOp, CompanyUpdated{fields}, wall, device));
        ASSERT_TRUE(done) << done.error().message();
    };
    auto company = [&] {
        return rows_of(pc.connection, "SELECT name, phones, email, locale FROM company");
    };
    CompanyFields phones;
    phones.phones = "011 222";
    phones.name = "Later";
    CompanyFields email;
    email.email = "a@b.lk";
    email.name = "Earlier";
    email.locale = "si";
    // Two PCs at once: both fields survive, the name of the later clock wins.
    apply(phones, kStart + 10, 1);
    apply(email, kStart + 5, 2);
    EXPECT_EQ(company(), (std::vector<std::string>{"Later|011 222|a@b.lk|si"}));
    // An older clock still sets a field whose own clock is older.
    CompanyFields old;
    old.name = "Stale";
    old.locale = "ta";
    apply(old, kStart + 7, 3);
    EXPECT_EQ(company(), (std::vector<std::string>{"Later|011 222|a@b.lk|ta"}));
    // The same operation again changes nothing.
    apply(phones, kStart + 10, 1);
    EXPECT_EQ(company(), (std::vector<std::string>{"Later|011 222|a@b.lk|ta"}));

    // The reset puts the row back to its defaults and forgets every clock and setting.
    ASSERT_TRUE(apply_op(
        projection, pc.connection,
        op_at(adm_settings::kSettingSetOp, records::SettingSet{"tax.registered", "true"}, kStart)));
    auto tx = store::Transaction::begin(pc.connection);
    auto ctx = engine::testing::test_context(pc.connection);
    ASSERT_TRUE(projection.reset(ctx));
    ASSERT_TRUE(tx->commit());
    EXPECT_EQ(
        rows_of(pc.connection, "SELECT * FROM company"),
        (std::vector<std::string>{"1||NULL|NULL|NULL|NULL|NULL|NULL|ZZ|USD|en|UTC|1|1|NULL|0"}));
    EXPECT_EQ(engine::testing::count(pc.connection,
                                     "SELECT (SELECT COUNT(*) FROM company_lww) + "
                                     "(SELECT COUNT(*) FROM settings)"),
              0);
}

TEST(CompanyProjection, ReadsBothPayloadLayouts) {
    auto pc = admin_testing::shop_pc();
    const CompanyProjection projection;
    records::CompanyUpdatedV1 v1;
    v1.fields.name = "Old layout";
    records::CompanyUpdated v2;
    v2.fields.receipt_footer = "New layout";
    v2.fields.logo = std::optional(png_of(4));

    oplog::Envelope old = op_at(kCompanyUpdatedOp, v1, kStart);
    old.schema_ver = 1;
    ASSERT_TRUE(apply_op(projection, pc.connection, old));
    // A version-1 operation written in the current layout.
    oplog::Envelope current_as_v1 = op_at(kCompanyUpdatedOp, v2, kStart + 1);
    current_as_v1.schema_ver = 1;
    ASSERT_TRUE(apply_op(projection, pc.connection, current_as_v1));
    EXPECT_EQ(rows_of(pc.connection, "SELECT name, receipt_footer, length(logo_blob) FROM company"),
              (std::vector<std::string>{"Old layout|New layout|4"}));

    // Version 2 ignores bytes after its last field; version 1 reads only a whole layout.
    records::CompanyUpdated renamed;
    renamed.fields.name = "Trailing";
    oplog::Envelope trailing = op_at(kCompanyUpdatedOp, renamed, kStart + 2);
    trailing.payload.push_back(0x07);
    ASSERT_TRUE(apply_op(projection, pc.connection, trailing));
    EXPECT_EQ(load_company_profile(pc.connection)->name, "Trailing");
    trailing.schema_ver = 1;
    EXPECT_EQ(apply_op(projection, pc.connection, trailing).error(),
              CoreError::encoding("adm.company.updated: a v1 payload that doesn't read"));
    trailing.schema_ver = 0;
    EXPECT_EQ(apply_op(projection, pc.connection, trailing).error(),
              CoreError::encoding("adm.company.updated: no reader for v0"));

    // The audit details: every field, absent as null, the logo as its bytes.
    const auto details = pc.engine->registry().describe_payload(
        "adm.company.updated", 2, *types::encoding::encode_payload(v2));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->dump(),
              R"({"fields":{"name":null,"legal_name":null,"address_lines":null,"phones":null,)"
              R"("email":null,"tax_ids_json":null,"country":null,"currency":null,"locale":null,)"
              R"("time_zone":null,"fy_start_month":null,"fy_start_day":null,)"
              R"("receipt_footer":"New layout","logo":[137,80,78,71]}})");
}

// A time-zone database with one fixed zone, for the calendar arithmetic alone.
class OneZone final : public TimeZones {
  public:
    std::optional<std::int64_t> offset_seconds(std::string_view zone, std::int64_t) const override {
        if (zone == "Plus14") {
            return 14 * 3600;
        }
        if (zone == "Minus12") {
            return -12 * 3600;
        }
        return std::nullopt;
    }
};

TEST(CompanyLocalDate, FollowsTheZoneAndFloorsNegativeTimes) {
    auto pc = admin_testing::shop_pc();
    auto date_in = [&](const std::string& zone, std::int64_t ms) {
        EXPECT_TRUE(pc.connection.execute("UPDATE company SET time_zone = ?1", zone));
        return company_local_date(pc.connection, ms).value().text();
    };
    const std::int64_t new_year_8pm = 1'704'139'200'000;  // 2024-01-01T20:00:00Z
    EXPECT_EQ(date_in("Asia/Colombo", new_year_8pm), "2024-01-02");
    EXPECT_EQ(date_in("UTC", new_year_8pm), "2024-01-01");
    EXPECT_EQ(date_in("Not/A_Zone", new_year_8pm), "2024-01-01");
    EXPECT_EQ(date_in("asia/colombo", new_year_8pm), "2024-01-01");
    EXPECT_EQ(date_in("America/Los_Angeles", new_year_8pm), "2024-01-01");
    EXPECT_EQ(date_in("UTC", -1), "1969-12-31");
    EXPECT_EQ(date_in("UTC", -1000), "1969-12-31");
    EXPECT_EQ(date_in("UTC", 0), "1970-01-01");
    EXPECT_EQ(date_in("Asia/Colombo", -1), "1970-01-01");
    // Days outside the calendar's range give 1970-01-01 without a zone.
    EXPECT_EQ(date_in("Asia/Colombo", std::numeric_limits<std::int64_t>::max()), "1970-01-01");
    EXPECT_EQ(date_in("Asia/Colombo", std::numeric_limits<std::int64_t>::min()), "1970-01-01");

    const OneZone zones;
    const std::int64_t last_day_ms = 95'026'236LL * 86'400'000;  // 262142-12-31T00:00Z
    EXPECT_EQ(local_date_at("Plus14", last_day_ms + 86'399'999, zones).year(), 262143);
    EXPECT_EQ(local_date_at("Plus14", last_day_ms + 86'400'000, zones), types::CalendarDate());
    EXPECT_EQ(local_date_at("Minus12", 0, zones).text(), "1969-12-31");
    EXPECT_EQ(local_date_at("Plus14", 36'000'000, zones).text(), "1970-01-02");
    EXPECT_EQ(local_date_at("Elsewhere", 36'000'000, zones).text(), "1970-01-01");
}

struct ZdumpLine {
    std::int64_t unix_seconds = 0;
    std::string local_date;
    std::int64_t gmtoff = 0;
};

// The transitions `zdump -v` lists for `zone` in 2023 to 2025, each as the instant (UT), the
// local date it shows and the offset.
std::vector<ZdumpLine> zdump_lines(const std::string& zone) {
    std::vector<ZdumpLine> lines;
    const std::string command = "zdump -v -c 2023,2026 " + zone;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return lines;
    }
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto month_of = [](const char* name) {
        for (int m = 0; m < 12; ++m) {
            if (std::string_view(name) == kMonths[m])
                return m;
        }
        return -1;
    };
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        char ut_month[4], local_month[4];
        int ut_day, h, m, s, ut_year, local_day, lh, lm, ls, local_year, isdst;
        long gmtoff;
        if (std::sscanf(buffer,
                        "%*s %*s %3s %d %d:%d:%d %d UT = %*s %3s %d %d:%d:%d %d %*s isdst=%d "
                        "gmtoff=%ld",
                        ut_month, &ut_day, &h, &m, &s, &ut_year, local_month, &local_day, &lh, &lm,
                        &ls, &local_year, &isdst, &gmtoff) != 14) {
            continue;
        }
        std::tm tm{};
        tm.tm_year = ut_year - 1900;
        tm.tm_mon = month_of(ut_month);
        tm.tm_mday = ut_day;
        tm.tm_hour = h;
        tm.tm_min = m;
        tm.tm_sec = s;
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", local_year, month_of(local_month) + 1,
                      local_day);
        lines.push_back(ZdumpLine{static_cast<std::int64_t>(timegm(&tm)), date, gmtoff});
    }
    return lines;
}

TEST(CompanyLocalDate, AgreesWithZdumpAcrossDaylightSaving) {
    for (const std::string zone : {"America/New_York", "Australia/Lord_Howe", "Europe/London"}) {
        SCOPED_TRACE(zone);
        const auto lines = zdump_lines(zone);
        // Two changes a year, each listed as the second before and the second of the change.
        ASSERT_GE(lines.size(), 12u);
        for (const ZdumpLine& line : lines) {
            SCOPED_TRACE(line.unix_seconds);
            EXPECT_EQ(system_time_zones().offset_seconds(zone, line.unix_seconds), line.gmtoff);
            EXPECT_EQ(local_date_at(zone, line.unix_seconds * 1000).text(), line.local_date);
            EXPECT_EQ(local_date_at(zone, line.unix_seconds * 1000 + 999).text(), line.local_date);
        }
    }
}

}  // namespace
}  // namespace vilo::core::adm_company
