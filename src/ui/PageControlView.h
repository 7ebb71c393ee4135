#pragma once

#include <QTabWidget>

#include <functional>
#include <vector>

class DirectoryPage;
class QAction;
class FolderTree;
class FolderTreeView;
class HashesPage;
class Pane;
class PaneView;
class SettingsPage;
class TMainForm;

/// The window's pages: Protocol, Settings, the game directory, Report, Help and the System
/// pages with their own tabs at the bottom. The tabs shown and the active page follow the
/// form; the user's page switches reach it.
class PageControlView : public QTabWidget {
    Q_OBJECT

public:
    explicit PageControlView(TMainForm& form, QWidget* parent = nullptr);

    QTabWidget* systemPages() const noexcept { return systemPages_; }
    HashesPage* hashesPage() const noexcept { return hashesPage_; }
    PaneView* paneView(const Pane& pane) const;
    /// Puts buttons for the actions above the report: what a player does with a report.
    void addReportActions(const std::vector<QAction*>& actions);
    FolderTreeView* folderTreeView(const FolderTree& tree) const;

    /// Runs later whenever a model of the pages changes.
    void connectChanges(const std::function<void()>& later);
    void refresh();

signals:
    /// The user switched pages.
    void userSwitched();

private:
    PaneView* paneOn(Pane& pane, int fontPixels, bool wrap = false, bool horizontal = true,
                     bool readOnly = false);
    /// A read-only view of the pane.
    PaneView* paneOn(const Pane& pane, int fontPixels);

    TMainForm& form_;
    QTabWidget* systemPages_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    DirectoryPage* directoryPage_ = nullptr;
    HashesPage* hashesPage_ = nullptr;
    std::vector<PaneView*> panes_;
    bool syncing_ = false;
};
