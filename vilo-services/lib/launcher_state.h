// The launcher's state file, read by the program ("launcher.json" in the launcher folder).
//
// The launcher and the program share one small JSON record: which version to start, which one
// ran before it, one pending install, the count of failed starts and the version a rollback
// left. The program reads it here; a file that is absent or not exactly the record reads as
// nothing, and the state is then rebuilt from the installed versions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vilo-core/version/version.h"

namespace vilo::services {

struct LauncherState {
    std::optional<std::string> current;
    std::optional<std::string> previous;
    std::optional<std::string> pending;
    std::uint32_t failed_starts = 0;
    std::optional<std::string> rolled_back_from;

    friend bool operator==(const LauncherState&, const LauncherState&) = default;
};

// The program file of a version: <launcher folder>/versions/<version>/vilo.
std::filesystem::path program_path(const std::filesystem::path& launcher_dir,
                                   const std::string& version);

// The state file's record, or none (absent, unreadable, not the record's exact form).
std::optional<LauncherState> read_state_file(const std::filesystem::path& launcher_dir);

// Names of the versions folder that are versions with an existing program file, newest first.
std::vector<std::string> installed_versions(const std::filesystem::path& launcher_dir);

// The file's record when its current version's program exists, else one rebuilt from the
// installed versions. Never fails and writes nothing.
LauncherState load_launcher_state(const std::filesystem::path& launcher_dir);

// `previous` when its program is a regular file (not a link or folder) and the version is
// lower than `running`; else none.
std::optional<std::string> rollback_target(const std::filesystem::path& launcher_dir,
                                           const std::optional<std::string>& previous,
                                           const core::version::Version& running);

}  // namespace vilo::services
