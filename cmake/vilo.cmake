# Helpers shared by every library folder.
#
#   vilo_library(<name> [EXCLUDE_DIRS ...] [DEPS ...])
#     builds a static library from every .cpp under the folder except tests/,
#     bench/ and fuzz/, and except the listed subfolders (those that build their
#     own library); the include root is the repository root.
#   vilo_tests(<name> [DEPS ...])
#     builds tests/*.cpp into <name>-tests and registers each test with CTest.
#   vilo_bench(<name> [DEPS ...])
#     builds bench/*.cpp into <name>-bench (only with VILO_BENCH).
#   vilo_core_area(<area> [BASE <target> ...] [USES <area> ...] [DEPS ...])
#     builds one area folder of the domain core into vilo-core-<area>. USES lists the other
#     areas whose headers the area includes; scripts/check-layers holds the includes to it
#     and refuses a cycle among the areas. BASE replaces the libraries below the core that
#     every area links by default (the records link the value types only).

set(VILO_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# The .cpp files under <dir> but not under its own tests/, bench/ or fuzz/, nor under the
# subfolders of <dir> named after it (paths relative to <dir>). The paths are matched relative
# to <dir>, so a checkout lying under a folder of one of those names keeps its sources.
function(vilo_library_sources out dir)
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE srcs RELATIVE ${dir} ${dir}/*.cpp)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  endif()
  list(FILTER srcs EXCLUDE REGEX "(^|/)(tests|bench|fuzz)/")
  foreach(sub ${ARGN})
    set(kept)
    foreach(src ${srcs})
      string(FIND "${src}" "${sub}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept ${src})
      endif()
    endforeach()
    set(srcs ${kept})
  endforeach()
  list(TRANSFORM srcs PREPEND ${dir}/)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(vilo_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE_DIRS;DEPS" ${ARGN})
  vilo_library_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_EXCLUDE_DIRS})
  if(NOT srcs)
    # Headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VILO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(vilo_tests name)
  if(NOT VILO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # The check of the helpers above, registered once with the first library's tests.
  get_property(helpers_tested GLOBAL PROPERTY VILO_CMAKE_HELPERS_TESTED)
  if(NOT helpers_tested)
    set_property(GLOBAL PROPERTY VILO_CMAKE_HELPERS_TESTED TRUE)
    add_test(NAME cmake.library_sources
      COMMAND ${CMAKE_COMMAND} -DWORK_DIR=${PROJECT_BINARY_DIR}/cmake-tests
              -P ${PROJECT_SOURCE_DIR}/cmake/tests/library_sources_test.cmake)
  endif()
  add_executable(${name}-tests ${srcs})
  target_compile_options(${name}-tests PRIVATE ${VILO_WARNINGS})
  target_link_libraries(${name}-tests PRIVATE ${name} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}-tests DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

function(vilo_bench name)
  if(NOT VILO_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}-bench ${srcs})
  target_compile_options(${name}-bench PRIVATE ${VILO_WARNINGS})
  target_link_libraries(${name}-bench PRIVATE ${name} ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

function(vilo_core_area area)
  cmake_parse_arguments(ARG "" "" "BASE;USES;DEPS" ${ARGN})
  if(ARG_BASE)
    set(deps ${ARG_BASE})
  else()
    set(deps vilo-types vilo-crypto vilo-store vilo-oplog nlohmann_json::nlohmann_json fmt::fmt
             spdlog::spdlog)
  endif()
  foreach(used ${ARG_USES})
    if(used STREQUAL "records")
      list(APPEND deps "${VILO_CORE_RECORDS}")
    else()
      list(APPEND deps vilo-core-${used})
    endif()
  endforeach()
  vilo_library(vilo-core-${area} DEPS ${deps} ${ARG_DEPS})
endfunction()

# The records register themselves from objects nothing else references: every program that
# holds any of them links them whole, or the linker would drop their entries in the record
# registry. One form for every link of them, since CMake refuses a library linked both whole
# and plainly in one program.
set(VILO_CORE_RECORDS "$<LINK_LIBRARY:WHOLE_ARCHIVE,vilo-core-records>")
