// The text of an item that search matches, and turning what a user types into a full-text
// query.
//
// A query is one term per white-space word, each quoted (a double quote inside doubled) and
// followed by "*", so no typed character can change the query's syntax and the index's own
// tokenizer splits the word exactly as it split the indexed text: "Cola 1.5L" asks for the
// tokens the index holds for "cola 1.5l". A word with no letter, number, mark or private-use
// character would make an empty phrase that matches nothing and empties the whole AND, so it
// is left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vilo::core::inv {

// The code, the name, the alternative names that are present and the active barcode codes
// (in the order given), joined by single spaces and lower-cased.
std::string item_search_text(std::string_view code, std::string_view name,
                             const std::optional<std::string>& name_alt1,
                             const std::optional<std::string>& name_alt2,
                             const std::vector<std::string>& barcodes);

// The FTS5 query for a typed text, or none when no word has a searchable character.
std::optional<std::string> build_fts_query(std::string_view text);

}  // namespace vilo::core::inv
