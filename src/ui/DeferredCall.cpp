/*
 * Keeps at most one call queued, with pending_ marking that it waits.
 */
#include "ui/DeferredCall.h"

DeferredCall::DeferredCall(std::function<void()> call, QObject* parent)
    : QObject(parent), call_(std::move(call)) {}

void DeferredCall::schedule() {
    if (pending_) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that call_ itself can schedule another run.
            pending_ = false;
            call_();
        },
        Qt::QueuedConnection);
}
