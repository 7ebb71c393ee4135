# The packages players install, made by CPack from the install rules (the package presets
# of CMakePresets.json; scripts/package.sh makes them all into dist/). The one version is
# the project's.
#
#   Windows  quorrel-<version>-windows-x64.zip        one folder with the programs, their
#                                                      DLLs and the demo game, unpacked
#                                                      anywhere and started from there
#            quorrel-<version>-windows-x64-setup.exe  a per-user installer of the programs
#                                                      (no demo game), with a Start-menu
#                                                      entry and an uninstaller
#   Linux    quorrel_<version>_amd64.deb              the Debian package

if(WIN32)
  include(${PROJECT_SOURCE_DIR}/cmake/InstallWindows.cmake)
else()
  include(${PROJECT_SOURCE_DIR}/cmake/InstallLinux.cmake)
endif()

set(CPACK_PACKAGE_NAME quorrel)
set(CPACK_PACKAGE_VENDOR "The Quorrel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Checks a Zorv game build, starts the game and reports its script errors")
# In lines short enough for a package's description.
set(CPACK_PACKAGE_DESCRIPTION "Quorrel sits beside a Zorv game: it checks the game directory,
reads and writes the few build settings a player changes, starts the game and
waits for it, and then turns the game's error log into a report that says, for
every script file an error names, whether it is still the build's file. The
command line companion quorrel-cli makes hash tables and reports without a
window.")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackPreBuild.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackGenerators.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME quorrel-${PROJECT_VERSION}-windows-x64)
  # Stripped by cmake/CPackPreBuild.cmake, the DLLs with the programs.
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_QUORREL_STRIP "${CMAKE_STRIP}")
  set(CPACK_QUORREL_DEMO_TABLE ${PROJECT_SOURCE_DIR}/packaging/windows/demo-table.sh)
  set(CPACK_QUORREL_WINE_PREFIX ${PROJECT_BINARY_DIR}/package-wine)

  # The installer: for the user who runs it, without administrator rights, into the user's
  # programs folder, where the files the tool keeps beside itself stay writable.
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorrel)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quorrel)
  set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
  set(CPACK_NSIS_PACKAGE_NAME Quorrel)
  set(CPACK_NSIS_DISPLAY_NAME "Quorrel ${PROJECT_VERSION}")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_PACKAGE_EXECUTABLES quorrel Quorrel)
  set(CPACK_NSIS_INSTALLED_ICON_NAME quorrel.exe)
  set(CPACK_NSIS_MUI_ICON ${QUORREL_ICON_DIR}/quorrel.ico)
  set(CPACK_NSIS_MUI_UNIICON ${QUORREL_ICON_DIR}/quorrel.ico)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  # There is no license text to agree to.
  set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
  # The uninstaller removes what the installer put there; the player's own files beside
  # it (quorrel.ini, quorrel.log, the tables and reports) only when the player says so,
  # never in a silent uninstall.
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
'Also delete your own files in $INSTDIR (quorrel.ini, quorrel.log, hash tables, reports)?' \
/SD IDNO IDNO quorrel_keep_files
  RMDir /r \"$INSTDIR\"
  quorrel_keep_files:")
  include(${PROJECT_SOURCE_DIR}/cmake/NsisTemplate.cmake)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quorrel developers <developers@quorrel.org>")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The game is a Windows program, started through Wine.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wine)
endif()
include(CPack)
