/*
 * Keeps the items and one chosen index, which validIndex() holds to -1 or an existing item, so
 * text() needs no further range check.
 */
#include "core/controls/ComboBox.h"

int ComboBox::validIndex(int index) const noexcept {
    return index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

void ComboBox::setItems(std::vector<std::string> items, int shownIndex) {
    items_ = std::move(items);
    itemIndex_ = validIndex(shownIndex);
    emit stateChanged();
}

void ComboBox::setItemIndex(int index) {
    // With three items, 3 becomes -1 and clears the choice.
    index = validIndex(index);
    if (index == itemIndex_) {
        return;
    }
    itemIndex_ = index;
    emit stateChanged();
    emit changed();
}

std::string ComboBox::text() const {
    return itemIndex_ >= 0 ? items_[static_cast<std::size_t>(itemIndex_)] : std::string();
}

void ComboBox::choose(int index) {
    if (validIndex(index) < 0) {
        return;
    }
    // Choosing the shown item again skips only stateChanged().
    if (index != itemIndex_) {
        itemIndex_ = index;
        emit stateChanged();
    }
    emit selected();
    emit changed();
}
