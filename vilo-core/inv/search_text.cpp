// Search texts and full-text queries, over ICU's case mapping and character classes.
#include "vilo-core/inv/search_text.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "vilo-core/text/case_map.h"

namespace vilo::core::inv {

namespace {

// What the index's tokenizer keeps inside a word: letters, numbers, private-use characters
// and marks (the categories L*, N*, Co and M*).
bool is_token_character(UChar32 c) {
    const std::int32_t mask = U_GET_GC_MASK(c);
    return (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK | U_GC_CO_MASK)) != 0;
}

}  // namespace

std::string item_search_text(std::string_view code, std::string_view name,
                             const std::optional<std::string>& name_alt1,
                             const std::optional<std::string>& name_alt2,
                             const std::vector<std::string>& barcodes) {
    std::string joined(code);
    joined.push_back(' ');
    joined.append(name);
    for (const auto* alt : {&name_alt1, &name_alt2}) {
        if (*alt) {
            joined.push_back(' ');
            joined.append(**alt);
        }
    }
    for (const std::string& barcode : barcodes) {
        joined.push_back(' ');
        joined.append(barcode);
    }
    return text::lower_text(joined);
}

std::optional<std::string> build_fts_query(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::string query;
    std::string word;
    bool searchable = false;
    auto finish_word = [&] {
        if (searchable) {
            std::string term = "\"";
            for (char c : text::lower_text(word)) {
                term.push_back(c);
                if (c == '"') {
                    term.push_back('"');
                }
            }
            term += "\"*";
            query += query.empty() ? term : " AND " + term;
        }
        word.clear();
        searchable = false;
    };
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // Control characters separate words like white space; a malformed byte stays in its
        // word (SQLite reads it as it reads any text).
        if (c >= 0 && (u_isUWhiteSpace(c) || u_iscntrl(c))) {
            finish_word();
            continue;
        }
        word.append(
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        searchable = searchable || (c >= 0 && is_token_character(c));
    }
    finish_word();
    if (query.empty()) {
        return std::nullopt;
    }
    return query;
}

}  // namespace vilo::core::inv
