# CPack's NSIS installer is made for all users by an administrator. This makes a copy of
# its template for one user: it asks for no rights, installs into the user's folders, keeps
# its Start-menu entry and uninstall entry in the user's part of the registry (also when
# the user happens to be an administrator). CPack finds the copy through CMAKE_MODULE_PATH.

set(template ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
file(READ ${template} text)
set(replacements
  "RequestExecutionLevel admin" "RequestExecutionLevel user"
  "SetShellVarContext all" "SetShellVarContext current"
  "HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" "SHCTX \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")
while(replacements)
  list(POP_FRONT replacements from to)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "CPack's NSIS template (${template}) has no '${from}' any more: see cmake/NsisTemplate.cmake")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
endwhile()
file(WRITE ${PROJECT_BINARY_DIR}/packaging/nsis/NSIS.template.in "${text}")
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_BINARY_DIR}/packaging/nsis)
