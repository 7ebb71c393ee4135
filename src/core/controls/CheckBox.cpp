/*
 * Keeps a box's two states; a flip is stored first, then raises stateChanged() and after it
 * clicked().
 */
#include "core/controls/CheckBox.h"

void CheckBox::setChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    emit stateChanged();
    emit clicked();
}

void CheckBox::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    emit stateChanged();
}
