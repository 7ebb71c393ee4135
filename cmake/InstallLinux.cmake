# The Debian package's layout: the programs in bin, the desktop entry, the icons in the
# hicolor theme, the AppStream metadata, the manual pages (compressed, as Debian wants
# them), bash's completion of quorrel-cli, the example files and the package's documents.

include(GNUInstallDirs)
set(id org.quorrel.Quorrel)
set(out ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS quorrel quorrel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORREL_ICON_SVG} RENAME ${id}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUORREL_ICON_DIR}/quorrel-256.png RENAME ${id}.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${id}.metainfo.xml.in
  ${out}/${id}.metainfo.xml @ONLY)
install(FILES ${out}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/examples/quorrel.txt ${PROJECT_SOURCE_DIR}/examples/quorrel.loc
  DESTINATION ${CMAKE_INSTALL_DATADIR}/quorrel)

# gzip -n: no name or time in the archive, so that the package is the same for the same
# sources.
set(compressed)
foreach(page quorrel.1 quorrel-cli.1 changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${page}.in ${out}/${page} @ONLY)
  add_custom_command(OUTPUT ${out}/${page}.gz
    COMMAND gzip -9nf -k ${out}/${page}
    DEPENDS ${out}/${page} VERBATIM)
  list(APPEND compressed ${out}/${page}.gz)
endforeach()
add_custom_target(quorrel_package_files ALL DEPENDS ${compressed})
install(FILES ${out}/quorrel.1.gz ${out}/quorrel-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/quorrel-cli.bash-completion RENAME quorrel-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/copyright ${out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
