// Fuzzes the strict JSON tree parser against the JSON library's own parser: what ours
// accepts the library accepts with the same value, and ours refuses only what the library
// does or what our rules add (repeated keys, more than 128 levels). The library takes a NUL
// byte for the end of its input, so a text holding one is compared only in one direction.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_records.h"  // fail()

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ours = vilo::types::encoding::parse_json_value(text);
    auto theirs = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    const bool they_accept = !theirs.is_discarded();
    if (ours) {
        if (!they_accept)
            vilo::fuzz::fail("accepted what the library refuses");
        if (*ours != theirs || ours->dump() != theirs.dump())
            vilo::fuzz::fail("values differ");
    } else if (they_accept && text.find('\0') == std::string_view::npos) {
        const std::string& why = ours.error().message;
        if (why.rfind("duplicate key", 0) != 0 && why.rfind("recursion limit exceeded", 0) != 0) {
            std::fprintf(stderr, "%s\n", why.c_str());
            vilo::fuzz::fail("refused what the library accepts");
        }
    }
    return 0;
}
