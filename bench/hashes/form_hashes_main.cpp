// "Generate local hashes" as the window runs it: a form started without configuration (so
// its protocol goes to the default log file beside a scratch executable path), a Yes to the
// question, the scan of GAME\program into the hash pane with a protocol line per file, and
// the hash table file.
//
// usage: quorrel-bench-form-hashes GAME [watched]
// "watched" gives the form a progress service that never shows or cancels, as the window
// has one.

#include "FormBench.h"
#include "core/form/TMainForm.h"
#include "support/FakeProgress.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool watched = argc == 3 && std::string(argv[2]) == "watched";
    if (argc != 2 && !watched) {
        return bench::usage(argv[0], "GAME [watched]");
    }
    bench::FormServices services;
    if (!services.ready()) {
        return 2;
    }
    FakeProgress progress;
    TMainForm form(services.environment(watched ? &progress : nullptr));
    form.FormCreate();
    if (!bench::enterGame(argv[1])) {
        return 2;
    }
    form.guard([&] { form.a4GenerateLocalHashtableExecute(); });
    const int code = bench::errorStatus(services.dialogs);
    std::cout << form.m4Hashes.lineCount() << " hash lines, " << form.m4Log.lineCount()
              << " protocol lines\n";
    return code;
}
