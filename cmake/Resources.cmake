# The project's version for the programs (QuorrelVersion.h, target quorrel_version), the
# icons, all made from the one picture packaging/icons/quorrel.svg (PNGs of 16 to 256
# pixels; on Windows a .ico of them all), and on Windows each program's resources (see
# quorrel_windows_resources).

configure_file(${PROJECT_SOURCE_DIR}/cmake/QuorrelVersion.h.in
  ${PROJECT_BINARY_DIR}/generated/QuorrelVersion.h @ONLY)
add_library(quorrel_version INTERFACE)
target_include_directories(quorrel_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

find_program(QUORREL_RSVG_CONVERT rsvg-convert REQUIRED)
set(QUORREL_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icons/quorrel.svg)
set(QUORREL_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(icon_pngs)
foreach(size 16 24 32 48 256)
  add_custom_command(OUTPUT ${QUORREL_ICON_DIR}/quorrel-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORREL_ICON_DIR}
    COMMAND ${QUORREL_RSVG_CONVERT} -w ${size} -h ${size}
      -o ${QUORREL_ICON_DIR}/quorrel-${size}.png ${QUORREL_ICON_SVG}
    DEPENDS ${QUORREL_ICON_SVG} VERBATIM)
  list(APPEND icon_pngs ${QUORREL_ICON_DIR}/quorrel-${size}.png)
endforeach()
if(WIN32)
  # The 256-pixel picture stays PNG inside the .ico, as Windows' own icons keep it.
  find_program(QUORREL_ICOTOOL icotool REQUIRED)
  add_custom_command(OUTPUT ${QUORREL_ICON_DIR}/quorrel.ico
    COMMAND ${QUORREL_ICOTOOL} -c -o ${QUORREL_ICON_DIR}/quorrel.ico
      ${QUORREL_ICON_DIR}/quorrel-16.png ${QUORREL_ICON_DIR}/quorrel-24.png
      ${QUORREL_ICON_DIR}/quorrel-32.png ${QUORREL_ICON_DIR}/quorrel-48.png
      --raw=${QUORREL_ICON_DIR}/quorrel-256.png
    DEPENDS ${icon_pngs} VERBATIM)
  add_custom_target(quorrel_icons ALL DEPENDS ${QUORREL_ICON_DIR}/quorrel.ico)
else()
  add_custom_target(quorrel_icons ALL DEPENDS ${QUORREL_ICON_DIR}/quorrel-256.png)
endif()

# Gives the Windows program TARGET (file FILE_NAME) a version resource with DESCRIPTION,
# the application manifest and, with ICON, the icon.
function(quorrel_windows_resources target file_name description)
  cmake_parse_arguments(PARSE_ARGV 3 arg "ICON" "" "")
  set(QUORREL_TARGET ${target})
  set(QUORREL_FILE_NAME ${file_name})
  set(QUORREL_FILE_DESCRIPTION ${description})
  string(MAKE_C_IDENTIFIER ${target} QUORREL_MANIFEST_NAME)
  set(patch "${PROJECT_VERSION_PATCH}")
  if(patch STREQUAL "")
    set(patch 0)
  endif()
  set(QUORREL_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${patch},0")
  set(QUORREL_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${patch}.0")
  set(dir ${PROJECT_BINARY_DIR}/resources/${target})
  set(QUORREL_MANIFEST ${dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quorrel.manifest
    ${QUORREL_MANIFEST} @ONLY)
  set(QUORREL_ICON_LINE "")
  set(depends ${QUORREL_MANIFEST})
  if(arg_ICON)
    set(QUORREL_ICON_LINE "1 ICON \"${QUORREL_ICON_DIR}/quorrel.ico\"")
    list(APPEND depends ${QUORREL_ICON_DIR}/quorrel.ico)
    add_dependencies(${target} quorrel_icons)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${dir}/${target}.rc
    @ONLY)
  set_source_files_properties(${dir}/${target}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
endfunction()
