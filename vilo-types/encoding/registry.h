// The record registry: every registered record of the program under one stable name, with
// type-erased calls over its encoded forms.
//
// Code that treats every record alike (the fuzz targets, the tests that check every record)
// goes through this registry instead of instantiating the codec for each type: the calls
// behind an entry are emitted once, in the record's own module, by the same declaration that
// emits the record's encoding calls (VILO_ENCODING_REGISTER, registration.h). A record is
// therefore added in its own file only.
//
// A name is the record's qualified name as its module writes it ("records::SaleCompleted",
// "std::vector<records::HeldLine>"). Names are stable: the fuzz corpus names its records by
// them. Registering a name or a type twice stops the program at start-up, so one record can
// never silently replace another. Entries are added during static initialisation into a
// function-local table, so the order in which modules initialise does not matter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vilo-types/encoding/error.h"
#include "vilo-types/encoding/record.h"

namespace vilo::types::encoding {

// What a check found in one input; a broken invariant is the error, named by its message.
enum class Checked : std::uint8_t {
    unreadable,  // the input does not read as the record: there is nothing to check
    passed,      // it read, and the value kept every invariant
};
using CheckResult = Result<Checked>;

struct RegisteredRecord {
    std::string_view name;
    const std::type_info* type = nullptr;

    // The compact bytes of the value that the JSON text reads as.
    Result<Bytes> (*encode)(std::string_view json_text) = nullptr;
    // The JSON text of the value read from the start of the compact bytes; bytes after it are
    // ignored, as the payload readers ignore them.
    Result<std::string> (*decode)(ByteView bytes) = nullptr;
    // The JSON tree of the value read from the start of the compact bytes.
    Result<nlohmann::ordered_json> (*to_json_value)(ByteView bytes) = nullptr;
    // The compact bytes of the value that the JSON tree reads as.
    Result<Bytes> (*from_json_value)(const nlohmann::ordered_json& tree) = nullptr;
    // The audit description of an operation of `kind` whose payload is this record, written
    // with schema `version` (a record with an older layout reads version 1 as that layout).
    Result<nlohmann::ordered_json> (*describe)(std::string_view kind, std::uint16_t version,
                                               ByteView bytes) = nullptr;

    // The value read from the start of the bytes must write in every form, and every form
    // must read back the same value: compact round trip with stable bytes, JSON text round
    // trip (for a value whose JSON form is lossy, a value with the same JSON text), the text
    // equal to the tree written compactly, and the tree round trip.
    CheckResult (*check_compact)(ByteView bytes) = nullptr;
    // The same checks on the value the JSON text reads as; and, when the text parses as a
    // tree, reading the tree gives the same answer as reading the text.
    CheckResult (*check_json_text)(std::string_view text) = nullptr;
    // Only for a record that replaced an older layout, or that older layout (null for the
    // others): the bytes read under version 1 as the older layout, upgraded, when they are
    // exactly that layout, else as the current one, and the value read passes the checks of
    // check_compact.
    CheckResult (*check_version_1)(ByteView bytes) = nullptr;
};

// Adds a record (see registration.h); a name or a type registered before stops the program.
void register_record(const RegisteredRecord& record);

// Every registered record, ordered by name.
std::vector<const RegisteredRecord*> registered_records();

const RegisteredRecord* find_record(std::string_view name);
const RegisteredRecord* find_record(const std::type_info& type);

}  // namespace vilo::types::encoding
