// Text lookup: the `Localizer` with its two bundles, plain English "en" and the pseudo-locale
// "en-XA", and the lookup of a message by id with named arguments.
//
// A lookup never fails: an id the catalogue lacks gives the id itself, and a formatting error
// (a missing argument) gives the text formatted as far as it goes. The parsed catalogue is
// built once per process and shared, immutable, by every localizer; each localizer keeps its
// own current language, so services and store jobs build their own on any thread and the UI's
// language never leaks into them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-i18n/fluent.h"

namespace vilo::i18n {

namespace detail {
struct Catalogue;
// Parses both bundles from the embedded catalogue; `build_localizer` does it once per process.
std::shared_ptr<const Catalogue> parse_catalogue();
}  // namespace detail

class Localizer {
  public:
    // The language lookups use: "en" after building.
    const std::string& language() const { return language_; }
    // Every message id of the catalogue in catalogue order.
    const std::vector<std::string>& message_ids() const;

  private:
    friend Localizer build_localizer();
    friend bool set_language(Localizer& localizer, std::string_view language);
    friend std::string localize_message(const Localizer& localizer, std::string_view id,
                                        std::span<const TextArg> args);
    friend bool bundle_has_message(const Localizer& localizer, std::string_view id);

    std::shared_ptr<const detail::Catalogue> catalogue_;
    const fluent::Bundle* bundle_ = nullptr;
    std::string language_;
};

// Both bundles from the embedded catalogue, current language "en". A catalogue that does not
// parse (only a broken build) stops the program.
Localizer build_localizer();

// Makes `language` current when the localizer has a bundle for exactly that id ("en",
// "en-XA"); otherwise changes nothing and answers false.
bool set_language(Localizer& localizer, std::string_view language);

std::string localize_message(const Localizer& localizer, std::string_view id,
                             std::span<const TextArg> args = {});

inline std::string localize_message(const Localizer& localizer, std::string_view id,
                                    std::initializer_list<TextArg> args) {
    return localize_message(localizer, id, std::span<const TextArg>(args.begin(), args.size()));
}

// Whether the "en" bundle has the id, whatever the current language; for ids that come from
// data and may be missing from the catalogue.
bool bundle_has_message(const Localizer& localizer, std::string_view id);

}  // namespace vilo::i18n
