// Fuzzes the compact reader of every record: no input may crash it, allocate without bound
// or read a value that does not survive every form. For a record with an older layout, the
// versioned reader is fuzzed too: bytes written under version 1 read as the old layout when
// they are exactly that, otherwise as the current one.
#include "fuzz/fuzz_records.h"

namespace {

namespace enc = vilo::types::encoding;

template <class T, class V1>
void check_version_1(const vilo::fuzz::Versioned<T, V1>& versioned, enc::ByteView bytes) {
    auto read = enc::read_payload_v2<T, V1>("fuzz.kind", 1, bytes, versioned.upgrade);
    if (auto old = enc::decode_payload_exact<V1>(bytes)) {
        if (!read) vilo::fuzz::fail("an exact v1 payload is refused");
        if (!(*read == versioned.upgrade(std::move(*old)))) {
            vilo::fuzz::fail("a v1 payload does not read as its upgrade");
        }
    } else {
        auto current = enc::decode_payload_exact<T>(bytes);
        if (current.has_value() != read.has_value()) {
            vilo::fuzz::fail("a v1 payload in the current layout reads differently");
        }
        if (current && !(*current == *read)) {
            vilo::fuzz::fail("a v1 payload in the current layout reads differently");
        }
    }
    if (read) vilo::fuzz::check_value(*read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[0] >= vilo::fuzz::kRecordCount) return 0;
    const enc::ByteView bytes(data + 1, size - 1);
    vilo::fuzz::with_record(data[0], [&]<class T>() {
        auto value = enc::decode_payload<T>(bytes);
        if (value) vilo::fuzz::check_value(*value);
        vilo::fuzz::with_versions_of<T>([&](const auto& versioned) {
            check_version_1(versioned, bytes);
        });
    });
    return 0;
}
