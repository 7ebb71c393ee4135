# CPack's NSIS installer is made for all users by an administrator. This makes a copy of
# its template for one user: it asks for no rights, installs into the user's folders, keeps
# its Start-menu entry and uninstall entry in the user's part of the registry (also when
# the user happens to be an administrator). The installer is a 64-bit program, as the tool
# is (and as a Wine without 32-bit support runs it). CPack finds the copy through
# CMAKE_MODULE_PATH.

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
# After the first line, which begins with the file's byte order mark.
string(FIND "${text}" "\n" at)
math(EXPR at "${at} + 1")
string(SUBSTRING "${text}" 0 ${at} first)
string(SUBSTRING "${text}" ${at} -1 rest)
file(WRITE ${PROJECT_BINARY_DIR}/packaging/nsis/NSIS.template.in "${first}Target amd64-unicode\n${rest}")
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_BINARY_DIR}/packaging/nsis)
