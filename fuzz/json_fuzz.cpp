// Fuzzes the streaming JSON reader of every registered record: no text may crash it, a record
// it reads must survive every form, and once the text parses as a tree, reading the tree gives
// the same answer as reading the text.
#include "fuzz/fuzz_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = vilo::fuzz::record_input(data, size);
    if (!input)
        return 0;
    vilo::fuzz::require(input->record->check_json_text(input->text()), *input->record);
    return 0;
}
