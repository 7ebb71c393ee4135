# The Windows programs and tests are built into one folder, bin/, laid out as a player's
# folder is: beside the executables the compiler's runtime DLLs, the Qt and QScintilla DLLs,
# the platform and style plugins under plugins/, and a qt.conf that makes the folder Qt's
# prefix. Every program then starts from there without an installed Qt, under Wine as on
# Windows. The players' package is made by the install rules (cmake/InstallWindows.cmake).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(QUORREL_WINDOWS_BIN ${CMAKE_BINARY_DIR}/bin)

# The compiler's C++, unwinder and thread runtimes, which Qt's DLLs link too.
set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler does not know where ${dll} is")
  endif()
  file(REAL_PATH "${path}" path)
  list(APPEND runtime_dlls "${path}")
endforeach()

get_filename_component(qscintilla_dir "${QSCINTILLA_LIBRARY}" DIRECTORY)
find_file(QSCINTILLA_DLL qscintilla2_qt6.dll
  HINTS "${qscintilla_dir}/../bin" "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)

set(qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets)
if(QUORREL_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  list(APPEND qt_libraries Qt6::Test)
endif()
set(dll_files ${runtime_dlls} ${QSCINTILLA_DLL})
foreach(target IN LISTS qt_libraries)
  list(APPEND dll_files "$<TARGET_FILE:${target}>")
endforeach()

# The window on Windows, its native style, and the offscreen platform the window tests
# run on without a display.
set(platform_plugins "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>")
set(style_plugins "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")
if(QUORREL_TESTS)
  list(APPEND platform_plugins "$<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>")
endif()

set(commands
  COMMAND ${CMAKE_COMMAND} -E make_directory
    ${QUORREL_WINDOWS_BIN}/plugins/platforms ${QUORREL_WINDOWS_BIN}/plugins/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll_files} ${QUORREL_WINDOWS_BIN}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${platform_plugins}
    ${QUORREL_WINDOWS_BIN}/plugins/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${style_plugins}
    ${QUORREL_WINDOWS_BIN}/plugins/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/packaging/windows/qt.conf
    ${QUORREL_WINDOWS_BIN})
if(QUORREL_TESTS)
  # The offscreen platform draws text with FreeType from the fonts in the prefix's
  # lib/fonts; a Windows system has fonts of its own for the windows platform.
  find_file(QUORREL_TEST_FONT DejaVuSans.ttf
    PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  list(APPEND commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORREL_WINDOWS_BIN}/lib/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUORREL_TEST_FONT}
      ${QUORREL_WINDOWS_BIN}/lib/fonts)
endif()
add_custom_target(quorrel_windows_runtime ALL ${commands} VERBATIM
  COMMENT "Putting the runtime DLLs, Qt's DLLs and plugins beside the programs")
