// The saved filter of a CRM customer segment.
//
// A filter exists only as JSON: the text in `crm_segments.filter_json` (beside `filter_ver`,
// the format version it was written with), carried as that text by the segment events, and
// read back through a JSON tree. Every field of the filter defaults, so `{}` is the filter
// that keeps every customer; the clause records inside it have no defaults. How a filter
// selects customers is the CRM segments area's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vilo-core/records/channel_kind.h"
#include "vilo-types/calendar_date.h"
#include "vilo-types/encoding/error.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"

namespace vilo::core::records {

namespace day_ref {
struct DaysAgo {
    std::uint32_t days = 0;  // that many days before today
    VILO_VALUE_VARIANT(DaysAgo, days)
};
struct On {
    types::CalendarDate date;
    VILO_VALUE_VARIANT(On, date)
};
}  // namespace day_ref

using DayRef = std::variant<day_ref::DaysAgo, day_ref::On>;

namespace bought_what {
struct Category {
    types::Id id;  // its subcategories included
    VILO_VALUE_VARIANT(Category, id)
};
struct Brand {
    types::Id id;
    VILO_VALUE_VARIANT(Brand, id)
};
struct Item {
    types::Id id;  // its variants included
    VILO_VALUE_VARIANT(Item, id)
};
}  // namespace bought_what

using BoughtWhat = std::variant<bought_what::Category, bought_what::Brand, bought_what::Item>;

VILO_ENUM(Lifecycle, Prospect, Active, Lapsed, Inactive)
VILO_ENUM(Source, WalkIn, Referral, Phone, WhatsApp, SocialMedia, Website, SiteVisit, Other)

struct Spent {
    DayRef from;
    std::optional<DayRef> to;  // absent: up to today
    std::optional<types::Money> min;
    std::optional<types::Money> max;
    VILO_RECORD(Spent, from, to, min, max)
};

struct LastPurchase {
    std::optional<DayRef> before;
    std::optional<DayRef> after;  // on or after this day
    VILO_RECORD(LastPurchase, before, after)
};

struct Bought {
    BoughtWhat what;
    DayRef from;
    std::optional<DayRef> to;
    VILO_RECORD(Bought, what, from, to)
};

struct Balance {
    std::optional<types::Money> min;
    std::optional<std::uint32_t> overdue_days;  // the oldest due amount is older than this
    VILO_RECORD(Balance, min, overdue_days)
};

struct ConsentClause {
    ChannelKind channel = ChannelKind::Email;
    bool allowed_only = false;
    VILO_RECORD(ConsentClause, channel, allowed_only)
};

// An empty list and an absent clause do not narrow the segment.
struct SegmentFilter {
    std::vector<std::string> tags_any;
    std::vector<std::string> tags_all;
    std::vector<Lifecycle> lifecycle;
    std::vector<Source> source;
    std::vector<types::Id> price_list;
    std::optional<Spent> spent;
    std::optional<LastPurchase> last_purchase;
    std::optional<Bought> bought;
    std::optional<Balance> balance;
    std::optional<bool> has_open_enquiry;
    std::optional<ConsentClause> consent;
    VILO_RECORD_DEFAULTS(SegmentFilter, tags_any, tags_all, lifecycle, source, price_list, spent,
                         last_purchase, bought, balance, has_open_enquiry, consent)
};

// The compact JSON text kept in `filter_json`, every key written. A filter is plain data, so
// a failure here is a broken invariant and stops the program.
std::string filter_to_json(const SegmentFilter& filter);

// The filter format this program writes and fully understands.
inline constexpr std::int64_t kSegmentFilterVersion = 1;

struct StoredSegmentFilter {
    SegmentFilter filter;
    // Written by a newer format, or holding keys this program does not know: the filter was
    // read, but part of what it asks for may have been left out.
    bool partly_understood = false;
};

// Reads a stored filter through a JSON tree and checks that nothing of it was dropped.
types::encoding::Result<StoredSegmentFilter> read_stored_filter(std::string_view filter_json,
                                                                std::int64_t filter_ver);

}  // namespace vilo::core::records
