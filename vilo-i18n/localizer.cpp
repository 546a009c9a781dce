#include "vilo-i18n/localizer.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "vilo-i18n/catalogue.h"
#include "vilo-i18n/catalogue_lines.h"
#include "vilo-i18n/pseudo.h"
#include "vilo-types/fatal.h"

namespace vilo::i18n {
namespace detail {

struct Catalogue {
    std::vector<std::string> message_ids;
    // Exactly two bundles: "en" first, then "en-XA".
    std::array<std::pair<std::string, fluent::Bundle>, 2> bundles;
};

}  // namespace detail

namespace {

// A BCP 47 language identifier: a language of 2, 3 or 5 to 8 letters, then subtags of 1 to 8
// letters or digits.
bool is_language_id(std::string_view id) {
    bool first = true;
    while (true) {
        const auto end = id.find('-');
        const auto subtag = id.substr(0, end);
        const bool letters = std::ranges::all_of(
            subtag, [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
        const bool alnum = std::ranges::all_of(subtag, [](char c) {
            return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= '0' && c <= '9');
        });
        if (first ? !letters || subtag.size() < 2 || subtag.size() == 4 || subtag.size() > 8
                  : !alnum || subtag.empty() || subtag.size() > 8) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        first = false;
        id.remove_prefix(end + 1);
    }
}

fluent::Bundle build_bundle(std::string_view language, std::span<const std::string_view> texts) {
    if (!is_language_id(language)) {
        types::fatal("valid language id");
    }
    fluent::Bundle bundle;
    for (const auto text : texts) {
        auto messages = fluent::parse_resource(text);
        if (!messages) {
            types::fatal(fmt::format("invalid ftl for {}: {}", language,
                                     fluent::describe(messages.error())));
        }
        if (auto added = bundle.add_resource(std::move(*messages)); !added) {
            types::fatal(fmt::format("duplicate ids in {}: {}", language, added.error()));
        }
    }
    return bundle;
}

}  // namespace

std::shared_ptr<const detail::Catalogue> detail::parse_catalogue() {
    const auto files = catalogue_files();
    std::vector<std::string_view> plain;
    std::vector<std::string> pseudo;
    auto catalogue = std::make_shared<detail::Catalogue>();
    for (const auto& file : files) {
        plain.push_back(file.text);
        pseudo.push_back(pseudo_localize_resource(file.text));
        auto ids = message_ids_of(file.text);
        catalogue->message_ids.insert(catalogue->message_ids.end(),
                                      std::make_move_iterator(ids.begin()),
                                      std::make_move_iterator(ids.end()));
    }
    const std::vector<std::string_view> pseudo_views(pseudo.begin(), pseudo.end());
    catalogue->bundles[0] = {"en", build_bundle("en", plain)};
    catalogue->bundles[1] = {"en-XA", build_bundle("en-XA", pseudo_views)};
    return catalogue;
}

std::vector<std::string> message_ids_of(std::string_view resource) {
    std::vector<std::string> ids;
    for_each_line(resource, [&](std::string_view line) {
        if (line.empty() || line.front() == ' ' || line.front() == '#') {
            return;
        }
        if (const auto equals = line.find(" = "); equals != std::string_view::npos) {
            ids.emplace_back(trim_right(trim_left(line.substr(0, equals))));
        }
    });
    return ids;
}

const std::vector<std::string>& Localizer::message_ids() const {
    return catalogue_->message_ids;
}

Localizer build_localizer() {
    // Parsed once per process; the bundles never change afterwards, so sharing them between
    // threads needs no lock.
    static const std::shared_ptr<const detail::Catalogue> shared = detail::parse_catalogue();
    Localizer localizer;
    localizer.catalogue_ = shared;
    localizer.bundle_ = &shared->bundles[0].second;
    localizer.language_ = shared->bundles[0].first;
    return localizer;
}

bool set_language(Localizer& localizer, std::string_view language) {
    for (const auto& [id, bundle] : localizer.catalogue_->bundles) {
        if (id == language) {
            localizer.bundle_ = &bundle;
            localizer.language_ = id;
            return true;
        }
    }
    return false;
}

std::string localize_message(const Localizer& localizer, std::string_view id,
                             std::span<const TextArg> args) {
    const auto* pattern = localizer.bundle_->find(id);
    if (pattern == nullptr) {
        return std::string(id);
    }
    std::string out;
    fluent::format_pattern(*pattern, args, out);
    return out;
}

bool bundle_has_message(const Localizer& localizer, std::string_view id) {
    return localizer.catalogue_->bundles[0].second.find(id) != nullptr;
}

}  // namespace vilo::i18n
