# Read by CPack once for each generator (CPACK_PROJECT_CONFIG_FILE): the installer leaves
# the demo game out (the zip keeps it) and is named as an installer.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_COMPONENTS_ALL programs)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
