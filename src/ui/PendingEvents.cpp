/*
 * Processes pending Qt events inside the call, so handlers can re-enter callers.
 */
#include "ui/PendingEvents.h"

#include <QCoreApplication>

void handlePendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
