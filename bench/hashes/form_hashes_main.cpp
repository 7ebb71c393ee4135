// "Generate local hashes" as the window runs it: a form started without configuration (so
// its protocol goes to the default log file beside a scratch executable path), a Yes to the
// question, the scan of GAME\program into the hash pane with a protocol line per file, and
// the hash table file.
//
// usage: quorrel-bench-form-hashes GAME [watched]
// "watched" gives the form a progress service that never shows or cancels, as the window
// has one.

#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "support/FakeProgress.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool watched = argc == 3 && std::string(argv[2]) == "watched";
    if (argc != 2 && !watched) {
        std::cerr << "usage: " << argv[0] << " GAME [watched]\n";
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
        FakeProgress progress;
        dialogs.setDefaultAnswer(true);
        const platform::SystemClock clock;
        SystemProcessStarter processes;
        FormEnvironment env;
        env.executablePath = platform::fromNative(scratch + "/Quorrel.exe");
        env.dialogs = &dialogs;
        env.clock = &clock;
        env.processes = &processes;
        env.locale = platform::LocaleFormat::system();
        if (watched) {
            env.progress = &progress;
        }
        TMainForm form(std::move(env));
        form.FormCreate();
        if (!platform::setCurrentDirectory(platform::fromNative(argv[1]))) {
            std::cerr << "cannot change to " << argv[1] << "\n";
            code = 2;
        } else {
            form.guard([&] { form.a4GenerateLocalHashtableExecute(); });
            if (!dialogs.errors().empty()) {
                std::cerr << dialogs.errors().front() << "\n";
                code = 1;
            }
            std::cout << form.m4Hashes.lineCount() << " hash lines, " << form.m4Log.lineCount()
                      << " protocol lines\n";
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return code;
}
