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
/// opens at the user's home folder.
class FolderTreeView : public QTreeView {
    Q_OBJECT

public:
    using Guard = std::function<void(const std::function<void()>&)>;

    FolderTreeView(FolderTree& tree, Guard guard, QWidget* parent = nullptr);

    FolderTree& tree() const noexcept { return tree_; }
    /// Brings the view in line with the model: the selected folder, visibility and width.
    void refresh();
    /// The native path of the folder the view has selected; empty when none.
    QString currentPath() const;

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
    void pointAtModel();
    void openAtHome();
    void keepInView();
    void takeFocus();

    FolderTree& tree_;
    Guard guard_;
    QFileSystemModel* folders_ = nullptr;
    bool pointing_ = false;
    bool wantsFocus_ = false;
    /// The folder kept in view while its parents are still being listed, until the user
    /// moves in the tree.
    QPersistentModelIndex inView_;
};
