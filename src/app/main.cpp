#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "core/services/SystemShell.h"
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
