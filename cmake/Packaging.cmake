# The packages players install, made by CPack (`cpack --preset windows`; scripts/package.sh
# makes them all into dist/).
#
#   Windows   quorrel-windows-x64.zip: one folder with the programs, their DLLs and the demo
#             game, unpacked anywhere and started from there

if(WIN32)
  include(${PROJECT_SOURCE_DIR}/cmake/InstallWindows.cmake)
endif()

set(CPACK_PACKAGE_NAME quorrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Checks a Zorv game build, starts it and reports its script errors")
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackPreBuild.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quorrel-windows-x64)
  set(CPACK_QUORREL_STRIP "${CMAKE_STRIP}")
  set(CPACK_QUORREL_DEMO_TABLE ${PROJECT_SOURCE_DIR}/packaging/windows/demo-table.sh)
  set(CPACK_QUORREL_WINE_PREFIX ${PROJECT_BINARY_DIR}/package-wine)
endif()
include(CPack)
