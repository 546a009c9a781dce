// Taking in an update file chosen on this PC, and where checked packages are kept.
//
// A checked package is kept as "package.viloupd" in a folder named after its version under the
// updates folder. The file is written to a temporary name, flushed and then renamed, so the
// updates folder never holds a half-written package under the final name; the version names
// the folder only as its three numbers, so nothing in a file can steer the path elsewhere.
// The import worker reads the whole file, checks it, makes sure it is newer than the running
// program and keeps it; its failures are message keys for the updates screen. It does blocking
// file work and runs on a worker thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "vilo-core/update_file/update_file.h"

namespace vilo::core::update_file {

inline constexpr std::string_view kPackageFileName = "package.viloupd";

// <updates folder>/<major.minor.patch>/package.viloupd
std::filesystem::path update_package_path(const std::filesystem::path& updates_folder,
                                          const version::Version& version);

// Writes the checked file's bytes to update_package_path; returns that path, or the
// input/output error's text. An existing package of that version is replaced whole.
std::expected<std::filesystem::path, std::string> store_update_package(
    const std::filesystem::path& updates_folder, const version::Version& version, ByteView file);

// The updates screen's worker for a file chosen on this PC. Failures, as message keys:
// "adm-err-update-read", "adm-err-update-" + the failure name, "adm-err-update-not-newer", and
// "adm-err-update-write: " followed by the error's text.
std::expected<CheckedManifest, std::string> import_update_file(
    const std::filesystem::path& file, const std::filesystem::path& updates_folder,
    const TrustedKeys& keys = built_in_update_keys(),
    const version::Version& running = program_version());

}  // namespace vilo::core::update_file
