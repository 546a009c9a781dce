// The encodings of the report schedule payloads, and the weekday test of a schedule.
#include "vilo-core/records/report_schedule.h"

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

bool schedule_due_on(std::uint8_t days, types::CalendarDate date) {
    return (days >> date.weekday() & 1U) != 0;
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::ReportSchedule)
VILO_ENCODING_REGISTER(records::ScheduleRan)
