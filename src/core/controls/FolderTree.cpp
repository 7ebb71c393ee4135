#include "core/controls/FolderTree.h"

void FolderTree::pointAt(std::string path) {
    if (path == selectedPath_) {
        return;
    }
    selectedPath_ = std::move(path);
    nameable_ = true;
    emit stateChanged();
}

void FolderTree::userSelect(std::string path, bool nameable) {
    if (path == selectedPath_ && nameable == nameable_) {
        return;
    }
    selectedPath_ = std::move(path);
    nameable_ = nameable;
    emit stateChanged();
    emit selectionChanged();
}

void FolderTree::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    emit stateChanged();
}

void FolderTree::setWidth(int width) {
    if (width == width_) {
        return;
    }
    width_ = width;
    emit stateChanged();
}

void FolderTree::setFocus(bool focus) {
    if (focus == focus_) {
        return;
    }
    focus_ = focus;
    emit focus ? focusEntered() : focusLeft();
}

void FolderTree::takeFocus() {
    emit focusRequested();
}
