#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Action;
class CheckBox;
class EditBox;
class DeferredCall;
class FolderTree;
class FolderTreeView;
class Pane;
class PaneView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TMainForm;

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
    QWidget* toolBar() const noexcept { return toolBar_; }
    /// The tool bar's items left to right: buttons, separators and the spacer.
    const std::vector<QWidget*>& toolBarItems() const noexcept { return toolBarItems_; }
    QToolButton* hashTableButton() const noexcept { return button6_; }
    QWidget* spacer() const noexcept { return spacer_; }
    QTabWidget* pageControl() const noexcept { return pageControl_; }
    QTabWidget* systemPages() const noexcept { return systemPages_; }
    PaneView* paneView(const Pane& pane) const;
    FolderTreeView* folderTreeView(const FolderTree& tree) const;
    QSplitter* hashesSplitter() const noexcept { return hashesSplitter_; }
    QLabel* statusPanel() const noexcept { return statusPanel_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void guard(const std::function<void()>& handler);
    void createActions();
    void createMenus();
    QWidget* createToolBar();
    QWidget* createPages();
    QWidget* paneOn(Pane& pane, int fontPixels, bool wrap = false, bool horizontal = true);
    QWidget* createSettingsPage();
    QWidget* createDirectoryPage();
    QWidget* createHashesPage();
    void createStatusBar();
    void connectModel();
    void connectWindowBehaviour();
    void placeAtFirstShow();
    void resizeOuter(int width, int height);
    QSize frameExtra() const;

    /// Brings every widget except the panes in line with its model.
    void refresh();
    void refreshActions();
    void refreshPages();
    void refreshControls();
    void refreshHashesPage();

    TMainForm& form_;
    DeferredCall* refreshCall_;
    std::map<const Action*, QAction*> actions_;
    std::vector<QMenu*> menus_;
    QWidget* toolBar_ = nullptr;
    std::vector<QWidget*> toolBarItems_;
    QToolButton* button6_ = nullptr;
    QWidget* spacer_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QTabWidget* systemPages_ = nullptr;
    std::vector<PaneView*> panes_;
    std::vector<FolderTreeView*> trees_;
    QSplitter* hashesSplitter_ = nullptr;
    int appliedTreeWidth_ = -1;
    QLabel* statusPanel_ = nullptr;
    bool syncingPages_ = false;
    bool placed_ = false;

    struct CheckBinding {
        CheckBox* model;
        QCheckBox* widget;
    };
    struct EditBinding {
        EditBox* model;
        QLineEdit* widget;
    };
    std::vector<CheckBinding> checks_;
    std::vector<EditBinding> edits_;
    QComboBox* startLocation_ = nullptr;
    std::vector<std::string> shownLocations_;
};
