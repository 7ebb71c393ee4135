#pragma once

#include <QObject>

#include <string>

/// A tree of the computer's folders. The program can point it at a folder without
/// raising selectionChanged(); a selection by the user raises it. Moving through the tree
/// (keys, typing) only makes a folder the current one: currentChanged(), no selection.
class FolderTree : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The selected folder's path in the tool's form; empty when nothing is selected.
    const std::string& selectedPath() const noexcept { return selectedPath_; }
    /// Opens the tree down to the folder and selects it, without the selection handling.
    void pointAt(std::string path);
    /// The user selected a folder. Not nameable: a name on its path holds a character that
    /// the tool's paths take for a separator, so that the path text names another folder.
    void userSelect(std::string path, bool nameable = true);
    /// False when the selected folder cannot be named by its path text.
    bool selectedPathNameable() const noexcept { return nameable_; }

    /// The folder the user is on in the tree: the one moved to last, or selected last.
    const std::string& currentPath() const noexcept { return currentPath_; }
    bool currentPathNameable() const noexcept { return currentNameable_; }
    /// The user moved to a folder without choosing it.
    void userBrowse(std::string path, bool nameable = true);

    bool visible() const noexcept { return visible_; }
    void setVisible(bool visible);
    int width() const noexcept { return width_; }
    void setWidth(int width);

    bool hasFocus() const noexcept { return focus_; }
    /// The view reports where the keyboard focus is.
    void setFocus(bool focus);
    /// Asks the view to give the tree the keyboard focus.
    void takeFocus();

signals:
    void selectionChanged();
    /// The user moved to another folder without selecting it.
    void currentChanged();
    void focusEntered();
    void focusLeft();
    void focusRequested();
    void stateChanged();

private:
    std::string selectedPath_;
    bool nameable_ = true;
    std::string currentPath_;
    bool currentNameable_ = true;
    bool visible_ = true;
    int width_ = 200;
    bool focus_ = false;
};
