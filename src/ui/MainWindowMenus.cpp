/*
 * Builds the window's actions and menus from the form's action models. createActions() makes one
 * QAction for each model and files it in actions_; the menus then place these same objects, so a
 * state set on one shows wherever it appears. It has to run before createMenus() and forumMenu(),
 * whose lookups throw for a model that has no entry. The language entries and About have no model
 * and are made on the spot.
 */
#include "ui/MainWindow.h"

#include "core/form/TMainForm.h"
#include "ui/AboutBox.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <set>
#include <string>

void MainWindow::createActions() {
    for (Action* model : form_.actions()) {
        auto* action = new QAction(windowText(model->caption()), this);
        // Keeps the untranslated caption with the action, whose own text is already translated.
        action->setProperty(sourceTextProperty, toUnicode(model->caption()));
        action->setObjectName(QString::fromStdString(model->name()));
        action->setCheckable(model->checkable());
        action->setIconVisibleInMenu(false);
        if (!model->hint().empty()) {
            // The short and the long hint are translated each as the text it is.
            const std::string& hint = model->hint();
            // A hint of "Open|Opens a file" has its bar at 4: the tool tip is "Open", the status
            // tip "Opens a file". Without a bar both get the whole hint.
            const auto bar = hint.find('|');
            action->setToolTip(windowText(std::string_view(hint).substr(0, bar)));
            action->setStatusTip(windowText(
                bar == std::string::npos ? hint : std::string_view(hint).substr(bar + 1)));
        }
        // Only the model acts. Whether the action is enabled or checked is not set here but copied
        // back from the model by refreshActions().
        connect(action, &QAction::triggered, this, [model] { model->execute(); });
        actions_[model] = action;
    }
}

// Gives nullptr for an action the form does not list, where the menus' own lookups would throw.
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
    // The Window hint is split after \xdf because the e that follows would be read as one more hex
    // digit of the escape.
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
            // Insertion fails for a combination already claimed, so the later entry is still added
            // to its menu, only without the key. Empty shortcuts are never claimed.
            if (!keys.empty() && claimed.insert(keys).second) {
                action->setShortcut(QKeySequence(QString::fromStdString(keys)));
            }
            menu->addAction(action);
        }
        menus_.push_back(menu);
        // The submenus follow the entries from the table: Language comes after Advanced mode, and
        // the forum menu after a separator at the end of Edit.
        if (menu->objectName() == QLatin1String("mi4Options")) {
            createLanguageMenu(menu);
        }
        if (menu->objectName() == QLatin1String("mi4Edit")) {
            menu->addSeparator();
            menu->addMenu(forumMenu());
        }
    }
    // Comes after the loop so that Help is last both on the menu bar and in menus_, which is kept
    // left to right.
    createHelpMenu();
}

void MainWindow::createHelpMenu() {
    // The Help page's tab has H for its access key already.
    QMenu* help = menuBar()->addMenu(windowText("He&lp"));
    help->setObjectName(QStringLiteral("mi4Help"));
    QAction* about = help->addAction(windowText("About Quorrel"));
    about->setObjectName(QStringLiteral("a4About"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    menus_.push_back(help);
}

QMenu* MainWindow::forumMenu() {
    // The window is the parent because adding a submenu to a menu does not pass on its ownership.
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
    // An action group is exclusive by default: checking one language unchecks the one before, with
    // no help from refreshActions(), which does not know these entries.
    auto* group = new QActionGroup(languages);
    const Language chosen = languageOfKey(form_.windowSetting("Language"));
    const std::pair<Language, const char*> choices[] = {{Language::System, "System"},
                                                        {Language::English, "English"},
                                                        {Language::German, "Deutsch"}};
    for (const auto& choice : choices) {
        // Copied out of the array, which is gone by the time the user picks an entry; the handler
        // below keeps its own copy.
        const Language language = choice.first;
        const char* const caption = choice.second;
        QAction* action = languages->addAction(windowText(caption));
        action->setObjectName(QStringLiteral("a4Language_") +
                              QString::fromStdString(languageKey(language)));
        action->setCheckable(true);
        action->setChecked(language == chosen);
        group->addAction(action);
        // Reacts to the user's choice alone: setChecked() above does not emit triggered, so
        // building the menu writes no setting. The choice is stored first and the notice shown
        // after it; the captions already on screen stay as they are.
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
    // The box is made at the first request and used again afterwards, which is why aboutBox()
    // gives nullptr until then. The window owns it as its parent.
    if (about_ == nullptr) {
        about_ = new AboutBox(form_, this);
    }
    // Returns at once instead of waiting for the box to close, so About can be asked for while it
    // is still open; raising it then brings it to the front.
    about_->open();
    about_->raise();
}
