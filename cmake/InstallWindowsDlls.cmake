# Installs beside the programs every DLL that the installed programs and Qt plugins load,
# directly or through one another, that is not one of Windows' own; fails when one is
# neither found in QUORREL_DLL_DIRS nor among Windows' DLLs (QUORREL_SYSTEM_DLL_DIRS).
# Run by `cmake --install` (see cmake/InstallWindows.cmake).
#
# CMake looks a DLL up by its name in lower case, while the files on this (Linux) host keep
# their case (Qt6Core.dll): a folder of lower-case links to the DLLs of QUORREL_DLL_DIRS is
# searched instead, and each DLL found installed under its own name.

set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(REMOVE_RECURSE "${QUORREL_DLL_LINKS}")
file(MAKE_DIRECTORY "${QUORREL_DLL_LINKS}")
foreach(dir IN LISTS QUORREL_DLL_DIRS)
  file(GLOB dlls "${dir}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" name)
    if(NOT EXISTS "${QUORREL_DLL_LINKS}/${name}")
      file(CREATE_LINK "${dll}" "${QUORREL_DLL_LINKS}/${name}" SYMBOLIC)
    endif()
  endforeach()
endforeach()

file(GLOB executables "${prefix}/*.exe")
file(GLOB_RECURSE plugins "${prefix}/plugins/*.dll")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${QUORREL_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${executables}
  LIBRARIES ${plugins}
  DIRECTORIES "${QUORREL_DLL_LINKS}" ${QUORREL_SYSTEM_DLL_DIRS}
  # The API sets are names Windows resolves by itself, never files.
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  POST_EXCLUDE_REGEXES "/wine/x86_64-windows/"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved
  CONFLICTING_DEPENDENCIES_PREFIX conflicting)
if(unresolved)
  string(REPLACE ";" ", " unresolved "${unresolved}")
  message(FATAL_ERROR "Not in the package and not part of Windows: ${unresolved}")
endif()
if(conflicting_FILENAMES)
  message(FATAL_ERROR "DLLs found in more than one folder: ${conflicting_FILENAMES}")
endif()
foreach(dll IN LISTS resolved)
  file(REAL_PATH "${dll}" file)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES "${file}")
endforeach()
