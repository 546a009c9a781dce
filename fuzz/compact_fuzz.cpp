// Fuzzes the compact reader of every record: no input may crash it, allocate without bound
// or read a value that does not survive every form.
#include "fuzz/fuzz_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[0] >= vilo::fuzz::kRecordCount) return 0;
    const vilo::types::encoding::ByteView bytes(data + 1, size - 1);
    vilo::fuzz::with_record(data[0], [&]<class T>() {
        auto value = vilo::types::encoding::decode_payload<T>(bytes);
        if (value) vilo::fuzz::check_value(*value);
        // The versioned reader and the audit description agree with the plain decode.
        auto described = vilo::types::encoding::describe_payload<T>("fuzz.kind", 1, bytes);
        if (value.has_value() != described.has_value()) {
            vilo::fuzz::fail("describe disagrees with decode");
        }
    });
    return 0;
}
