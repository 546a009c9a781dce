# Writes the catalogue files as one C++ source: each file's text as a raw string literal, in
# the order given. Run at build time by the custom command of vilo-i18n's CMakeLists.txt.
#   cmake -DOUT=<source> -DNAMES=<name;...> -DDIR=<catalogue folder> -P embed_catalogue.cmake
set(delimiter "vilo_ftl")
set(body "")
foreach(name ${NAMES})
  file(READ ${DIR}/${name}.ftl text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name}.ftl contains the raw string's closing sequence")
  endif()
  string(APPEND body "    CatalogueFile{\"${name}.ftl\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
list(LENGTH NAMES count)
file(WRITE ${OUT}.tmp
"// Generated from vilo-i18n/catalogue/*.ftl by embed_catalogue.cmake; do not edit.
#include \"vilo-i18n/catalogue.h\"

#include <array>

namespace vilo::i18n {
namespace {
constexpr std::array<CatalogueFile, ${count}> files{
${body}};
}  // namespace

std::span<const CatalogueFile> catalogue_files() { return files; }

}  // namespace vilo::i18n
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
