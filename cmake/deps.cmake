# Third-party libraries, all from the system's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
# Unicode character properties (letters and numbers of names).
find_package(ICU REQUIRED COMPONENTS uc)
# IANA time zones from the system's tzdata.
find_package(date CONFIG REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
# IANA time zones from the system's tzdata.
find_package(date REQUIRED)

# BLAKE3: an installed libblake3 where the system has one; otherwise the
# official C implementation, compiled from the sources that the distribution's
# blake3 crate package installs (never copied into this repository).
pkg_check_modules(BLAKE3 QUIET IMPORTED_TARGET libblake3)
if(BLAKE3_FOUND)
  add_library(vilo_blake3 INTERFACE)
  target_link_libraries(vilo_blake3 INTERFACE PkgConfig::BLAKE3)
else()
  file(GLOB blake3_dirs /usr/share/cargo/registry/blake3-*/c)
  set(blake3_missing "BLAKE3 C sources not found: install librust-blake3-dev (scripts/install-deps)")
  if(NOT blake3_dirs)
    message(FATAL_ERROR "${blake3_missing}")
  endif()
  list(SORT blake3_dirs COMPARE NATURAL ORDER DESCENDING)
  list(GET blake3_dirs 0 BLAKE3_C_DIR)
  if(NOT EXISTS ${BLAKE3_C_DIR}/blake3.c)
    message(FATAL_ERROR "${blake3_missing}")
  endif()
  message(STATUS "BLAKE3 from ${BLAKE3_C_DIR}")
  set(b3 ${BLAKE3_C_DIR})
  set(b3_srcs ${b3}/blake3.c ${b3}/blake3_dispatch.c ${b3}/blake3_portable.c)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    list(APPEND b3_srcs
      ${b3}/blake3_sse2_x86-64_unix.S ${b3}/blake3_sse41_x86-64_unix.S
      ${b3}/blake3_avx2_x86-64_unix.S ${b3}/blake3_avx512_x86-64_unix.S)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
    list(APPEND b3_srcs ${b3}/blake3_neon.c)
  else()
    set(b3_defs BLAKE3_NO_SSE2 BLAKE3_NO_SSE41 BLAKE3_NO_AVX2 BLAKE3_NO_AVX512)
  endif()
  add_library(vilo_blake3 STATIC ${b3_srcs})
  target_compile_definitions(vilo_blake3 PRIVATE ${b3_defs})
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
    target_compile_definitions(vilo_blake3 PRIVATE BLAKE3_USE_NEON=1)
  endif()
  # The sanitizer and fuzzer flags are meant for our code, not this one.
  target_compile_options(vilo_blake3 PRIVATE -O3 -w -fno-sanitize=all)
  target_include_directories(vilo_blake3 SYSTEM PUBLIC ${b3})
  set_target_properties(vilo_blake3 PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()

# The service layer: QtCore's event loop with QCoro tasks, and the desktop's Secret Service.
if(NOT VILO_FUZZ)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  find_package(QCoro6 REQUIRED COMPONENTS Core)
  pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
endif()
