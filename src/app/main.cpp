#include "core/SystemProcessStarter.h"
#include "core/SystemShell.h"
#include "core/TMainForm.h"
#include "game/GameFinder.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"
#include "ui/QtProgress.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QtDialogs dialogs;
    QtProgress progress;
    SystemShell shell;
    const platform::SystemClock clock;
    FormEnvironment environment;
    environment.executablePath = platform::executablePath(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i) {
        environment.arguments.emplace_back(argv[i]);
    }
    environment.dialogs = &dialogs;
    environment.progress = &progress;
    environment.clock = &clock;
    environment.shell = &shell;
    environment.locale = platform::LocaleFormat::system();
    SystemProcessStarter processes;
    environment.processes = &processes;
    // While the game runs the window repaints and serves its actions.
    environment.processEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };

    environment.findGames = [](const std::string& configured) {
        std::vector<std::string> folders;
        for (const game::FoundGame& found :
             game::FindGames(game::SearchPlaces::system(), configured)) {
            folders.push_back(found.directory);
        }
        return folders;
    };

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
