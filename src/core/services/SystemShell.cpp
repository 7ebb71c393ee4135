/*
 * Passes a request to open a file on to the platform, adding the owner window.
 */
#include "core/services/SystemShell.h"

#include "platform/Shell.h"

bool SystemShell::open(const Request& request) {
    platform::ShellOpen open;
    open.file = request.file;
    open.directory = request.directory;
    open.ownerWindow = ownerWindow_;
    open.launcher = request.launcher;
    return platform::openWithDefaultAction(open);
}
