// Payloads of the CRM campaign events, and the publication a campaign attaches.
//
// A campaign sends one message text over one channel to the customers of a segment,
// optionally with a catalogue publication attached. `CampaignPublication` is also kept as
// compact JSON text in `crm_campaigns.publication_json` and `sent_publication_json`. The
// campaign logic, its sender and its tables are the CRM campaigns area's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/records/channel_kind.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/id.h"

namespace vilo::core::records {

inline constexpr std::string_view kCampaignCreatedKind = "crm.campaign.created";
inline constexpr std::string_view kCampaignUpdatedKind = "crm.campaign.updated";
inline constexpr std::string_view kCampaignStartedKind = "crm.campaign.started";
inline constexpr std::string_view kCampaignMessageStatusKind = "crm.campaign.message_status";
inline constexpr std::string_view kCampaignFinishedKind = "crm.campaign.finished";
inline constexpr std::string_view kCampaignCancelledKind = "crm.campaign.cancelled";

// Which file of the publication goes with the message.
enum class CampaignArtifact : std::uint32_t { Pdf, Html };
VILO_ENUM_NAMES(CampaignArtifact, "pdf", "html")

struct CampaignPublication {
    types::Id publication_id;
    CampaignArtifact artifact = CampaignArtifact::Pdf;
    VILO_RECORD(CampaignPublication, publication_id, artifact)
};

struct CampaignCreated {
    types::Id id;
    std::string name;
    ChannelKind channel = ChannelKind::Email;
    types::Id template_id;
    types::Id segment_id;
    std::optional<CampaignPublication> publication;
    VILO_RECORD(CampaignCreated, id, name, channel, template_id, segment_id, publication)
};

// The settings an update changes; an absent field is left as it was.
struct CampaignFields {
    std::optional<std::string> name;
    std::optional<ChannelKind> channel;
    std::optional<types::Id> template_id;
    std::optional<types::Id> segment_id;
    // Absent: unchanged; present but empty: the attachment removed; a value: attached. JSON
    // writes both of the first two as null, so only the compact form tells them apart.
    std::optional<std::optional<CampaignPublication>> publication;
    VILO_RECORD(CampaignFields, name, channel, template_id, segment_id, publication)
};

struct CampaignUpdated {
    types::Id id;
    CampaignFields fields;
    VILO_RECORD(CampaignUpdated, id, fields)
};

struct CampaignStarted {
    types::Id id;
    ChannelKind channel = ChannelKind::Email;
    std::optional<std::string> subject;
    std::string body;
    std::optional<CampaignPublication> publication;
    std::vector<types::Id> recipients;     // the customers the campaign goes to
    std::uint32_t skipped_by_consent = 0;  // left out for lack of consent
    std::uint32_t no_address = 0;          // left out for lack of an address on the channel
    types::Id started_by;
    VILO_RECORD(CampaignStarted, id, channel, subject, body, publication, recipients,
                skipped_by_consent, no_address, started_by)
};

VILO_ENUM(CampaignMessageState, Queued, Failed, Sent, Skipped)

// The `crm_campaign_messages.status` column value: "queued", "failed", "sent", "skipped".
std::string_view campaign_message_state_column(CampaignMessageState state);

struct CampaignMessageStatus {
    types::Id campaign_id;
    types::Id party_id;
    CampaignMessageState status = CampaignMessageState::Queued;
    std::optional<std::string> error;  // the failure text of a failed send
    VILO_RECORD(CampaignMessageStatus, campaign_id, party_id, status, error)
};

// The payload of both crm.campaign.finished and crm.campaign.cancelled.
struct CampaignRef {
    types::Id id;
    VILO_RECORD(CampaignRef, id)
};

}  // namespace vilo::core::records
