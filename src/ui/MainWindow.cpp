#include "ui/MainWindow.h"

#include "core/TMainForm.h"
#include "core/WindowDesign.h"
#include "ui/DeferredCall.h"
#include "ui/DesignPage.h"
#include "ui/FolderTreeView.h"
#include "ui/PaneView.h"
#include "ui/Unicode.h"
#include "ui/WholeNumberValidator.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

constexpr int designWidth = window_design::minimumWidth;
constexpr int designHeight = window_design::minimumHeight;
constexpr int toolBarHeight = 42;
constexpr int buttonWidth = window_design::toolBarButtonWidth;
constexpr int buttonHeight = 36;
constexpr int separatorWidth = 8;
constexpr int statusBarHeight = 19;
// The width of a page of the page control at the window's design size.
constexpr int designPageWidth = 504;
constexpr int labelRight = 114;
constexpr int controlLeft = 118;

QString text(const std::string& bytes) {
    return toUnicode(bytes);
}

/// The font of labels, check boxes, edit boxes and drop-down lists; where the system lacks
/// it, a sans-serif face of the same height stands in.
QFont controlFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans Narrow"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

/// The picture of a tool bar button and its lighter twin for the button under the pointer.
QIcon buttonIcon(QStyle::StandardPixmap picture) {
    const QPixmap normal = QApplication::style()->standardIcon(picture).pixmap(16, 16);
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] =
                qRgba((qRed(c) + 255) / 2, (qGreen(c) + 255) / 2, (qBlue(c) + 255) / 2, qAlpha(c));
        }
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Active);
    return icon;
}

/// A page that holds one widget filling it.
QWidget* filledPage(QWidget* content) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

/// The blank gap of the tool bar that keeps the Exit button at its right end: as wide as
/// its model says, narrower only while the window shrinks.
class Spacer : public QWidget {
public:
    using QWidget::QWidget;
    void setDesignWidth(int width) {
        width_ = std::max(width, 0);
        setMaximumWidth(width_);
        updateGeometry();
    }
    QSize sizeHint() const override { return {width_, buttonHeight}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    int width_ = 0;
};

} // namespace

MainWindow::MainWindow(TMainForm& form, QWidget* parent)
    : QMainWindow(parent), form_(form),
      refreshCall_(new DeferredCall([this] { refresh(); }, this)) {
    setWindowTitle(QStringLiteral("Quorrel"));
    setWindowIcon(buttonIcon(QStyle::SP_FileDialogContentsView));
    createActions();
    createMenus();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createToolBar());
    layout->addWidget(createPages(), 1);
    setCentralWidget(central);
    createStatusBar();

    connectModel();
    connectWindowBehaviour();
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

void MainWindow::guard(const std::function<void()>& handler) {
    form_.guard(handler);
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
         {&f.a4StartGame, nullptr, &f.a4SearchZorvDirectory, nullptr, &f.a4Exit}},
        {"mi4Edit",
         "&Edit",
         "",
         {&f.a4Analyse, nullptr, &f.a4GenerateLocalHashtable, &f.a4RestoreBuildHashTable, nullptr,
          &f.a4InitialiseLocationList, nullptr, &f.a4ReadSetting, &f.a4SaveSettings, nullptr,
          &f.a4DeLocalizeBat}},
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

// --- Tool bar --------------------------------------------------------------------------------

QWidget* MainWindow::createToolBar() {
    toolBar_ = new QFrame;
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setFixedHeight(toolBarHeight);
    // Captions such as "Generate report" fit the buttons in the small control font.
    toolBar_->setFont(controlFont());
    auto* layout = new QHBoxLayout(toolBar_);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);

    const auto button = [this, layout](QAction* action, const QIcon& icon, const char* name) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(buttonWidth, buttonHeight);
        // Buttons never take the focus: "Gen. hashes" is chosen while the folder tree keeps it.
        b->setFocusPolicy(Qt::NoFocus);
        action->setIcon(icon);
        b->setDefaultAction(action);
        b->installEventFilter(this);
        layout->addWidget(b);
        toolBarItems_.push_back(b);
        return b;
    };
    const auto separator = [this, layout] {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedSize(separatorWidth, buttonHeight);
        layout->addWidget(line);
        toolBarItems_.push_back(line);
    };

    button(actions_.at(&form_.a4StartGame), buttonIcon(QStyle::SP_MediaPlay), "ToolButton1");
    button(actions_.at(&form_.a4Analyse), buttonIcon(QStyle::SP_FileDialogDetailedView),
           "ToolButton2");
    separator();
    button(actions_.at(&form_.a4SaveSettings), buttonIcon(QStyle::SP_DialogSaveButton),
           "ToolButton4");
    separator();
    actions_.at(&form_.a4GenerateBuildHashTable)->setIcon(buttonIcon(QStyle::SP_BrowserReload));
    button6_ =
        button(actions_.at(form_.tb4GenerateBuildHashTable),
               actions_.at(form_.tb4GenerateBuildHashTable)->icon(), "tb4GenerateBuildHashTable");
    auto* spacer = new Spacer;
    spacer->setObjectName(QStringLiteral("p4Separator"));
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    spacer_ = spacer;
    layout->addWidget(spacer_);
    toolBarItems_.push_back(spacer_);
    button(actions_.at(&form_.a4Exit), buttonIcon(QStyle::SP_DialogCloseButton), "ToolButton8");
    layout->addStretch(1);
    toolBar_->installEventFilter(this);
    return toolBar_;
}

// --- Pages -----------------------------------------------------------------------------------

QWidget* MainWindow::paneOn(Pane& pane, int fontPixels, bool wrap, bool horizontal) {
    auto* view = new PaneView(pane, PaneLook{fontPixels, wrap, horizontal},
                              [this](const std::function<void()>& h) { guard(h); });
    panes_.push_back(view);
    return view;
}

QWidget* MainWindow::createPages() {
    pageControl_ = new QTabWidget;
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    pageControl_->setDocumentMode(false);

    QWidget* protocol = filledPage(paneOn(form_.m4Log, 11));
    protocol->setStatusTip(QStringLiteral("Protokoll aller bisher ausgef\u00fchrten Funktionen"));

    systemPages_ = new QTabWidget;
    systemPages_->setObjectName(QStringLiteral("pc4System"));
    systemPages_->setTabPosition(QTabWidget::South);
    QWidget* subPages[] = {
        filledPage(paneOn(form_.m4BuildSettings, 12)),
        filledPage(paneOn(form_.m4EngineIni, 12)),
        filledPage(paneOn(form_.m4ErrorLog, 11)),
        filledPage(paneOn(form_.m4CompileLog, 11)),
        filledPage(paneOn(form_.m4SystemLog, 11)),
        filledPage(paneOn(form_.m4Locations, 12)),
        createHashesPage(),
    };
    for (std::size_t i = 0; i < std::size(subPages); ++i) {
        const auto& page = form_.pc4System.pages()[i];
        subPages[i]->setObjectName(QString::fromStdString(page.name));
        systemPages_->addTab(subPages[i], text(page.caption));
    }

    QWidget* pages[] = {
        protocol,
        createSettingsPage(),
        createDirectoryPage(),
        filledPage(paneOn(form_.m4Report, 11)),
        filledPage(paneOn(form_.m4Doku, 12, true, false)),
        filledPage(systemPages_),
    };
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const auto& page = form_.PageControl.pages()[i];
        pages[i]->setObjectName(QString::fromStdString(page.name));
        pageControl_->addTab(pages[i], text(page.caption));
    }
    return pageControl_;
}

QWidget* MainWindow::createSettingsPage() {
    auto* page = new DesignPage(designPageWidth);
    page->setFont(controlFont());
    const auto label = [page](const char* caption, int top, int height) {
        auto* l = new QLabel(text(caption));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        page->place(l, QRect(0, top, labelRight, height));
    };
    const auto check = [this, page](CheckBox& model, const char* name, const char* caption, int top,
                                    int width, bool widens = false) {
        auto* box = new QCheckBox(text(caption));
        box->setObjectName(QString::fromLatin1(name));
        // A caption longer in the stand-in font than in the design's font is not cut off.
        page->place(box, QRect(controlLeft, top, width, 17), widens, true);
        connect(box, &QCheckBox::clicked, this,
                [this, &model](bool checked) { guard([&] { model.setChecked(checked); }); });
        checks_.push_back({&model, box});
    };
    const auto edit = [this, page](EditBox& model, const char* name, int top) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(name));
        page->place(box, QRect(controlLeft, top, 200, 21));
        connect(box, &QLineEdit::textEdited, this, [this, &model](const QString& typed) {
            guard([&] { model.setText(fromUnicode(typed)); });
        });
        edits_.push_back({&model, box});
    };

    label("Zorv version", 7, 17);
    check(form_.cb4Euro, "cb4Euro",
          "This has to be checked for localized (european) versions of Zorv", 7, 379);
    check(form_.cb4EuroFiles, "cb4EuroFiles",
          "Localized Files already copied into the build directories", 30, 307);
    label("Debug mode", 53, 17);
    check(form_.cb4Debug, "cb4Debug", "Enable this if you want to generate error reports", 53, 363,
          true);
    label("Firstname", 77, 21);
    edit(form_.e4Firstname, "e4Firstname", 77);
    label("Lastname", 101, 21);
    edit(form_.e4Lastname, "e4Lastname", 101);
    label("Gold", 125, 21);
    edit(form_.e4StartGold, "e4StartGold", 125);
    new WholeNumberValidator(edits_.back().widget);
    label("New games start here", 149, 21);
    startLocation_ = new QComboBox;
    startLocation_->setObjectName(QStringLiteral("cb4StartLocation"));
    startLocation_->setEditable(false);
    page->place(startLocation_, QRect(controlLeft, 149, 200, 21), true);
    connect(startLocation_, &QComboBox::activated, this,
            [this](int index) { guard([&] { form_.cb4StartLocation.choose(index); }); });
    label("Global switch", 177, 17);
    check(form_.cb4changeStartlocation, "cb4changeStartlocation", "Enable start location", 177,
          117);
    label("Your character is here", 202, 21);
    edit(form_.e4StartLocation, "e4StartLocation", 202);
    label("Your ship is here", 226, 21);
    edit(form_.e4StartHarbour, "e4StartHarbour", 226);
    return page;
}

QWidget* MainWindow::createDirectoryPage() {
    auto* page = new QWidget;
    page->setFont(controlFont());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto* label = new QLabel(QStringLiteral("Select directory here"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(4, 4, 0, 0);
    label->setFixedWidth(controlLeft);
    label->setWordWrap(true);
    top->addWidget(label);
    auto* tree = new FolderTreeView(form_.stv4ZorvDirectory,
                                    [this](const std::function<void()>& h) { guard(h); });
    tree->setObjectName(QStringLiteral("stv4ZorvDirectory"));
    trees_.push_back(tree);
    top->addWidget(tree, 1);
    layout->addLayout(top, 1);

    // The strip only displays: the user cannot change what it shows.
    auto* strip = new QWidget;
    strip->setFixedHeight(51);
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setColumnMinimumWidth(0, labelRight - 4);
    grid->addWidget(new QLabel(QStringLiteral("Selected direcory")), 0, 0);
    auto* selected = new QLineEdit;
    selected->setObjectName(QStringLiteral("m4ZorvDirectory"));
    selected->setReadOnly(true);
    selected->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(selected, 0, 1);
    edits_.push_back({&form_.m4ZorvDirectory, selected});
    grid->addWidget(new QLabel(QStringLiteral("Zorv found")), 1, 0);
    auto* found = new QCheckBox(QStringLiteral("The selected directory contains the game"));
    found->setObjectName(QStringLiteral("cb4ZorvDirectory"));
    found->setAttribute(Qt::WA_TransparentForMouseEvents);
    found->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(found, 1, 1);
    checks_.push_back({&form_.cb4ZorvDirectory, found});
    grid->setColumnStretch(1, 1);
    layout->addWidget(strip);
    return page;
}

QWidget* MainWindow::createHashesPage() {
    hashesSplitter_ = new QSplitter(Qt::Horizontal);
    hashesSplitter_->setObjectName(QStringLiteral("sp4Hashes"));
    hashesSplitter_->setHandleWidth(8);
    hashesSplitter_->setChildrenCollapsible(false);
    auto* tree = new FolderTreeView(form_.stv4Codebase,
                                    [this](const std::function<void()>& h) { guard(h); });
    tree->setObjectName(QStringLiteral("stv4Codebase"));
    trees_.push_back(tree);
    hashesSplitter_->addWidget(tree);
    hashesSplitter_->addWidget(paneOn(form_.m4Hashes, 12));
    hashesSplitter_->setStretchFactor(1, 1);
    tree->hide();
    // The tree keeps its width when the page is first laid out or resized.
    hashesSplitter_->installEventFilter(this);
    connect(hashesSplitter_, &QSplitter::splitterMoved, this, [this] {
        const int width = hashesSplitter_->sizes().value(0);
        appliedTreeWidth_ = width;
        guard([&] { form_.stv4Codebase.setWidth(width); });
    });
    connect(tree, &FolderTreeView::focusMoved, refreshCall_, &DeferredCall::schedule);
    return hashesSplitter_;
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
    for (const CheckBinding& b : checks_) {
        connect(b.model, &CheckBox::stateChanged, this, later);
    }
    for (const EditBinding& b : edits_) {
        connect(b.model, &EditBox::changed, this, later);
        connect(b.model, &EditBox::stateChanged, this, later);
    }
    connect(&form_.cb4StartLocation, &ComboBox::stateChanged, this, later);
    connect(&form_.PageControl, &PageSet::stateChanged, this, later);
    connect(&form_.pc4System, &PageSet::stateChanged, this, later);
    connect(&form_.StatusBar, &EditBox::changed, this, later);
    connect(&form_.p4Separator, &Panel::stateChanged, this, later);
    connect(&form_.sp4Hashes, &Panel::stateChanged, this, later);
    connect(&form_.stv4Codebase, &FolderTree::stateChanged, this, later);
    connect(&form_.stv4ZorvDirectory, &FolderTree::stateChanged, this, later);

    // The user's page switches reach the model; the program's own do not count as the user's.
    connect(pageControl_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!syncingPages_) {
            guard([&] { form_.PageControl.userSwitch(index); });
            refreshCall_->schedule();
        }
    });
    connect(systemPages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!syncingPages_) {
            guard([&] { form_.pc4System.userSwitch(index); });
            refreshCall_->schedule();
        }
    });

    PaneView* hashes = paneView(form_.m4Hashes);
    connect(hashes, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this] {
        form_.ts4HashesWidth = hashesSplitter_->width();
        guard([this] { form_.m4HashesDblClick(); });
    });
    connect(&form_, &TMainForm::toolButtonChanged, this, later);
    connect(&form_.stv4Codebase, &FolderTree::focusEntered, this,
            [this] { guard([this] { form_.stv4CodebaseEnter(); }); });
    connect(&form_.stv4Codebase, &FolderTree::focusLeft, this,
            [this] { guard([this] { form_.stv4CodebaseExit(); }); });
}

void MainWindow::connectWindowBehaviour() {
    connect(&form_.a4DefaultSize, &Action::triggered, this,
            [this] { guard([this] { form_.a4DefaultSizeExecute(); }); });
    connect(&form_.a4MinSize, &Action::triggered, this,
            [this] { guard([this] { form_.a4MinSizeExecute(); }); });
    connect(&form_.a4AdvancedMode, &Action::triggered, this,
            [this] { guard([this] { form_.a4AdvancedModeExecute(); }); });
    connect(&form_.PageControl, &PageSet::userSwitched, this,
            [this] { guard([this] { form_.PageControlChange(); }); });
    connect(&form_.ApplicationHint, &EditBox::changed, this,
            [this] { guard([this] { form_.SetStatusText(); }); });
    connect(&form_, &TMainForm::resizeWindow, this, &MainWindow::resizeOuter);
}

PaneView* MainWindow::paneView(const Pane& pane) const {
    for (PaneView* view : panes_) {
        if (&view->pane() == &pane) {
            return view;
        }
    }
    return nullptr;
}

FolderTreeView* MainWindow::folderTreeView(const FolderTree& tree) const {
    for (FolderTreeView* view : trees_) {
        if (&view->tree() == &tree) {
            return view;
        }
    }
    return nullptr;
}

void MainWindow::refresh() {
    refreshActions();
    refreshPages();
    refreshControls();
    refreshHashesPage();
    for (FolderTreeView* tree : trees_) {
        tree->refresh();
    }
    statusPanel_->setText(text(form_.StatusBar.text()));
    static_cast<Spacer*>(spacer_)->setDesignWidth(form_.p4Separator.width());
}

void MainWindow::refreshActions() {
    for (const auto& [model, action] : actions_) {
        action->setEnabled(model->enabled());
        action->setChecked(model->checked());
    }
    QAction* shown = actions_.at(form_.tb4GenerateBuildHashTable);
    if (button6_->defaultAction() != shown) {
        button6_->removeAction(button6_->defaultAction());
        button6_->setDefaultAction(shown);
    }
}

void MainWindow::refreshPages() {
    syncingPages_ = true;
    const auto apply = [](QTabWidget* tabs, const PageSet& model) {
        // Show before activating and activate before hiding, so the active page never has
        // to move on to a neighbour of its own accord.
        for (int i = 0; i < tabs->count(); ++i) {
            if (model.tabVisible(i)) {
                tabs->setTabVisible(i, true);
            }
        }
        tabs->setCurrentIndex(model.activeIndex());
        for (int i = 0; i < tabs->count(); ++i) {
            if (!model.tabVisible(i)) {
                tabs->setTabVisible(i, false);
            }
        }
    };
    apply(pageControl_, form_.PageControl);
    apply(systemPages_, form_.pc4System);
    syncingPages_ = false;
}

void MainWindow::refreshControls() {
    for (const CheckBinding& b : checks_) {
        b.widget->setChecked(b.model->checked());
        b.widget->setEnabled(b.model->enabled());
    }
    for (const EditBinding& b : edits_) {
        const QString shown = text(b.model->text());
        if (b.widget->text() != shown) {
            // The program's text is shown as it stands, whatever the box lets the user type;
            // without the validator the box also counts it as valid, so that the user's next
            // keystroke is checked on its own.
            const QValidator* validator = b.widget->validator();
            b.widget->setValidator(nullptr);
            b.widget->setText(shown);
            b.widget->setValidator(validator);
        }
        b.widget->setEnabled(b.model->enabled());
    }
    const ComboBox& locations = form_.cb4StartLocation;
    if (locations.items() != shownLocations_) {
        shownLocations_ = locations.items();
        startLocation_->clear();
        QStringList items;
        items.reserve(static_cast<qsizetype>(shownLocations_.size()));
        for (const std::string& item : shownLocations_) {
            items.push_back(text(item));
        }
        startLocation_->addItems(items);
    }
    startLocation_->setCurrentIndex(locations.itemIndex());
}

void MainWindow::refreshHashesPage() {
    FolderTreeView* tree = folderTreeView(form_.stv4Codebase);
    const FolderTree& model = form_.stv4Codebase;
    if (model.visible() && model.width() != appliedTreeWidth_) {
        appliedTreeWidth_ = model.width();
        const int total = hashesSplitter_->width() - hashesSplitter_->handleWidth();
        tree->setVisible(true);
        hashesSplitter_->setSizes({model.width(), std::max(total - model.width(), 0)});
    }
    if (!model.visible()) {
        tree->setVisible(false);
        appliedTreeWidth_ = -1;
    }
}

// --- Window events ---------------------------------------------------------------------------

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // The status bar shows the application's current hint through the form.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        guard([&] { form_.ApplicationHint.setText(fromUnicode(tip)); });
        return true;
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolBar_ && event->type() == QEvent::Resize) {
        const int width = toolBar_->width();
        guard([&] { form_.FormResize(width); });
        refreshCall_->schedule();
    } else if (watched == hashesSplitter_) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            form_.ts4HashesWidth = hashesSplitter_->width();
            appliedTreeWidth_ = -1;
            refreshHashesPage();
        }
    } else if (event->type() == QEvent::ToolTip && watched != toolBar_) {
        // No tool bar button carries a hint of its own.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QSize MainWindow::frameExtra() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {outer.width() - inner.width(), outer.height() - inner.height()};
}

void MainWindow::resizeOuter(int width, int height) {
    const QSize extra = frameExtra();
    resize(width - extra.width(), height - extra.height());
}

void MainWindow::placeAtFirstShow() {
    // Outer sizes: the frame that the window system adds is known only once the window exists.
    const QSize extra = frameExtra();
    setMinimumSize(designWidth - extra.width(), designHeight - extra.height());
    resize(designWidth - extra.width(), designHeight - extra.height());
    if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        const int left = std::max(area.left() + (area.width() - designWidth) / 2, area.left());
        const int top = std::max(area.top() + (area.height() - designHeight) / 2, area.top());
        move(left, top);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        const int width = toolBar_->width();
        guard([&] { form_.FormShow(width); });
        placeAtFirstShow();
        refresh();
    }
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the window ends the tool at once; only the Exit action asks about saving.
    event->accept();
    QApplication::quit();
}
