// "Generate local hashes" as the window runs it, offscreen: the form with its real window
// (every pane bound to its view) and the window's progress dialog, a Yes to the question,
// then the scan of GAME\program. Prints the milliseconds from the action to the table
// written and every view caught up, and whether the log file holds every protocol line.
//
// usage: QT_QPA_PLATFORM=offscreen quorrel-bench-window-hashes GAME

#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/ScriptedDialogs.h"
#include "ui/MainWindow.h"
#include "ui/QtProgress.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " GAME\n";
        return 2;
    }
    std::string scratch =
        (std::filesystem::temp_directory_path() / "quorrel-bench-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        std::cerr << "cannot make a scratch directory\n";
        return 2;
    }
    int code = 0;
    {
        ScriptedDialogs dialogs;
        dialogs.setDefaultAnswer(true);
        QtProgress progress;
        const platform::SystemClock clock;
        SystemProcessStarter processes;
        FormEnvironment env;
        env.executablePath = platform::fromNative(scratch + "/Quorrel.exe");
        env.dialogs = &dialogs;
        env.clock = &clock;
        env.processes = &processes;
        env.progress = &progress;
        env.locale = platform::LocaleFormat::system();
        TMainForm form(std::move(env));
        MainWindow window(form);
        progress.setParent(&window);
        form.FormCreate();
        window.show();
        QApplication::processEvents(QEventLoop::AllEvents);
        if (!platform::setCurrentDirectory(platform::fromNative(argv[1]))) {
            std::cerr << "cannot change to " << argv[1] << "\n";
            code = 2;
        } else {
            QElapsedTimer timer;
            timer.start();
            form.guard([&] { form.a4GenerateLocalHashtableExecute(); });
            // The views take what the scan left them as the window's event loop would.
            QApplication::processEvents(QEventLoop::AllEvents);
            const qint64 elapsed = timer.elapsed();
            if (!dialogs.errors().empty()) {
                std::cerr << dialogs.errors().front() << "\n";
                code = 1;
            }
            const bool logComplete =
                platform::readFile(form.LogFileName()) == form.m4Log.savedBytes();
            if (!logComplete) {
                code = 1;
            }
            std::cout << "scan_ms " << elapsed << " hash_lines " << form.m4Hashes.lineCount()
                      << " protocol_lines " << form.m4Log.lineCount() << " log_complete "
                      << (logComplete ? "yes" : "no") << "\n";
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return code;
}
