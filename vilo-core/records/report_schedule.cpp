// The encodings of the report schedule payloads, and the weekday test of a schedule.
#include "vilo-core/records/report_schedule.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

bool schedule_due_on(std::uint8_t days, types::CalendarDate date) {
    return (days >> date.weekday() & 1U) != 0;
}

ReportSchedule upgrade_report_schedule(ReportScheduleV1 old) {
    return types::encoding::upgrade_by_name<ReportSchedule>(std::move(old));
}

types::encoding::Result<ReportSchedule> read_report_schedule(std::uint16_t version,
                                                             types::encoding::ByteView bytes) {
    if (version != 1) {
        return std::unexpected(types::encoding::no_reader_error(kScheduleSetKind, version));
    }
    return types::encoding::read_payload_v2<ReportSchedule, ReportScheduleV1>(
        kScheduleSetKind, version, bytes, upgrade_report_schedule);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER_VERSIONED(records::ReportSchedule, records::ReportScheduleV1,
                                 records::upgrade_report_schedule)
VILO_ENCODING_REGISTER(records::ScheduleRan)
