#include "QuorrelVersion.h"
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
#include "util/FileSet.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* helpText =
    "Usage: quorrel [system]\n"
    "       quorrel --help | --version\n"
    "\n"
    "Quorrel sits beside a Zorv game: it checks the game directory, reads and writes the\n"
    "build settings a player changes, starts the game and reports its script errors, and\n"
    "keeps hash tables of the script tree.\n"
    "\n"
    "  system       show the System page and the game-directory page from the start\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "The same work without a window: quorrel-cli --help.\n";

// "quorrel --version" and "quorrel --help" print where the program was started from,
// without a display; a program started without a console (a Windows window program from
// Explorer or a shortcut) has nowhere to print, and shows the text in a box instead.
int printOrShow(int argc, char** argv, const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) {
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
        return printOrShow(argc, argv, std::string("quorrel ") + kQuorrelVersion + "\n");
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        return printOrShow(argc, argv, helpText);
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
