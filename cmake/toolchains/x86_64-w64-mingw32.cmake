# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread model, so that
# std::thread and std::mutex work) and runs the results under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORREL_MINGW_TRIPLE}-windres)

# Libraries built for this target (GoogleTest, ISA-L) live in a prefix of their own, which
# the preset names in QUORREL_WINDOWS_DEPS, and Qt with QScintilla in QUORREL_WINDOWS_QT
# (scripts/windows-qt.sh); the host's libraries are never found.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORREL_MINGW_TRIPLE})
if(QUORREL_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${QUORREL_WINDOWS_DEPS})
endif()
if(QUORREL_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${QUORREL_WINDOWS_QT})
  # moc, rcc and uic are the host's, from Debian's Qt of the same version.
  set(QT_HOST_PATH /usr)
  if(NOT QT_HOST_PATH_CMAKE_DIR)
    file(GLOB _quorrel_host_qt LIST_DIRECTORIES true /usr/lib/*/cmake/Qt6HostInfo)
    if(_quorrel_host_qt)
      list(GET _quorrel_host_qt 0 _quorrel_host_qt)
      get_filename_component(QT_HOST_PATH_CMAKE_DIR ${_quorrel_host_qt} DIRECTORY)
    endif()
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the .exe files through Wine (Debian's wine64 puts its loader outside PATH).
find_program(QUORREL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QUORREL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORREL_WINE})
endif()
