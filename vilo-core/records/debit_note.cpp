// The encodings of the debit note records and their versioned readers.
#include "vilo-core/records/debit_note.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

namespace enc = types::encoding;

DebitNoteDrafted upgrade_debit_note(DebitNoteDraftedV1 old) {
    return enc::upgrade_by_name<DebitNoteDrafted>(std::move(old));
}

DebitNoteUpdated upgrade_debit_note(DebitNoteUpdatedV1 old) {
    return enc::upgrade_by_name<DebitNoteUpdated>(std::move(old));
}

DebitNoteIssued upgrade_debit_note(DebitNoteIssuedV1 old) {
    return enc::upgrade_by_name<DebitNoteIssued>(std::move(old));
}

namespace {

// Picks the upgrade of the layout being read.
constexpr auto upgrade = [](auto old) { return upgrade_debit_note(std::move(old)); };

}  // namespace

enc::Result<DebitNoteDrafted> read_debit_note_drafted(std::uint16_t version, enc::ByteView bytes) {
    return enc::read_payload_v2<DebitNoteDrafted, DebitNoteDraftedV1>(kDebitNoteDraftedKind,
                                                                      version, bytes, upgrade);
}

enc::Result<DebitNoteUpdated> read_debit_note_updated(std::uint16_t version, enc::ByteView bytes) {
    return enc::read_payload_v2<DebitNoteUpdated, DebitNoteUpdatedV1>(kDebitNoteUpdatedKind,
                                                                      version, bytes, upgrade);
}

enc::Result<DebitNoteIssued> read_debit_note_issued(std::uint16_t version, enc::ByteView bytes) {
    return enc::read_payload_v2<DebitNoteIssued, DebitNoteIssuedV1>(kDebitNoteIssuedKind, version,
                                                                    bytes, upgrade);
}

enc::Result<nlohmann::ordered_json> describe_debit_note_drafted(std::uint16_t version,
                                                                enc::ByteView bytes) {
    return enc::describe_payload_v2<DebitNoteDrafted, DebitNoteDraftedV1>(kDebitNoteDraftedKind,
                                                                          version, bytes, upgrade);
}

enc::Result<nlohmann::ordered_json> describe_debit_note_updated(std::uint16_t version,
                                                                enc::ByteView bytes) {
    return enc::describe_payload_v2<DebitNoteUpdated, DebitNoteUpdatedV1>(kDebitNoteUpdatedKind,
                                                                          version, bytes, upgrade);
}

enc::Result<nlohmann::ordered_json> describe_debit_note_issued(std::uint16_t version,
                                                               enc::ByteView bytes) {
    return enc::describe_payload_v2<DebitNoteIssued, DebitNoteIssuedV1>(kDebitNoteIssuedKind,
                                                                        version, bytes, upgrade);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER_VERSIONED(records::DebitNoteDrafted, records::DebitNoteDraftedV1,
                                 records::upgrade_debit_note)
VILO_ENCODING_REGISTER_VERSIONED(records::DebitNoteUpdated, records::DebitNoteUpdatedV1,
                                 records::upgrade_debit_note)
VILO_ENCODING_REGISTER_VERSIONED(records::DebitNoteIssued, records::DebitNoteIssuedV1,
                                 records::upgrade_debit_note)
