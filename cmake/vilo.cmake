# Helpers shared by every library folder.
#
#   vilo_library(<name> [DEPS ...] [SOURCES_DIR <dir>])
#     builds a static library from every .cpp under the folder except tests/,
#     bench/ and fuzz/; the include root is the repository root.
#   vilo_tests(<name> [DEPS ...])
#     builds tests/*.cpp into <name>-tests and registers each test with CTest.
#   vilo_bench(<name> [DEPS ...])
#     builds bench/*.cpp into <name>-bench (only with VILO_BENCH).

set(VILO_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

function(vilo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/(tests|bench|fuzz)/")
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
