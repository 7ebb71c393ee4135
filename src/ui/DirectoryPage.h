#pragma once

#include "ui/BoundControls.h"

#include <QWidget>

#include <functional>

class FolderTreeView;
class FoundGamesList;
class TMainForm;

/// The page where the game directory is chosen in a folder tree; below the tree, the
/// chosen folder and whether it holds the game.
class DirectoryPage : public QWidget {
    Q_OBJECT

public:
    explicit DirectoryPage(TMainForm& form, QWidget* parent = nullptr);

    FolderTreeView* tree() const noexcept { return tree_; }
    /// Runs later whenever a model of the page changes.
    void connectChanges(const std::function<void()>& later);
    void refresh();

private:
    QWidget* selectedStrip();

    TMainForm& form_;
    BoundControls controls_;
    FolderTreeView* tree_ = nullptr;
    FoundGamesList* found_ = nullptr;
};
