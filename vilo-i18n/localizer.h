// Localizer: looking up the text a user sees by its message id, with named arguments.
//
// Every user-facing text lives in the English message catalogue compiled into the program and
// is found by its id. A lookup never fails: an id the catalogue lacks gives the id itself, and
// an argument the call does not supply is written as "{$name}". Integer arguments are written
// exactly, grouped by three with ",". Services and store jobs build their own Localizer on the
// thread they run on; it is a plain value.
//
// This is the lookup as the service layer needs it today: one "en" bundle of the messages the
// error mapping and the input checks show, in the catalogue's "id = text" form with `{ $name }`
// placeables.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vilo::i18n {

struct TextArg {
    std::string name;
    std::variant<std::int64_t, std::string> value;
};

class Localizer {
  public:
    const std::string& language() const { return language_; }

  private:
    friend Localizer build_localizer();
    friend bool set_language(Localizer&, std::string_view);
    friend std::string localize_message(const Localizer&, std::string_view,
                                        const std::vector<TextArg>&);
    friend bool bundle_has_message(const Localizer&, std::string_view);

    std::string language_ = "en";
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> bundles_;
};

// Both the catalogue's bundles, current language "en".
Localizer build_localizer();

// Switches to the bundle of exactly that language id; false (and no change) when there is none.
bool set_language(Localizer& localizer, std::string_view language);

// The message of the current language formatted with `args`, or `id` when it has no message.
std::string localize_message(const Localizer& localizer, std::string_view id,
                             const std::vector<TextArg>& args = {});

// Whether the "en" bundle holds a message for `id`, whatever the current language.
bool bundle_has_message(const Localizer& localizer, std::string_view id);

}  // namespace vilo::i18n
