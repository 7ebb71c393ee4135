#pragma once

#include <QSplitter>

#include <functional>

class FolderTreeView;
class PaneView;
class TMainForm;

/// The page of the hash table: the folder tree of the build's files beside the table, the
/// tree's width kept as the form says.
class HashesPage : public QSplitter {
    Q_OBJECT

public:
    HashesPage(TMainForm& form, PaneView* table, QWidget* parent = nullptr);

    FolderTreeView* tree() const noexcept { return tree_; }
    /// Runs later whenever a model of the page changes.
    void connectChanges(const std::function<void()>& later);
    void refresh();

signals:
    /// The user double-clicked a line of the table.
    void tableDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void widthChanged();

    TMainForm& form_;
    FolderTreeView* tree_;
    int appliedTreeWidth_ = -1;
};
