// The encodings of the campaign records, and the campaign message column values.
#include "vilo-core/records/crm_campaign.h"
#include "vilo-core/records/enum_column.h"

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

std::string_view campaign_message_state_column(CampaignMessageState state) {
    return snake_case_column(state, "campaign message state out of range");
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::CampaignPublication)
VILO_ENCODING_REGISTER(records::CampaignCreated)
VILO_ENCODING_REGISTER(records::CampaignFields)
VILO_ENCODING_REGISTER(records::CampaignUpdated)
VILO_ENCODING_REGISTER(records::CampaignStarted)
VILO_ENCODING_REGISTER(records::CampaignMessageStatus)
VILO_ENCODING_REGISTER(records::CampaignRef)
