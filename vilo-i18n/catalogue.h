// The embedded English message catalogue: ten Fluent files, one per area of the program.
//
// The files are compiled into the program in a fixed order (shell first); the order only
// decides the order of the message-id list and of error messages, since no id occurs twice.
#pragma once

#include <span>
#include <string_view>

namespace vilo::i18n {

struct CatalogueFile {
    std::string_view name;  // "shell.ftl"
    std::string_view text;  // UTF-8 Fluent source
};

// The ten files in catalogue order.
std::span<const CatalogueFile> catalogue_files();

}  // namespace vilo::i18n
