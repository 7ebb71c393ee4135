// "Generate local hashes" as the window runs it, offscreen: the form with its real window
// (every pane bound to its view) and the window's progress dialog, a Yes to the question,
// then the scan of GAME\program. Prints the milliseconds from the action to the table
// written and every view caught up, and whether the log file holds every protocol line.
//
// usage: QT_QPA_PLATFORM=offscreen quorrel-bench-window-hashes GAME

#include "FormBench.h"
#include "core/form/TMainForm.h"
#include "platform/Files.h"
#include "ui/MainWindow.h"
#include "ui/QtProgress.h"

#include <QApplication>
#include <QElapsedTimer>

#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        return bench::usage(argv[0], "GAME");
    }
    bench::FormServices services;
    if (!services.ready()) {
        return 2;
    }
    QtProgress progress;
    TMainForm form(services.environment(&progress));
    MainWindow window(form);
    progress.setParent(&window);
    form.FormCreate();
    window.show();
    QApplication::processEvents(QEventLoop::AllEvents);
    if (!bench::enterGame(argv[1])) {
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    form.guard([&] { form.a4GenerateLocalHashtableExecute(); });
    // The views take what the scan left them as the window's event loop would.
    QApplication::processEvents(QEventLoop::AllEvents);
    const qint64 elapsed = timer.elapsed();
    int code = bench::errorStatus(services.dialogs);
    const bool logComplete = platform::readFile(form.LogFileName()) == form.m4Log.savedBytes();
    if (!logComplete) {
        code = 1;
    }
    std::cout << "scan_ms " << elapsed << " hash_lines " << form.m4Hashes.lineCount()
              << " protocol_lines " << form.m4Log.lineCount() << " log_complete "
              << (logComplete ? "yes" : "no") << "\n";
    return code;
}
