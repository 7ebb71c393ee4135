/*
 * Keeps a text and an enabled flag; setting the value already held raises no signal.
 */
#include "core/controls/EditBox.h"

void EditBox::setText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    emit changed();
}

void EditBox::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    emit stateChanged();
}
