// OpKind and OpDraft: the description of one event kind, and one operation a command asks for.
//
// An OpKind is a constant of the component that owns the kind. The same constant is
// registered in the component registry and handed to the engine with every operation of
// the kind, so the permission it stands for, the payload layout version written, whether
// it is audited and how its payload reads as JSON are stated once.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vilo-core/engine/core_error.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::engine {

using PayloadBytes = std::vector<std::uint8_t>;
using PayloadView = std::span<const std::uint8_t>;

// Writes the JSON of a payload of `kind` written with `schema_ver` into `out` (object keys in
// the record's field order), or fails with `Encoding` when the bytes do not read (then
// nothing is written). The audit log writes it straight into its row's text; the registry's
// describe_payload gives it as a tree.
using DescribeFn = std::expected<void, CoreError> (*)(std::string_view kind,
                                                      std::uint16_t schema_ver, PayloadView payload,
                                                      types::encoding::JsonSink& out);

struct OpKind {
    // The permission key the kind stands for; checked again for received operations.
    std::optional<std::string_view> permission;
    // The event kind, such as "pos.sale.completed".
    std::string_view kind;
    // The payload layout this program writes for the kind.
    std::uint16_t schema_ver = 1;
    // Whether each operation of the kind gets an audit row.
    bool audit = true;
    DescribeFn describe = nullptr;
};

// One operation a command wants appended: the kind's constant and the payload already in
// the compact encoding. The constant must outlive the write (kinds are program constants).
struct OpDraft {
    const OpKind* kind = nullptr;
    PayloadBytes payload;
};

// A draft of `kind` carrying `record` in its compact form. Fails with `Encoding` only for
// text that is not valid UTF-8.
template <class T>
std::expected<OpDraft, CoreError> make_draft(const OpKind& kind, const T& record) {
    auto bytes = types::encoding::encode_payload(record);
    if (!bytes) {
        return std::unexpected(CoreError(std::move(bytes).error()));
    }
    return OpDraft{&kind, std::move(*bytes)};
}

// The describe function of a kind whose payload is the record T with the usual reader
// rule: version 0 has no reader, every other version reads T's layout.
template <class T>
std::expected<void, CoreError> describe_record(std::string_view kind, std::uint16_t schema_ver,
                                               PayloadView payload,
                                               types::encoding::JsonSink& out) {
    auto described = types::encoding::describe_payload_to<T>(out, kind, schema_ver, payload);
    if (!described) {
        return std::unexpected(CoreError(std::move(described).error()));
    }
    return {};
}

// The describe function of a kind whose current layout T replaced the version-1 layout V1,
// which `Upgrade` carries over (the reading rule of read_payload_v2).
template <class T, class V1, T (*Upgrade)(V1)>
std::expected<void, CoreError> describe_versioned_record(std::string_view kind,
                                                         std::uint16_t schema_ver,
                                                         PayloadView payload,
                                                         types::encoding::JsonSink& out) {
    auto value = types::encoding::read_payload_v2<T, V1>(kind, schema_ver, payload, Upgrade);
    if (!value) {
        return std::unexpected(CoreError(std::move(value).error()));
    }
    types::encoding::write_json(out, *value);
    return {};
}

}  // namespace vilo::core::engine
