// The encodings of the credit note issue record and its earlier layout.
#include "vilo-core/records/credit_note.h"

#include <utility>

#include "vilo-types/encoding/registration.h"

namespace vilo::core::records {

CreditNoteIssued upgrade_credit_note_record(CreditNoteIssuedV1 old) {
    return types::encoding::upgrade_by_name<CreditNoteIssued>(std::move(old));
}

types::encoding::Result<CreditNoteIssued> read_credit_note_issued(std::string_view kind,
                                                                  types::encoding::ByteView bytes) {
    return types::encoding::read_payload_v2<CreditNoteIssued, CreditNoteIssuedV1>(
        kind, 1, bytes, upgrade_credit_note_record);
}

}  // namespace vilo::core::records

namespace records = vilo::core::records;

VILO_ENCODING_REGISTER(records::CreditSettlement)
VILO_ENCODING_REGISTER_VERSIONED(records::CreditNoteIssued, records::CreditNoteIssuedV1,
                                 records::upgrade_credit_note_record)
