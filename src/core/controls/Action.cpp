/*
 * Keeps an action's design and state, and turns the user's choice into triggered() unless the
 * action is disabled.
 */
#include "core/controls/Action.h"

Action::Action() : Action(Design{}) {}

// Reads design_ because the parameter is already moved from; design_ must stay declared before
// enabled_.
Action::Action(Design design, QObject* parent)
    : QObject(parent), design_(std::move(design)), enabled_(design_.enabled) {}

void Action::setDesign(Design design) {
    design_ = std::move(design);
    enabled_ = design_.enabled;
    checked_ = false;
}

void Action::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    emit stateChanged();
}

void Action::setChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    emit stateChanged();
}

void Action::execute() {
    if (!enabled_) {
        return;
    }
    // Flipped before triggered(), so the operation already sees the new mark.
    if (design_.checkable) {
        setChecked(!checked_);
    }
    emit triggered();
}
