// The wait for the game: how much processor time the tool spends while a game runs, and how
// often the window gets to handle its events. The game is a script that sleeps; the same
// script waited for with one blocking waitpid is the floor.
//
//   quorrel-game-wait [seconds]     (default 3)
#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// User plus system time of this process alone: RUSAGE_SELF leaves children out, so the script's
// own work is not charged to either way of waiting.
double cpuMilliseconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // For example, 1 s and 250000 us give 1250 ms.
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi turns text that is no number into 0, which max raises to 1, so the script sleeps for at
    // least a second.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // The process id keeps runs at the same time out of each other's folder.
    const std::filesystem::path game = std::filesystem::temp_directory_path() /
                                       ("quorrel-game-wait-" + std::to_string(::getpid()));
    std::filesystem::create_directories(game);
    const std::filesystem::path engine = game / "engine.exe";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before anything runs it.
    std::ofstream(engine) << "#!/bin/sh\nsleep " << seconds << "\n";
    std::filesystem::permissions(engine, std::filesystem::perms::owner_all);

    // The floor: one blocking wait.
    {
        const double cpu = cpuMilliseconds();
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        // The child becomes the script. If execl fails, _exit ends it without running the parent's
        // exit handlers or flushing its copied output buffers.
        if (pid == 0) {
            ::execl(engine.c_str(), "engine.exe", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::waitpid(pid, nullptr, 0);
        std::printf("blocking waitpid   : wall %7.0f ms, cpu %6.1f ms\n", since(start),
                    cpuMilliseconds() - cpu);
    }

    // The environment keeps pointers to these locals; declared before the form, they are destroyed
    // after it.
    ScriptedDialogs dialogs;
    const platform::SystemClock clock;
    SystemProcessStarter processes;
    FormEnvironment environment;
    environment.executablePath = platform::fromNative((game / "quorrel").string());
    environment.dialogs = &dialogs;
    environment.clock = &clock;
    environment.processes = &processes;
    int turns = 0;
    double longestGap = 0;
    auto last = Clock::now();
    // A gap runs from the end of one event turn to the start of the next, so time spent inside
    // processEvents is left out. With turns ending at 100 ms and starting again at 150 ms, the gap
    // is 50 ms.
    environment.processEvents = [&] {
        ++turns;
        longestGap = std::max(longestGap, since(last));
        QCoreApplication::processEvents();
        last = Clock::now();
    };
    TMainForm form(environment);
    // The script is named without its folder below, so the game folder has to be current first.
    platform::setCurrentDirectory(platform::fromNative(game.string()));
    const double cpu = cpuMilliseconds();
    const auto start = Clock::now();
    // Restarts the gap measurement, or building the form would count as part of the first gap.
    last = start;
    const bool started = form.RunAndWait("engine.exe", "", ".\\", true, true);
    std::printf("RunAndWait         : wall %7.0f ms, cpu %6.1f ms, started %d, %d event turns, "
                "longest gap between them %.0f ms\n",
                since(start), cpuMilliseconds() - cpu, started ? 1 : 0, turns, longestGap);
    std::filesystem::remove_all(game);
    return started ? 0 : 1;
}
