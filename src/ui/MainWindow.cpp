#include "ui/MainWindow.h"

#include "core/form/TMainForm.h"
#include "core/form/WindowDesign.h"
#include "ui/AboutBox.h"
#include "ui/Contrast.h"
#include "ui/DeferredCall.h"
#include "ui/HashesPage.h"
#include "ui/PageControlView.h"
#include "ui/ReportsDialog.h"
#include "ui/ToolBar.h"
#include "ui/ToolBarIcon.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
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

// --- Actions and menus ---------------------------------------------------------------------

void MainWindow::createActions() {
    for (Action* model : form_.actions()) {
        auto* action = new QAction(windowText(model->caption()), this);
        action->setProperty(sourceTextProperty, toUnicode(model->caption()));
        action->setObjectName(QString::fromStdString(model->name()));
        action->setCheckable(model->checkable());
        action->setIconVisibleInMenu(false);
        if (!model->hint().empty()) {
            // The short and the long hint are translated each as the text it is.
            const std::string& hint = model->hint();
            const auto bar = hint.find('|');
            action->setToolTip(windowText(std::string_view(hint).substr(0, bar)));
            action->setStatusTip(windowText(
                bar == std::string::npos ? hint : std::string_view(hint).substr(bar + 1)));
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
         {&f.a4StartGame, nullptr, &f.a4SearchZorvDirectory, nullptr, &f.a4Reports,
          &f.a4OpenReportsFolder, &f.a4SaveReportAs, &f.a4ExportReportHtml, nullptr, &f.a4Exit}},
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
    // entry shows none, since the key would never reach it.
    std::set<std::string> claimed;
    for (const MenuDesign& d : design) {
        QMenu* menu = menuBar()->addMenu(windowText(d.title));
        menu->setObjectName(QString::fromLatin1(d.name));
        menu->menuAction()->setStatusTip(windowText(d.hint));
        for (Action* entry : d.entries) {
            if (entry == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* action = actions_.at(entry);
            const std::string& keys = entry->shortcut();
            if (!keys.empty() && claimed.insert(keys).second) {
                action->setShortcut(QKeySequence(QString::fromStdString(keys)));
            }
            menu->addAction(action);
        }
        menus_.push_back(menu);
        if (menu->objectName() == QLatin1String("mi4Options")) {
            createLanguageMenu(menu);
        }
        if (menu->objectName() == QLatin1String("mi4Edit")) {
            menu->addSeparator();
            menu->addMenu(forumMenu());
        }
    }
    // The Help page's tab has H for its access key already.
    QMenu* help = menuBar()->addMenu(windowText("He&lp"));
    help->setObjectName(QStringLiteral("mi4Help"));
    QAction* about = help->addAction(windowText("About Quorrel"));
    about->setObjectName(QStringLiteral("a4About"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    menus_.push_back(help);
}

QMenu* MainWindow::forumMenu() {
    auto* menu = new QMenu(windowText("Copy report for a forum post"), this);
    menu->setObjectName(QStringLiteral("mi4CopyReport"));
    menu->setStatusTip(windowText("The report's errors and the ends of the logs, on the clipboard, "
                                  "your home folder left out"));
    menu->addAction(actions_.at(&form_.a4CopyReportMarkdown));
    menu->addAction(actions_.at(&form_.a4CopyReportBBCode));
    return menu;
}

void MainWindow::createLanguageMenu(QMenu* options) {
    QMenu* languages = options->addMenu(windowText("Language"));
    languages->setObjectName(QStringLiteral("mi4Language"));
    auto* group = new QActionGroup(languages);
    const Language chosen = languageOfKey(form_.windowSetting("Language"));
    const std::pair<Language, const char*> choices[] = {{Language::System, "System"},
                                                        {Language::English, "English"},
                                                        {Language::German, "Deutsch"}};
    for (const auto& [language, caption] : choices) {
        QAction* action = languages->addAction(windowText(caption));
        action->setObjectName(QStringLiteral("a4Language_") +
                              QString::fromStdString(languageKey(language)));
        action->setCheckable(true);
        action->setChecked(language == chosen);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] {
            form_.guard([&] {
                form_.setWindowSetting("Language", languageKey(language));
                form_.dialogs().inform("Quorrel shows its window in the language chosen when it "
                                       "starts next.");
            });
        });
    }
}

void MainWindow::showAbout() {
    if (about_ == nullptr) {
        about_ = new AboutBox(form_, this);
    }
    about_->open();
    about_->raise();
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

// --- Window events ---------------------------------------------------------------------------

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange) {
        // The desktop's colours changed: the readable ones are made from them afresh.
        const bool handled = QMainWindow::event(event);
        setPalette(readablePalette(QApplication::palette()));
        return handled;
    }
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

// --- The state kept between starts ---------------------------------------------------------

namespace {

constexpr std::string_view windowSection = "Window";

int storedNumber(const std::string& file, std::string_view key, int fallback) {
    const std::string text = platform::readProfileString(file, windowSection, key, "");
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

QRect MainWindow::storedGeometry() const {
    const std::string& file = form_.ConfigFileName();
    if (file.empty() || !platform::fileExists(file)) {
        return {};
    }
    const QRect stored(storedNumber(file, "Left", 0), storedNumber(file, "Top", 0),
                       storedNumber(file, "Width", 0), storedNumber(file, "Height", 0));
    if (stored.width() <= 0 || stored.height() <= 0) {
        return {};
    }
    // The top of the window, where its title bar is, must lie on a screen the user sees now,
    // or the window could not be moved: a screen may have gone since the last start.
    const QRect titleBar(stored.left(), stored.top() - 30, stored.width(), 60);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = titleBar.intersected(screen->availableGeometry());
        if (seen.width() >= std::min(100, stored.width()) && seen.height() >= 10) {
            return stored;
        }
    }
    return {};
}

void MainWindow::restoreModes() {
    const std::string& file = form_.ConfigFileName();
    if (file.empty() || !platform::fileExists(file)) {
        return;
    }
    form_.guard([&] {
        if (storedNumber(file, "AdvancedMode", 0) == 1 && !form_.a4AdvancedMode.checked()) {
            form_.a4AdvancedMode.execute();
        }
        // The page the player left on, where it is shown; not where start-up chose another.
        const std::string page = platform::readProfileString(file, windowSection, "Page", "");
        const int index = page.empty() ? -1 : form_.PageControl.indexOf(page);
        if (index > 0 && form_.PageControl.activeIndex() == 0 &&
            form_.PageControl.tabVisible(index) && page != "ts4ZorvDirectorySelect") {
            form_.PageControl.setActiveIndex(index);
        }
    });
}

void MainWindow::saveWindowState() {
    const std::string& file = form_.ConfigFileName();
    // Without a configuration the next start is a first start again; the state alone would
    // end that.
    if (file.empty() || !platform::fileExists(file)) {
        return;
    }
    const bool maximized = (windowState() & Qt::WindowMaximized) != 0;
    // The inside of the window, without the frame: a window manager frames the window only
    // after it is shown, so the next start can place only the inside where it was.
    const QRect inner = maximized ? normalGeometry() : geometry();
    const int active = form_.PageControl.activeIndex();
    const std::pair<std::string_view, std::string> values[] = {
        {"Left", std::to_string(inner.left())},
        {"Top", std::to_string(inner.top())},
        {"Width", std::to_string(inner.width())},
        {"Height", std::to_string(inner.height())},
        {"Maximized", maximized ? "1" : "0"},
        {"AdvancedMode", form_.a4AdvancedMode.checked() ? "1" : "0"},
        {"Page", active >= 0 ? form_.PageControl.pages()[static_cast<std::size_t>(active)].name
                             : std::string()},
    };
    try {
        for (const auto& [key, value] : values) {
            if (platform::readProfileString(file, windowSection, key, "") != value) {
                platform::writeProfileString(file, windowSection, key, value);
            }
        }
    } catch (const std::exception& e) {
        // The program ends anyway; the protocol keeps why the window starts as it did.
        form_.guard([&] {
            form_.addLog("    Warning: Window state not saved : " + std::string(e.what()));
        });
    }
}

void MainWindow::placeAtFirstShow() {
    // Outer sizes: the frame is measured now and again whenever it may have changed, since a
    // window manager frames the window only after it is shown.
    const QMargins margins = windowFrame();
    frame_ = QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    applyMinimumSize();
    if (const QRect stored = storedGeometry(); stored.isValid()) {
        // The size the player left it at: the frame, when it comes, is not taken from it.
        wantedOuter_ = QSize();
        QSize size = stored.size().expandedTo(minimumSize());
        if (const QRect area = availableArea(); area.isValid()) {
            size = size.boundedTo(area.size()).expandedTo(minimumSize());
        }
        setGeometry(QRect(stored.topLeft(), size));
        keepInArea();
        if (storedNumber(form_.ConfigFileName(), "Maximized", 0) == 1) {
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        return;
    }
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
        restoreModes();
        refresh();
    }
    QMainWindow::showEvent(event);
}

namespace {

// The one local file or folder that a drag carries; empty for anything else.
QString droppedPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool takesDrop(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() &&
           (info.isDir() || (info.isFile() && info.fileName().compare(QStringLiteral("engine.exe"),
                                                                      Qt::CaseInsensitive) == 0));
}

} // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget == this || !isAncestorOf(widget)) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (!takesDrop(droppedPath(drop->mimeData()))) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::Drop) {
        dropEvent(drop);
    } else {
        drop->acceptProposedAction();
    }
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (takesDrop(droppedPath(event->mimeData()))) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (takesDrop(droppedPath(event->mimeData()))) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedPath(event->mimeData());
    if (!takesDrop(path)) {
        return;
    }
    event->acceptProposedAction();
    const std::string native = QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
    form_.guard([&] {
        form_.chooseGameFolder(platform::fromNative(native), platform::nameableNative(native));
    });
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
