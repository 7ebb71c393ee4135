# Run by CPack on the staged files of each package, before it packs them (see
# cmake/Packaging.cmake).
#
# Windows: without their symbols the DLLs and programs are a fraction of their size
# (libstdc++ alone carries 20 MB of them); the build folder keeps them for debugging. Where
# the demo game is staged (the zip), packaging/windows/demo-table.sh makes its hash table
# under Wine.

if(CPACK_QUORREL_STRIP)
  file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
  if(binaries)
    execute_process(COMMAND "${CPACK_QUORREL_STRIP}" --strip-unneeded ${binaries}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()

if(CPACK_QUORREL_DEMO_TABLE)
  file(GLOB_RECURSE demo LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/demo-game")
  list(FILTER demo INCLUDE REGEX "/demo-game$")
  if(demo)
    get_filename_component(folder "${demo}" DIRECTORY)
    execute_process(COMMAND bash "${CPACK_QUORREL_DEMO_TABLE}" "${folder}"
      "${CPACK_QUORREL_WINE_PREFIX}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
