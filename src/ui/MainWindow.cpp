#include "ui/MainWindow.h"

#include "core/form/TMainForm.h"
#include "core/form/WindowDesign.h"
#include "ui/DeferredCall.h"
#include "ui/HashesPage.h"
#include "ui/PageControlView.h"
#include "ui/ToolBar.h"
#include "ui/ToolBarIcon.h"
#include "ui/Unicode.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr int designWidth = window_design::minimumWidth;
constexpr int designHeight = window_design::minimumHeight;
constexpr int statusBarHeight = 19;

QString text(const std::string& bytes) {
    return toUnicode(bytes);
}

} // namespace

MainWindow::MainWindow(TMainForm& form, QWidget* parent)
    : QMainWindow(parent), form_(form),
      refreshCall_(new DeferredCall([this] { refresh(); }, this)) {
    showTitle();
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
    layout->addWidget(pages_, 1);
    setCentralWidget(central);
    createStatusBar();

    connectModel();
    connectForm();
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

// --- Actions and menus ---------------------------------------------------------------------

void MainWindow::createActions() {
    for (Action* model : form_.actions()) {
        auto* action = new QAction(text(model->caption()), this);
        action->setObjectName(QString::fromStdString(model->name()));
        action->setCheckable(model->checkable());
        action->setIconVisibleInMenu(false);
        if (!model->hint().empty()) {
            const QString hint = text(model->hint());
            const auto bar = hint.indexOf(QLatin1Char('|'));
            action->setToolTip(bar < 0 ? hint : hint.left(bar));
            action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        }
        connect(action, &QAction::triggered, this, [model] { model->execute(); });
        actions_[model] = action;
    }
}

QAction* MainWindow::actionFor(const Action& action) const {
    const auto it = actions_.find(&action);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::createMenus() {
    struct MenuDesign {
        const char* name;
        const char* title;
        const char* hint;
        std::vector<Action*> entries; // nullptr: a separator line
    };
    TMainForm& f = form_;
    const MenuDesign design[] = {
        {"mi4File",
         "&File",
         "Laden und Speichern der Konfiguration, Beenden des Programms",
         {&f.a4StartGame, nullptr, &f.a4SearchZorvDirectory, nullptr, &f.a4Exit, nullptr,
          &f.a4OpenReportsFolder, &f.a4SaveReportAs}},
        {"mi4Edit",
         "&Edit",
         "",
         {&f.a4Analyse, nullptr, &f.a4GenerateLocalHashtable, &f.a4RestoreBuildHashTable, nullptr,
          &f.a4InitialiseLocationList, nullptr, &f.a4ReadSetting, &f.a4SaveSettings, nullptr,
          &f.a4DeLocalizeBat, nullptr, &f.a4AuditGameFiles, &f.a4RepairGameFiles,
          &f.a4UndoLastRepair}},
        {"mi4Options", "&Options", "", {&f.a4AdvancedMode}},
        {"mi4Window",
         "&Window",
         "Einstellen der Gr\xf6\xdf"
         "e des Programmfensters und von Einzelnen Fensterelementen",
         {&f.a4DefaultSize, &f.a4MinSize}},
    };
    // A key combination belongs to the first menu entry that carries it, in menu order; a later
    // entry only shows it, so the key never reaches two entries.
    std::set<std::string> claimed;
    for (const MenuDesign& d : design) {
        QMenu* menu = menuBar()->addMenu(text(d.title));
        menu->setObjectName(QString::fromLatin1(d.name));
        menu->menuAction()->setStatusTip(text(d.hint));
        for (Action* entry : d.entries) {
            if (entry == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* action = actions_.at(entry);
            const std::string& keys = entry->shortcut();
            if (!keys.empty()) {
                if (claimed.insert(keys).second) {
                    action->setShortcut(QKeySequence(QString::fromStdString(keys)));
                } else {
                    action->setText(action->text() + QLatin1Char('\t') +
                                    QKeySequence(QString::fromStdString(keys))
                                        .toString(QKeySequence::NativeText));
                }
            }
            menu->addAction(action);
        }
        menus_.push_back(menu);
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
    connect(&form_, &TMainForm::configChangedChanged, this, &MainWindow::showTitle);
    connect(&form_, &TMainForm::gameRunningChanged, this, &MainWindow::showTitle);
}

void MainWindow::showTitle() {
    // The mark of unsaved edits, as editors show it; during the wait for the game, what the
    // tool waits for.
    QString title = form_.ConfigChanged() ? QStringLiteral("Quorrel *") : QStringLiteral("Quorrel");
    if (form_.gameRunning()) {
        title += QStringLiteral(" - game running, the report follows when it ends");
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
    statusPanel_->setText(text(form_.StatusBar.text()));
}

void MainWindow::refreshActions() {
    for (const auto& [model, action] : actions_) {
        action->setEnabled(model->enabled());
        action->setChecked(model->checked());
    }
}

// --- Window events ---------------------------------------------------------------------------

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::ActivationChange:
        // The window manager's framing reaches the window as a move (the window now sits
        // inside the frame) or a resize; the frame is measured again after it.
        if (placed_) {
            const bool handled = QMainWindow::event(event);
            checkFrame();
            return handled;
        }
        break;
    default:
        break;
    }
    if (event->type() == QEvent::StatusTip) {
        // The status bar shows the application's current hint through the form.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        form_.guard([&] { form_.ApplicationHint.setText(fromUnicode(tip)); });
        return true;
    }
    return QMainWindow::event(event);
}

QMargins MainWindow::windowFrame() const {
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

QRect MainWindow::availableArea() const {
    const QScreen* s = screen();
    return s != nullptr ? s->availableGeometry() : QRect();
}

void MainWindow::resizeOuter(int width, int height) {
    wantedOuter_ = QSize(width, height);
    applyOuterSize();
    keepInArea();
}

void MainWindow::applyMinimumSize() {
    setMinimumSize(std::max(designWidth - frame_.width(), 0),
                   std::max(designHeight - frame_.height(), 0));
}

void MainWindow::applyOuterSize() {
    QSize outer = wantedOuter_;
    if (const QRect area = availableArea(); area.isValid()) {
        // A large size on a small screen (or at a large scale) would put the window's lower
        // right part, with the Exit button and the status bar, out of reach.
        outer = outer.boundedTo(area.size());
    }
    // The smallest size wins over the area: the window's parts need it.
    resize((outer - frame_).expandedTo(minimumSize()));
    givenInner_ = size();
}

void MainWindow::keepInArea() {
    const QRect area = availableArea();
    if (!area.isValid()) {
        return;
    }
    // The window's position is that of its frame's top left corner.
    const QSize outer = size() + frame_;
    const int left = std::max(std::min(x(), area.right() + 1 - outer.width()), area.left());
    const int top = std::max(std::min(y(), area.bottom() + 1 - outer.height()), area.top());
    if (left != x() || top != y()) {
        move(left, top);
    }
}

void MainWindow::checkFrame() {
    const QMargins margins = windowFrame();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (frame == frame_) {
        return;
    }
    frame_ = frame;
    applyMinimumSize();
    // A window the user has resized (or maximised) since keeps its size.
    if (wantedOuter_.isValid() && size() == givenInner_ &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        applyOuterSize();
        keepInArea();
    }
}

void MainWindow::placeAtFirstShow() {
    // Outer sizes: the frame is measured now and again whenever it may have changed, since a
    // window manager frames the window only after it is shown.
    const QMargins margins = windowFrame();
    frame_ = QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    applyMinimumSize();
    wantedOuter_ = QSize(designWidth, designHeight);
    applyOuterSize();
    if (const QRect area = availableArea(); area.isValid()) {
        const QSize outer = size() + frame_;
        move(area.left() + std::max((area.width() - outer.width()) / 2, 0),
             area.top() + std::max((area.height() - outer.height()) / 2, 0));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        const int width = toolBar_->width();
        form_.guard([&] { form_.FormShow(width); });
        placeAtFirstShow();
        refresh();
    }
    QMainWindow::showEvent(event);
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
