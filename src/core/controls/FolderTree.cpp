#include "core/controls/FolderTree.h"

#include "platform/Paths.h"

void FolderTree::pointAt(std::string path) {
    if (platform::samePathText(path, selectedPath_)) {
        // The same folder: the tree has nothing to show anew; the path keeps the program's
        // spelling.
        selectedPath_ = std::move(path);
        return;
    }
    selectedPath_ = std::move(path);
    nameable_ = true;
    currentPath_ = selectedPath_;
    currentNameable_ = true;
    emit stateChanged();
}

void FolderTree::userBrowse(std::string path, bool nameable) {
    if (path == currentPath_ && nameable == currentNameable_) {
        return;
    }
    currentPath_ = std::move(path);
    currentNameable_ = nameable;
    emit currentChanged();
}

void FolderTree::userSelect(std::string path, bool nameable) {
    // The folder selected already, however its path is written (the form points the tree at
    // the game directory with a separator at its end): the selection has not changed.
    // The selection's handling shows the folder it took; the move to it is no news of its own.
    currentPath_ = path;
    currentNameable_ = nameable;
    if (platform::samePathText(path, selectedPath_) && nameable == nameable_) {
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
