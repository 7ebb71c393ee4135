#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QSize>

#include <functional>
#include <map>
#include <vector>

class AboutBox;
class Action;
class DeferredCall;
class FolderTree;
class FolderTreeView;
class Pane;
class PageControlView;
class PaneView;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TMainForm;
class ToolBar;

/// The tool's window, bound to the form model: every widget shows its model, and every
/// user input reaches the model at once. Model changes reach the small widgets in one
/// batch per event-loop turn; each pane catches up on its own (see PaneView).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(TMainForm& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The bound widgets, for whoever needs to look at them (tests, benchmarks).
    QAction* actionFor(const Action& action) const;
    /// The menus of the menu bar, left to right.
    const std::vector<QMenu*>& menus() const noexcept { return menus_; }
    QWidget* toolBar() const noexcept;
    /// The tool bar's items left to right: buttons, separators and the spacer.
    const std::vector<QWidget*>& toolBarItems() const noexcept;
    QToolButton* hashTableButton() const noexcept;
    QWidget* spacer() const noexcept;
    QTabWidget* pageControl() const noexcept;
    QTabWidget* systemPages() const noexcept;
    PaneView* paneView(const Pane& pane) const;
    FolderTreeView* folderTreeView(const FolderTree& tree) const;
    QSplitter* hashesSplitter() const noexcept;
    QLabel* statusPanel() const noexcept { return statusPanel_; }
    /// Help -> About Quorrel's box, once it was shown; nullptr before.
    AboutBox* aboutBox() const noexcept { return about_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    /// The widths of the frame that the window manager draws around the window. It is known
    /// only once the window has been framed, which may come after the first show, and it can
    /// change while the window lives.
    virtual QMargins windowFrame() const;
    /// The part of the screen a window may take (without the desktop's panels).
    virtual QRect availableArea() const;

private:
    void createActions();
    void createMenus();
    /// Options -> Language: the window's language, kept for the next start.
    void createLanguageMenu(QMenu* options);
    /// The Help menu, last on the menu bar: About.
    void createHelpMenu();
    /// Edit -> Copy report for a forum post: Markdown or BBCode.
    QMenu* forumMenu();
    void createStatusBar();
    void showAbout();
    /// Connects the window's own events to the form's operations.
    void connectForm();
    void connectModel();
    void showTitle();
    void placeAtFirstShow();
    /// The geometry of the window's inside kept from the last run, where it is on a screen seen
    /// now; invalid when there is none.
    QRect storedGeometry() const;
    /// Advanced mode and the last page, as the last run left them.
    void restoreModes();
    /// Keeps the window's size and place, Advanced mode and the page shown for the next start,
    /// in a section of the configuration file of their own.
    void saveWindowState();
    /// Gives the window an outer size, frame included, within the available area.
    void resizeOuter(int width, int height);
    /// Measures the frame again; where it changed, the smallest size and the outer size last
    /// asked for are brought in line with it.
    void checkFrame();
    void applyMinimumSize();
    void applyOuterSize();
    /// Moves the window, frame included, into the available area where it reaches beyond it.
    void keepInArea();

    /// Brings every widget except the panes in line with its model.
    void refresh();
    void refreshActions();

    TMainForm& form_;
    DeferredCall* refreshCall_;
    std::map<const Action*, QAction*> actions_;
    std::vector<QMenu*> menus_;
    ToolBar* toolBar_ = nullptr;
    PageControlView* pages_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    AboutBox* about_ = nullptr;
    bool placed_ = false;
    /// What the frame adds to the window's width and height, as last measured.
    QSize frame_;
    /// The outer size last asked for, and the inner size given for it: while the window keeps
    /// that inner size, a frame that changes is taken into it.
    QSize wantedOuter_;
    QSize givenInner_;
};
