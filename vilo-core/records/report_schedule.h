// Payloads of the report schedule events.
//
// A schedule sends a built-in report with saved parameters to one recipient over one channel,
// at a local time of day on chosen weekdays, produced by one chosen PC. `rep.schedule.set`
// carries the whole schedule; `rep.schedule.ran` says that one PC produced the run of one
// day. The scheduler and its tables are the reports area's. `params_json` is carried byte
// for byte and never parsed here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vilo-core/records/channel_kind.h"
#include "vilo-types/calendar_date.h"
#include "vilo-types/device_id.h"
#include "vilo-types/encoding/error.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kScheduleSetKind = "rep.schedule.set";
inline constexpr std::string_view kScheduleRanKind = "rep.schedule.ran";

struct ReportSchedule {
    types::Id id;
    std::string report_id;    // such as "sales.daily_summary"
    std::string params_json;  // the report's saved parameters
    ChannelKind channel = ChannelKind::Email;
    std::string recipient;   // the address or number the report goes to
    std::string time_local;  // the local time of day of the run
    // Bit 0 Monday ... bit 6 Sunday; bit 7 is never tested. One raw byte in the compact form.
    std::uint8_t days = 0;
    types::DeviceId run_on_device_id;  // the PC that produces the runs
    bool enabled = false;
    std::uint64_t active_from = 0;  // milliseconds since 1970 UTC
    VILO_RECORD(ReportSchedule, id, report_id, params_json, channel, recipient, time_local, days,
                run_on_device_id, enabled, active_from)
};

// The earlier version-1 layout: the same fields up to `enabled`, without `active_from`.
struct ReportScheduleV1 {
    types::Id id;
    std::string report_id;
    std::string params_json;
    ChannelKind channel = ChannelKind::Email;
    std::string recipient;
    std::string time_local;
    std::uint8_t days = 0;
    types::DeviceId run_on_device_id;
    bool enabled = false;
    VILO_RECORD(ReportScheduleV1, id, report_id, params_json, channel, recipient, time_local, days,
                run_on_device_id, enabled)
};

// The earlier schedule, active from 0.
ReportSchedule upgrade_report_schedule(ReportScheduleV1 old);

// A `rep.schedule.set` payload: only version 1 has a reader ("rep.schedule.set: no reader for
// v<n>" otherwise); it reads in the earlier layout, else in the current one, each only when
// it uses every byte ("rep.schedule.set: a v1 payload that doesn't read").
types::encoding::Result<ReportSchedule> read_report_schedule(std::uint16_t version,
                                                             types::encoding::ByteView bytes);

struct ScheduleRan {
    types::Id schedule_id;
    std::string run_date;  // the local date of the run, "YYYY-MM-DD"
    types::DeviceId device_id;
    types::Id outbound_job_ref;  // the outbound message that carries the report
    VILO_RECORD(ScheduleRan, schedule_id, run_date, device_id, outbound_job_ref)
};

// Whether a schedule with these weekday bits runs on this date.
bool schedule_due_on(std::uint8_t days, types::CalendarDate date);

}  // namespace vilo::core::records
