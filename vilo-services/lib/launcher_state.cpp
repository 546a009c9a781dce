// Reading the launcher's state file and its versions folder.

#include "vilo-services/lib/launcher_state.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

namespace vilo::services {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool is_regular_file_following_links(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads one text member: null (empty) or a string; anything else makes the file invalid.
bool read_text(const json& value, std::optional<std::string>& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (!value.is_string()) {
        return false;
    }
    out = value.get<std::string>();
    return true;
}

}  // namespace

fs::path program_path(const fs::path& launcher_dir, const std::string& version) {
    return launcher_dir / "versions" / version / "vilo";
}

std::optional<LauncherState> read_state_file(const fs::path& launcher_dir) {
    std::ifstream in(launcher_dir / "launcher.json", std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.starts_with("\xEF\xBB\xBF")) {
        return std::nullopt;
    }
    // A known key given twice makes the file invalid; the parser itself keeps the last one.
    bool duplicate = false;
    std::set<std::string> seen;
    const auto watch = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth == 1 && event == json::parse_event_t::key && parsed.is_string()) {
            if (!seen.insert(parsed.get<std::string>()).second) {
                duplicate = true;
            }
        }
        return true;
    };
    const json doc = json::parse(bytes, watch, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object() || duplicate) {
        return std::nullopt;
    }
    LauncherState state;
    for (const auto& [key, value] : doc.items()) {
        bool ok = true;
        if (key == "current") {
            ok = read_text(value, state.current);
        } else if (key == "previous") {
            ok = read_text(value, state.previous);
        } else if (key == "pending") {
            ok = read_text(value, state.pending);
        } else if (key == "rolled_back_from") {
            ok = read_text(value, state.rolled_back_from);
        } else if (key == "failed_starts") {
            ok = value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX;
            if (ok) {
                state.failed_starts = static_cast<std::uint32_t>(value.get<std::uint64_t>());
            }
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return state;
}

std::vector<std::string> installed_versions(const fs::path& launcher_dir) {
    std::vector<std::pair<core::version::Version, std::string>> found;
    std::error_code ec;
    fs::directory_iterator it(launcher_dir / "versions", ec);
    if (ec) {
        return {};
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string name = it->path().filename().string();
        const auto version = core::version::parse_version(name);
        if (version && is_regular_file_following_links(program_path(launcher_dir, name))) {
            found.emplace_back(*version, name);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& entry : found) {
        names.push_back(std::move(entry.second));
    }
    return names;
}

LauncherState load_launcher_state(const fs::path& launcher_dir) {
    if (auto state = read_state_file(launcher_dir)) {
        if (state->current &&
            is_regular_file_following_links(program_path(launcher_dir, *state->current))) {
            return *state;
        }
    }
    LauncherState rebuilt;
    const auto versions = installed_versions(launcher_dir);
    if (!versions.empty()) {
        rebuilt.current = versions[0];
    }
    if (versions.size() > 1) {
        rebuilt.previous = versions[1];
    }
    return rebuilt;
}

std::optional<std::string> rollback_target(const fs::path& launcher_dir,
                                           const std::optional<std::string>& previous,
                                           const core::version::Version& running) {
    if (!previous) {
        return std::nullopt;
    }
    struct stat st {};
    if (::lstat(program_path(launcher_dir, *previous).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    const auto version = core::version::parse_version(*previous);
    if (!version || !(*version < running)) {
        return std::nullopt;
    }
    return previous;
}

}  // namespace vilo::services
