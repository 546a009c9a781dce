// The pseudo-locale "en-XA": every catalogue text with its letters accented and wrapped in
// brackets, so untranslated or cut-off texts stand out on screen.
//
// The rewrite works on the catalogue's lines, as the loader reads them: message values and
// selector variants are converted; comments, selector heads (and the plain text before a
// selector), closing braces and the text after them stay as written.
#pragma once

#include <string>
#include <string_view>

namespace vilo::i18n {

// "[" + the text with A E I O S U a c e g i n o s u accented outside braces + "]". Every
// brace counts, also inside a quoted literal, exactly as the catalogue's tests expect.
std::string pseudo_localize(std::string_view text);

// The whole resource rewritten line by line; lines are joined with "\n".
std::string pseudo_localize_resource(std::string_view resource);

}  // namespace vilo::i18n
