// The input format of the record fuzz targets, and how a target stops on a broken invariant.
//
// An input names a record of the record registry, then holds what is read as that record:
//
//     records::SaleCompleted <LF> compact bytes, or JSON text
//
// Registered names never change, so every seed of the corpus keeps exercising the same record
// with the same bytes however many records are added. An input whose name is not registered
// is skipped while fuzzing; when the corpus is replayed (VILO_FUZZ_STRICT_NAMES set, see
// scripts/run-fuzz) it stops the target, so a seed whose record went missing, or a target
// linked without the records' registrations, fails instead of testing nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "vilo-types/encoding/registry.h"

namespace vilo::fuzz {

namespace enc = types::encoding;

inline constexpr char kNameEnd = '\n';

struct RecordInput {
    const enc::RegisteredRecord* record;
    enc::ByteView rest;  // what follows the name and its line feed

    std::string_view text() const {
        return {reinterpret_cast<const char*>(rest.data()), rest.size()};
    }
};

[[noreturn]] inline void fail(std::string_view what) {
    std::fprintf(stderr, "encoding invariant broken: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

inline bool strict_names() {
    static const bool strict = std::getenv("VILO_FUZZ_STRICT_NAMES") != nullptr;
    return strict;
}

inline std::optional<RecordInput> record_input(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t end = all.find(kNameEnd);
    const enc::RegisteredRecord* record =
        end == std::string_view::npos ? nullptr : enc::find_record(all.substr(0, end));
    if (record == nullptr) {
        if (strict_names()) {
            std::fprintf(stderr, "no registered record named \"%.*s\"\n",
                         static_cast<int>(all.substr(0, end).size()), all.data());
            std::abort();
        }
        return std::nullopt;
    }
    return RecordInput{record, enc::ByteView(data + end + 1, size - end - 1)};
}

// Stops the target when the check found a broken invariant.
inline void require(const enc::CheckResult& checked, const enc::RegisteredRecord& record) {
    if (!checked) {
        std::fprintf(stderr, "%.*s: ", static_cast<int>(record.name.size()), record.name.data());
        fail(checked.error().message);
    }
}

}  // namespace vilo::fuzz
