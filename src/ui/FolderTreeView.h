#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class FolderTree;
class QFileSystemModel;

/// A tree of the computer's folders (no files), bound to a folder tree model: the user's
/// selection reaches the model, the model's pointAt opens the tree down to the folder.
/// The file system is read only once the tree is first shown, and each folder only when it
/// is opened; the tree does not follow later changes on disk. Elsewhere than on Windows it
/// opens at the user's home folder. The folders are listed afresh each time the tree is
/// shown again and on F5, so that folders made meanwhile appear.
class FolderTreeView : public QTreeView {
    Q_OBJECT

public:
    using Guard = std::function<void(const std::function<void()>&)>;
    /// What selects a folder: a click, Enter or a double click only (moving with the keys or
    /// by typing makes a folder current), or also every move.
    enum class Choice { OnActivation, OnMove };

    FolderTreeView(FolderTree& tree, Guard guard, Choice choice = Choice::OnActivation,
                   QWidget* parent = nullptr);

    FolderTree& tree() const noexcept { return tree_; }
    /// Brings the view in line with the model: the selected folder, visibility and width.
    void refresh();
    /// The native path of the folder the view has selected; empty when none.
    QString currentPath() const;
    /// Lists the folders again, keeping the current folder and the opened ones.
    void reload();

signals:
    /// The keyboard focus entered or left the tree.
    void focusMoved();

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ensureModel();
    void currentFolderChanged(const QModelIndex& current);
    void folderChosen(const QModelIndex& index);
    void report(const QModelIndex& index, bool chosen);
    void pointAtModel();
    void openAtHome();
    void keepInView();
    void takeFocus();

    FolderTree& tree_;
    Guard guard_;
    Choice choice_;
    QFileSystemModel* folders_ = nullptr;
    bool pointing_ = false;
    bool wantsFocus_ = false;
    /// Shown before: showing it again lists the folders afresh.
    bool shownBefore_ = false;
    /// The folder kept in view while its parents are still being listed, until the user
    /// moves in the tree.
    QPersistentModelIndex inView_;
};
