#include "QuorrelVersion.h"
#include "core/FileSet.h"
#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "core/services/SystemShell.h"
#include "game/GameFinder.h"
#include "platform/DateTime.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "ui/MainWindow.h"
#include "ui/PendingEvents.h"
#include "ui/QtClipboard.h"
#include "ui/QtDialogs.h"
#include "ui/QtProgress.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// "quorrel --version" prints the version where it was started from; a program started
// without a console (a Windows window program from Explorer or a shortcut) has nowhere to
// print, and shows it in a box instead.
int showVersion(int argc, char** argv) {
    const std::string text = std::string("quorrel ") + kQuorrelVersion;
    if (std::printf("%s\n", text.c_str()) > 0 && std::fflush(stdout) == 0) {
        return 0;
    }
    platform::ignoreBrokenPipes();
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, "Quorrel", QString::fromStdString(text));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return showVersion(argc, argv);
    }
    QApplication app(argc, argv);

    FormEnvironment environment;
    environment.executablePath = platform::executablePath(argc > 0 ? argv[0] : nullptr);
    // The window's language is chosen before the window is made: every text is looked up as
    // the window is built.
    const PlacedFileSet placed =
        locateFileSet(environment.executablePath, caseSensitiveFileSystem());
    installLanguage(app, languageOfKey(platform::readProfileString(
                             placed.files.configFileName, "Window", "Language", "system")));

    QtDialogs dialogs;
    QtProgress progress;
    SystemShell shell;
    const platform::SystemClock clock;
    for (int i = 1; i < argc; ++i) {
        environment.arguments.emplace_back(argv[i]);
    }
    environment.dialogs = &dialogs;
    environment.progress = &progress;
    environment.clock = &clock;
    environment.shell = &shell;
    QtClipboard clipboard;
    environment.clipboard = &clipboard;
    environment.locale = platform::LocaleFormat::system();
    SystemProcessStarter processes;
    environment.processes = &processes;
    // While the game runs the window repaints and serves its actions.
    environment.processEvents = handlePendingEvents;

    // The search runs beside the window, which shows at once; the list fills in after.
    environment.findGames = [](const std::string& configured) {
        const game::GameSearch search =
            game::searchForGames(game::SearchPlaces::system(), configured);
        FoundGames found;
        for (const game::FoundGame& game : search.games) {
            found.folders.push_back(game.directory);
        }
        found.stoppedEarly = search.stoppedEarly;
        return found;
    };
    environment.searchGamesInBackground = true;

    TMainForm form(environment);
    MainWindow window(form);
    dialogs.setParent(&window);
    progress.setParent(&window);
    form.FormCreate();
    QObject::connect(&form, &TMainForm::quit, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    shell.setOwnerWindow(static_cast<std::uintptr_t>(window.winId()));
    return app.exec();
}
