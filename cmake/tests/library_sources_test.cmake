# Checks that a library takes every .cpp file of its folder except those of its own tests/,
# bench/ and fuzz/ and of the subfolders it leaves to their own library, also when the
# checkout lies under folders with those names.
#
#   cmake -DWORK_DIR=<scratch dir> -P cmake/tests/library_sources_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../vilo.cmake)

if(NOT WORK_DIR)
  message(FATAL_ERROR "WORK_DIR is not set")
endif()
set(lib ${WORK_DIR}/tests/bench/fuzz/checkout/lib)
file(REMOVE_RECURSE ${WORK_DIR}/tests)
foreach(f a.cpp sub/b.cpp sub/tests_util.cpp fuzzy/c.cpp
          tests/t.cpp bench/x.cpp fuzz/y.cpp sub/tests/z.cpp
          own/d.cpp own/deeper/e.cpp sub/own/f.cpp owner/g.cpp)
  file(WRITE ${lib}/${f} "")
endforeach()

# own/ builds its own library; sub/own/ and owner/ are other folders.
vilo_library_sources(found ${lib} own)
list(SORT found)
set(expected ${lib}/a.cpp ${lib}/fuzzy/c.cpp ${lib}/owner/g.cpp ${lib}/sub/b.cpp
             ${lib}/sub/own/f.cpp ${lib}/sub/tests_util.cpp)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "library sources\n  found:    ${found}\n  expected: ${expected}")
endif()
file(REMOVE_RECURSE ${WORK_DIR}/tests)
message(STATUS "library sources: ok")
