/*
 * Builds the two nested tab widgets of the main window around the form's models and carries
 * changes both ways. The constructor creates an editor for each pane, adds the pages in the order
 * of the form's page lists and only then connects the tab switches. A switch by the user goes to
 * the matching page set through the form's guard. In the other direction, refresh pushes
 * visibility and active page from the page sets into the tabs, with syncing_ set so that its own
 * switches are not taken for the user's.
 */
#include "ui/PageControlView.h"

#include "core/form/TMainForm.h"
#include "ui/DirectoryPage.h"
#include "ui/FolderTreeView.h"
#include "ui/HashesPage.h"
#include "ui/PaneView.h"
#include "ui/ReportPage.h"
#include "ui/SettingsPage.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// A page that holds one widget filling it.
QWidget* filledPage(QWidget* content) {
    // The page starts without a parent: addTab gives it one later, and addWidget makes the content
    // its direct child, which nameThePane relies on.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

// Tab i always stands for entry i of the model. Example: tabs 0 and 1 are shown, and the model now
// wants only tab 2, active. Tab 2 is shown first, then made current, and then 0 and 1 are hidden
// while neither is the active one.
void applyTo(QTabWidget* tabs, const PageSet& model) {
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
}

// A screen reader names a page's pane as the page's tab does.
void nameThePane(QWidget* page, QString caption) {
    // The ampersand only marks a tab's shortcut letter, so "&Report" would be named "Report". The
    // caption is a copy, and the tab keeps its own.
    caption.remove(QLatin1Char('&'));
    if (auto* pane = qobject_cast<PaneView*>(page)) {
        pane->setAccessibleName(caption);
    } else if (auto* inner = page->findChild<PaneView*>(QString(), Qt::FindDirectChildrenOnly)) {
        inner->setAccessibleName(caption);
    } else if (auto* nested = page->findChild<PaneView*>()) {
        // This reaches the page that holds systemPages_: the pane found there already carries its
        // sub-page's name, which the outer caption must not overwrite.
        if (nested->accessibleName().isEmpty()) {
            nested->setAccessibleName(caption);
        }
    }
}

} // namespace

PageControlView::PageControlView(TMainForm& form, QWidget* parent)
    : QTabWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PageControl"));
    setDocumentMode(false);

    QWidget* protocol = filledPage(paneOn(form_.m4Log, 11));
    protocol->setStatusTip(windowText("Protokoll aller bisher ausgef\xfchrten Funktionen"));

    systemPages_ = new QTabWidget;
    systemPages_->setObjectName(QStringLiteral("pc4System"));
    systemPages_->setTabPosition(QTabWidget::South);
    hashesPage_ = new HashesPage(form_, paneOn(form_.m4Hashes, 12));
    // Matched by position with pc4System.pages(): a page added or moved here needs the same change
    // in the form's list, or it gets another page's name and caption.
    QWidget* subPages[] = {
        filledPage(paneOn(form_.m4BuildSettings, 12)),
        filledPage(paneOn(form_.m4EngineIni, 12)),
        filledPage(paneOn(form_.m4ErrorLog, 11)),
        filledPage(paneOn(form_.m4CompileLog, 11)),
        filledPage(paneOn(form_.m4SystemLog, 11)),
        filledPage(paneOn(form_.m4Locations, 12)),
        hashesPage_,
    };
    for (std::size_t i = 0; i < std::size(subPages); ++i) {
        const auto& page = form_.pc4System.pages()[i];
        subPages[i]->setObjectName(QString::fromStdString(page.name));
        systemPages_->addTab(subPages[i], windowText(page.caption));
        nameThePane(subPages[i], systemPages_->tabText(static_cast<int>(i)));
    }

    settingsPage_ = new SettingsPage(form_);
    directoryPage_ = new DirectoryPage(form_);
    QWidget* pages[] = {
        protocol,
        settingsPage_,
        directoryPage_,
        // The report is saved only by Save report as, the help text nowhere: no edits.
        new ReportPage(form_, paneOn(form_.m4Report, 11, false, true, true)),
        filledPage(paneOn(form_.m4Doku, 12, true, false, true)),
        filledPage(systemPages_),
    };
    // The tabs are filled before the connections below are made. The first tab added becomes
    // current and emits currentChanged, which would otherwise reach the model as a switch by the
    // user.
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const auto& page = form_.PageControl.pages()[i];
        pages[i]->setObjectName(QString::fromStdString(page.name));
        addTab(pages[i], windowText(page.caption));
        nameThePane(pages[i], tabText(static_cast<int>(i)));
    }

    // The user's page switches reach the model; the program's own do not count as the user's.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (!syncing_) {
            // The model is told before userSwitched goes out, so that directly connected receivers
            // run after it.
            form_.guard([&] { form_.PageControl.userSwitch(index); });
            emit userSwitched();
        }
    });
    connect(systemPages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!syncing_) {
            form_.guard([&] { form_.pc4System.userSwitch(index); });
            emit userSwitched();
        }
    });
}

PaneView* PageControlView::paneOn(Pane& pane, int fontPixels, bool wrap, bool horizontal,
                                  bool readOnly) {
    // The three values fill the first members of PaneLook. The size limits come next and keep
    // their defaults, so readOnly is set by name.
    PaneLook look{fontPixels, wrap, horizontal};
    look.readOnly = readOnly;
    auto* view =
        new PaneView(pane, look, [this](const std::function<void()>& h) { form_.guard(h); });
    // Only a list for paneView to search: the view is owned by the page that the caller puts it
    // in.
    panes_.push_back(view);
    return view;
}

// Overload resolution picks this one for a const Pane, and the view then has no pane to write
// edits to.
PaneView* PageControlView::paneOn(const Pane& pane, int fontPixels) {
    auto* view = new PaneView(pane, PaneLook{fontPixels, false, true},
                              [this](const std::function<void()>& h) { form_.guard(h); });
    panes_.push_back(view);
    return view;
}

PaneView* PageControlView::paneView(const Pane& pane) const {
    // Compares addresses, not texts: the caller must pass the form's own pane object. A pane
    // without a view here gives null.
    for (PaneView* view : panes_) {
        if (&view->pane() == &pane) {
            return view;
        }
    }
    return nullptr;
}

FolderTreeView* PageControlView::folderTreeView(const FolderTree& tree) const {
    if (&tree == &form_.stv4ZorvDirectory) {
        return directoryPage_->tree();
    }
    if (&tree == &form_.stv4Codebase) {
        return hashesPage_->tree();
    }
    return nullptr;
}

void PageControlView::connectChanges(const std::function<void()>& later) {
    // One switch by the user can run later more than once, through stateChanged and through
    // userSwitched, so it must bear repeated calls.
    connect(&form_.PageControl, &PageSet::stateChanged, this, later);
    connect(&form_.pc4System, &PageSet::stateChanged, this, later);
    connect(this, &PageControlView::userSwitched, this, later);
    settingsPage_->connectChanges(later);
    directoryPage_->connectChanges(later);
    hashesPage_->connectChanges(later);
}

void PageControlView::refresh() {
    // setCurrentIndex emits currentChanged before it returns, so the flag has to cover both calls.
    // Without it, a switch made by the model would come back as userSwitch.
    syncing_ = true;
    applyTo(this, form_.PageControl);
    applyTo(systemPages_, form_.pc4System);
    syncing_ = false;
    settingsPage_->refresh();
    hashesPage_->refresh();
    directoryPage_->refresh();
}

void PageControlView::addReportActions(const std::vector<QAction*>& actions) {
    // Found by the object name that the constructor took from the form's page list. If that name
    // differs or the page has no vertical layout, no buttons are added.
    QWidget* page = findChild<QWidget*>(QStringLiteral("ts4Report"));
    auto* layout = page == nullptr ? nullptr : qobject_cast<QVBoxLayout*>(page->layout());
    if (layout == nullptr) {
        return;
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    for (QAction* action : actions) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("ts4Report_") + action->objectName());
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The button takes its text and enabled state from the action and triggers it; the action
        // stays with its owner.
        button->setDefaultAction(action);
        row->addWidget(button);
    }
    row->addStretch(1);
    // Index 0 is above the editor; a second call would put its row above the first.
    layout->insertLayout(0, row);
}
