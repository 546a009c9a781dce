// The catalogue's English bundle and the placeable formatter.

#include "vilo-i18n/localizer.h"

#include "vilo-types/fatal.h"

namespace vilo::i18n {

namespace {

// One message per line: "id = text".
constexpr std::string_view kEnglish = R"ftl(
err-required = This field is required
err-pin-format = PIN must be 4 to 6 digits
err-pin-easy = This PIN is too easy to guess — avoid repeated or sequential digits
err-mismatch = The two entries do not match
wiz-password-hint = At least 10 characters
err-backup-same = The backup password must be different from the owner password
err-folder = This folder cannot be written to
signin-wrong = Wrong PIN — { $remaining } tries left
pos-err-needs-override = This needs approval from a manager.
pos-err-no-shift = Open a shift on this PC first.
acc-err-unbalanced = Debits and credits must be equal.
acc-err-period-closed = Period { $period } is closed. Reopen it to change it.
cat-err-too-many-rows = This catalogue has { $count } items; the limit is 5,000. Split it into smaller catalogues.
adm-err-backup-locked = Unlock backups on this PC first: enter the backup password
shell-start-err-data-dir = Vilo can't find your user data folder.
)ftl";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string grouped(std::int64_t value) {
    // The magnitude as unsigned, so the most negative value has one too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string format(std::string_view pattern, const std::vector<TextArg>& args) {
    std::string out;
    while (!pattern.empty()) {
        const auto open = pattern.find('{');
        out += pattern.substr(0, open);
        if (open == std::string_view::npos) {
            break;
        }
        const auto close = pattern.find('}', open);
        if (close == std::string_view::npos) {
            out += pattern.substr(open);
            break;
        }
        std::string_view name = trim(pattern.substr(open + 1, close - open - 1));
        if (!name.empty() && name.front() == '$') {
            name.remove_prefix(1);
        }
        const TextArg* found = nullptr;
        for (const TextArg& arg : args) {
            if (arg.name == name) {
                found = &arg;
                break;
            }
        }
        if (found == nullptr) {
            out += "{$" + std::string(name) + "}";
        } else if (const auto* number = std::get_if<std::int64_t>(&found->value)) {
            out += grouped(*number);
        } else {
            out += std::get<std::string>(found->value);
        }
        pattern.remove_prefix(close + 1);
    }
    return out;
}

}  // namespace

Localizer build_localizer() {
    Localizer localizer;
    auto& en = localizer.bundles_["en"];
    std::string_view rest = kEnglish;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        const auto eq = line.find(" = ");
        if (eq == std::string_view::npos) {
            types::fatal("the message catalogue does not parse");
        }
        if (!en.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 3))).second) {
            types::fatal("the message catalogue does not parse");
        }
    }
    return localizer;
}

bool set_language(Localizer& localizer, std::string_view language) {
    if (!localizer.bundles_.contains(language)) {
        return false;
    }
    localizer.language_ = std::string(language);
    return true;
}

std::string localize_message(const Localizer& localizer, std::string_view id,
                             const std::vector<TextArg>& args) {
    const auto bundle = localizer.bundles_.find(localizer.language_);
    if (bundle == localizer.bundles_.end()) {
        return std::string(id);
    }
    const auto message = bundle->second.find(id);
    if (message == bundle->second.end()) {
        return std::string(id);
    }
    return format(message->second, args);
}

bool bundle_has_message(const Localizer& localizer, std::string_view id) {
    const auto en = localizer.bundles_.find("en");
    return en != localizer.bundles_.end() && en->second.contains(id);
}

}  // namespace vilo::i18n
