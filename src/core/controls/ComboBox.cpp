#include "core/controls/ComboBox.h"

void ComboBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    emit stateChanged();
}

void ComboBox::setItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) {
        index = -1;
    }
    if (index == itemIndex_) {
        return;
    }
    itemIndex_ = index;
    emit stateChanged();
}

std::string ComboBox::text() const {
    return itemIndex_ >= 0 ? items_[static_cast<std::size_t>(itemIndex_)] : std::string();
}

void ComboBox::choose(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    setItemIndex(index);
    emit selected();
    emit changed();
}
