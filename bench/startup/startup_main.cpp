// Runs the program's start-up exactly as the real program does — the application, the
// window and its creation — and ends where the window would be shown. With --no-window
// it creates only the form model, to tell the window's share from the model's.
#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "support/ScriptedDialogs.h"
#include "ui/MainWindow.h"

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    const bool withWindow = !(argc > 1 && std::strcmp(argv[1], "--no-window") == 0);
    std::unique_ptr<QCoreApplication> app;
    if (withWindow) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    ScriptedDialogs dialogs;
    const platform::SystemClock clock;
    SystemProcessStarter processes;
    FormEnvironment environment;
    environment.executablePath =
        platform::fromNative(QCoreApplication::applicationFilePath().toLocal8Bit().toStdString());
    environment.dialogs = &dialogs;
    environment.clock = &clock;
    environment.processes = &processes;
    environment.locale = platform::LocaleFormat::system();
    TMainForm form(environment);
    std::unique_ptr<MainWindow> window;
    if (withWindow) {
        window = std::make_unique<MainWindow>(form);
    }
    form.FormCreate();
    return dialogs.errors().empty() ? 0 : 1;
}
