// Fuzzes the compact reader of every registered record: no input may crash it, allocate
// without bound or read a value that does not survive every form. For a record with an older
// layout, the versioned reader is fuzzed too: bytes written under version 1 read as the old
// layout when they are exactly that, otherwise as the current one.
#include "fuzz/fuzz_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = vilo::fuzz::record_input(data, size);
    if (!input)
        return 0;
    const auto& record = *input->record;
    vilo::fuzz::require(record.check_compact(input->rest), record);
    if (record.check_version_1)
        vilo::fuzz::require(record.check_version_1(input->rest), record);
    return 0;
}
