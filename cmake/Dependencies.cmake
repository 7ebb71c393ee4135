# ISA-L: hardware-accelerated CRC-32 of whole files.
find_path(ISAL_INCLUDE_DIR isa-l/crc.h REQUIRED)
find_library(ISAL_LIBRARY NAMES isal isa-l REQUIRED)
add_library(isal::isal UNKNOWN IMPORTED)
set_target_properties(isal::isal PROPERTIES
  IMPORTED_LOCATION "${ISAL_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${ISAL_INCLUDE_DIR}")

# libarchive: the build's archives (.zip, .7z, .tar and its compressed forms), read in place.
if(WIN32)
  # The static library of scripts/windows-deps.sh, with the zlib and liblzma it reads with.
  find_path(LIBARCHIVE_INCLUDE_DIR archive.h REQUIRED)
  find_library(LIBARCHIVE_LIBRARY NAMES archive REQUIRED)
  find_library(LIBARCHIVE_ZLIB NAMES z REQUIRED)
  find_library(LIBARCHIVE_LZMA NAMES lzma REQUIRED)
  add_library(LibArchive::LibArchive STATIC IMPORTED)
  set_target_properties(LibArchive::LibArchive PROPERTIES
    IMPORTED_LOCATION "${LIBARCHIVE_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LIBARCHIVE_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS "LIBARCHIVE_STATIC"
    INTERFACE_LINK_LIBRARIES "${LIBARCHIVE_LZMA};${LIBARCHIVE_ZLIB};advapi32")
else()
  find_package(LibArchive REQUIRED)
endif()
if(NOT TARGET LibArchive::LibArchive)
  add_library(LibArchive::LibArchive UNKNOWN IMPORTED)
  set_target_properties(LibArchive::LibArchive PROPERTIES
    IMPORTED_LOCATION "${LibArchive_LIBRARIES}"
    INTERFACE_INCLUDE_DIRECTORIES "${LibArchive_INCLUDE_DIRS}")
endif()

# QScintilla: the text panes, which hold logs of a million lines and keep every byte.
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
  HINTS ${Qt6Core_INCLUDE_DIRS} ${QT6_INSTALL_PREFIX}/include
  PATH_SUFFIXES qt6 x86_64-linux-gnu/qt6 REQUIRED)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
add_library(qscintilla::qscintilla UNKNOWN IMPORTED)
set_target_properties(qscintilla::qscintilla PROPERTIES
  IMPORTED_LOCATION "${QSCINTILLA_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
  INTERFACE_COMPILE_DEFINITIONS "QSCINTILLA_DLL")

if(QUORREL_TESTS)
  find_package(GTest REQUIRED)
endif()
# Not built for the Windows target, whose benchmarks time themselves.
if(QUORREL_BENCH AND NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark REQUIRED)
endif()

# Header-only libraries of the command line, from Debian's packages for both builds: the
# parser (CLI11) and the JSON output (nlohmann-json). The cross build may not search the
# host's /usr/include, whose C library would shadow the target's, so each library's own
# folder is copied into the build and only that is put on the include path.
function(quorrel_header_only target header)
  string(REGEX REPLACE "/.*" "" folder "${header}")
  find_path(_quorrel_${folder}_dir ${header} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(copy ${PROJECT_BINARY_DIR}/header-only/${folder})
  file(COPY ${_quorrel_${folder}_dir}/${folder} DESTINATION ${copy})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${copy})
endfunction()
quorrel_header_only(CLI11::CLI11 CLI/CLI.hpp)
quorrel_header_only(nlohmann_json::nlohmann_json nlohmann/json.hpp)
