/*
 * Keeps named pages in a fixed order, the active index and each tab's visibility. A switch by the
 * program raises only stateChanged(); one by the user raises userSwitched() after it.
 */
#include "core/controls/PageSet.h"

PageSet::PageSet(std::vector<Page> pages, QObject* parent)
    : QObject(parent), pages_(std::move(pages)) {}

int PageSet::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PageSet::setActiveIndex(int index) {
    // The -1 that indexOf() gives for an unknown name ends here, and the active page stays.
    if (index < 0 || index >= static_cast<int>(pages_.size()) || index == active_) {
        return;
    }
    active_ = index;
    emit stateChanged();
}

bool PageSet::tabVisible(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) &&
           pages_[static_cast<std::size_t>(index)].tabVisible;
}

void PageSet::setTabVisible(int index, bool visible) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) {
        return;
    }
    auto& page = pages_[static_cast<std::size_t>(index)];
    if (page.tabVisible == visible) {
        return;
    }
    page.tabVisible = visible;
    emit stateChanged();
}

void PageSet::userSwitch(int index) {
    // The user cannot reach a hidden tab, though setActiveIndex() accepts one; tabVisible() also
    // refuses an index out of range.
    if (index == active_ || !tabVisible(index)) {
        return;
    }
    setActiveIndex(index);
    emit userSwitched();
}
