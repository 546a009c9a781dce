// Fuzzes the streaming JSON reader of every record: no text may crash it, and a record it
// reads must survive every form.
#include "fuzz/fuzz_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[0] >= vilo::fuzz::kRecordCount) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    vilo::fuzz::with_record(data[0], [&]<class T>() {
        auto value = vilo::types::encoding::from_json_text<T>(text);
        if (value) vilo::fuzz::check_value(*value);
        // Once the text parses as a tree, reading the tree gives the same answer as reading
        // the text, both ways. The tree parser runs the same text reader with the same depth
        // limit and refuses trailing text as well; it is only stricter, so a text it refuses
        // (a repeated key or an unreadable number in a member the record does not know) can
        // still read as a record.
        auto tree = vilo::types::encoding::parse_json_value(text);
        if (tree) {
            auto from_tree = vilo::types::encoding::from_json_value<T>(*tree);
            if (value.has_value() != from_tree.has_value()) {
                vilo::fuzz::fail(value ? "tree reading refuses what text reading accepts"
                                       : "tree reading accepts what text reading refuses");
            }
            if (value && !(*from_tree == *value)) {
                vilo::fuzz::fail("tree reading disagrees with text reading");
            }
        }
    });
    return 0;
}
