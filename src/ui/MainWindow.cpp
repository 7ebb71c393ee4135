#include "ui/MainWindow.h"

#include "core/form/TMainForm.h"
#include "core/form/WindowDesign.h"
#include "ui/Contrast.h"
#include "ui/DeferredCall.h"
#include "ui/HashesPage.h"
#include "ui/PageControlView.h"
#include "ui/ReportsDialog.h"
#include "ui/ToolBar.h"
#include "ui/ToolBarIcon.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int designWidth = window_design::minimumWidth;
constexpr int designHeight = window_design::minimumHeight;
constexpr int statusBarHeight = 19;

} // namespace

MainWindow::MainWindow(TMainForm& form, QWidget* parent)
    : QMainWindow(parent), form_(form),
      refreshCall_(new DeferredCall([this] { refresh(); }, this)) {
    showTitle();
    setPalette(readablePalette(QApplication::palette()));
    setWindowIcon(toolBarIcon(QStyle::SP_FileDialogContentsView, palette()));
    createActions();
    createMenus();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new ToolBar(form_, [this](const Action& a) { return actionFor(a); });
    layout->addWidget(toolBar_);
    pages_ = new PageControlView(form_);
    pages_->addReportActions(
        {actions_.at(&form_.a4CopyReportMarkdown), actions_.at(&form_.a4CopyReportBBCode),
         actions_.at(&form_.a4ExportReportHtml), actions_.at(&form_.a4Reports)});
    layout->addWidget(pages_, 1);
    setCentralWidget(central);
    createStatusBar();

    connectModel();
    connectForm();
    // A folder (or the game's engine.exe) dropped on the window chooses the game's folder,
    // wherever on the window it lands: a pane or a field would take its path as text.
    setAcceptDrops(true);
    QApplication::instance()->installEventFilter(this);
    setMinimumSize(designWidth, designHeight);
    resize(designWidth, designHeight);
    refresh();
}

MainWindow::~MainWindow() {
    // A widget that loses the focus reports it to the window; once this destructor has run,
    // the window could no longer take the report.
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && isAncestorOf(focus)) {
        focus->clearFocus();
    }
}

// --- The parts of the window ------------------------------------------------------------------

QWidget* MainWindow::toolBar() const noexcept {
    return toolBar_;
}

const std::vector<QWidget*>& MainWindow::toolBarItems() const noexcept {
    return toolBar_->items();
}

QToolButton* MainWindow::hashTableButton() const noexcept {
    return toolBar_->hashTableButton();
}

QWidget* MainWindow::spacer() const noexcept {
    return toolBar_->spacer();
}

QTabWidget* MainWindow::pageControl() const noexcept {
    return pages_;
}

QTabWidget* MainWindow::systemPages() const noexcept {
    return pages_->systemPages();
}

PaneView* MainWindow::paneView(const Pane& pane) const {
    return pages_->paneView(pane);
}

FolderTreeView* MainWindow::folderTreeView(const FolderTree& tree) const {
    return pages_->folderTreeView(tree);
}

QSplitter* MainWindow::hashesSplitter() const noexcept {
    return pages_->hashesPage();
}

void MainWindow::createStatusBar() {
    auto* bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFixedHeight(statusBarHeight);
    statusPanel_ = new QLabel;
    statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
    statusPanel_->setContentsMargins(2, 0, 2, 0);
    bar->addWidget(statusPanel_, 1);
    setStatusBar(bar);
}

// --- Binding ---------------------------------------------------------------------------------

void MainWindow::connectModel() {
    const auto later = [this] { refreshCall_->schedule(); };
    for (Action* action : form_.actions()) {
        connect(action, &Action::stateChanged, this, later);
    }
    connect(&form_.StatusBar, &EditBox::changed, this, later);
    connect(&form_.p4Separator, &Panel::stateChanged, this, later);
    connect(&form_, &TMainForm::toolButtonChanged, this, later);
    pages_->connectChanges(later);
    connect(&form_, &TMainForm::resizeWindow, this, &MainWindow::resizeOuter);
    // However the program ends through the form (Exit, or closing the window), the window's
    // state is kept for the next start.
    connect(&form_, &TMainForm::quit, this, &MainWindow::saveWindowState);
    connect(&form_, &TMainForm::configChangedChanged, this, &MainWindow::showTitle);
    connect(&form_, &TMainForm::gameRunningChanged, this, &MainWindow::showTitle);
    connect(&form_, &TMainForm::reportsRequested, this, [this] {
        ReportsDialog reports(form_, this);
        reports.exec();
    });
}

void MainWindow::showTitle() {
    // The mark of unsaved edits, as editors show it; during the wait for the game, what the
    // tool waits for.
    QString title = form_.ConfigChanged() ? QStringLiteral("Quorrel *") : QStringLiteral("Quorrel");
    if (form_.gameRunning()) {
        title += windowText(" - game running, the report follows when it ends");
    }
    setWindowTitle(title);
}

void MainWindow::connectForm() {
    connect(toolBar_, &ToolBar::widthChanged, this, [this](int width) {
        form_.guard([&] { form_.FormResize(width); });
        refreshCall_->schedule();
    });
    connect(pages_->hashesPage(), &HashesPage::tableDoubleClicked, this,
            [this] { form_.guard([this] { form_.m4HashesDblClick(); }); });
}

void MainWindow::refresh() {
    refreshActions();
    pages_->refresh();
    toolBar_->refresh();
    statusPanel_->setText(messageText(form_.StatusBar.text()));
}

void MainWindow::refreshActions() {
    for (const auto& [model, action] : actions_) {
        action->setEnabled(model->enabled());
        action->setChecked(model->checked());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // However the window is closed, unsaved edits are asked about as by the Exit action.
    if (!form_.quitRequested()) {
        form_.guard([this] { form_.a4ExitExecute(); });
    }
    if (!form_.quitRequested()) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::quit();
}
