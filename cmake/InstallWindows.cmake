# The players' folder on Windows: the programs, the DLLs and Qt plugins they load, Qt's
# prefix (qt.conf) and the tool's files, all in one folder, beside which the tool keeps its
# configuration, protocol and tables. Two components: "programs" (the zip and the
# installer) and "demo" (the demo game with a configuration for it; the zip only).

install(TARGETS quorrel quorrel-cli RUNTIME DESTINATION . COMPONENT programs)
# The platform plugin that makes windows on Windows, and the native style.
install(FILES "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>"
  DESTINATION plugins/platforms COMPONENT programs)
install(FILES "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>"
  DESTINATION plugins/styles COMPONENT programs)

# Texts for Windows have CRLF line ends.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
  ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES
  ${PROJECT_SOURCE_DIR}/packaging/windows/qt.conf
  ${PROJECT_SOURCE_DIR}/examples/quorrel.txt
  ${PROJECT_SOURCE_DIR}/examples/quorrel.loc
  ${PROJECT_BINARY_DIR}/packaging/README.txt
  DESTINATION . COMPONENT programs)

# Every DLL the installed programs and plugins load, directly or through one another, from
# the compiler's runtime folders and the Qt tree (see cmake/InstallWindowsDlls.cmake).
set(dll_dirs)
foreach(dll IN LISTS runtime_dlls QSCINTILLA_DLL)
  get_filename_component(dir "${dll}" DIRECTORY)
  list(APPEND dll_dirs "${dir}")
endforeach()
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(dir "${qt_core_dll}" DIRECTORY)
list(APPEND dll_dirs "${dir}")
list(REMOVE_DUPLICATES dll_dirs)
# Windows' own DLLs are the ones Wine provides.
file(GLOB wine_dll_dirs LIST_DIRECTORIES true
  /usr/lib/*/wine/x86_64-windows /usr/lib/wine/x86_64-windows)
if(NOT wine_dll_dirs)
  message(WARNING "Wine's DLLs were not found: the package cannot be made (scripts/setup.sh windows installs Wine)")
endif()
install(CODE "
  set(QUORREL_DLL_DIRS \"${dll_dirs}\")
  set(QUORREL_SYSTEM_DLL_DIRS \"${wine_dll_dirs}\")
  set(QUORREL_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(QUORREL_DLL_LINKS \"${PROJECT_BINARY_DIR}/packaging/dll-names\")"
  COMPONENT programs)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake COMPONENT programs)

# The demo game, whose engine.exe here is a Windows program (the repository's is a script),
# and a configuration that names it relative to the tool's folder, which is the current
# directory when the configuration is read: the folder works wherever it is unpacked.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo-game DESTINATION . COMPONENT demo
  PATTERN engine.exe EXCLUDE)
install(PROGRAMS "$<TARGET_FILE:quorrel_demo_engine>" DESTINATION demo-game RENAME engine.exe
  COMPONENT demo)
file(WRITE ${PROJECT_BINARY_DIR}/packaging/quorrel.ini "[Zorv]\r\nZorvDirectory=demo-game\r\n")
install(FILES ${PROJECT_BINARY_DIR}/packaging/quorrel.ini DESTINATION . COMPONENT demo)
