# The window's translations: each src/ui/translations/quorrel_<language>.ts made a .qm by
# Qt Linguist's lrelease (qt6-l10n-tools), and Qt's own German texts (qt6-translations-l10n),
# all built into the program as resources under :/i18n/, so that every package and copy of
# the program carries them. The host's tools serve the Windows build as well, where the
# cross-built Qt has no Linguist of its own.
find_program(QUORREL_LRELEASE NAMES lrelease
  HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(QUORREL_QTBASE_DE qtbase_de.qm
  PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)

function(quorrel_add_translations target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  set(qm_files)
  foreach(language de en)
    set(ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/quorrel_${language}.ts)
    set(qm ${folder}/quorrel_${language}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${QUORREL_LRELEASE} -silent -nounfinished ${ts} -qm ${qm}
      DEPENDS ${ts} VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  add_custom_command(OUTPUT ${folder}/qtbase_de.qm
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUORREL_QTBASE_DE} ${folder}/qtbase_de.qm
    DEPENDS ${QUORREL_QTBASE_DE} VERBATIM)
  list(APPEND qm_files ${folder}/qtbase_de.qm)
  qt_add_resources(${target} quorrel_translations PREFIX /i18n BASE ${folder} FILES ${qm_files})
endfunction()
