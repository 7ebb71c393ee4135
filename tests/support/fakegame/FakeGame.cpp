// Stands in for the game in tests: records how it was started, writes the game's three logs
// into its working directory, waits as told and exits.
//
//   QUORREL_FAKE_GAME_SLEEP_MS=<n>    sleep n milliseconds before writing the logs
//   QUORREL_FAKE_GAME_UNTIL=<file>    wait until that file exists before writing the logs
//   QUORREL_FAKE_GAME_LIVE=<folder>   write the logs step by step as a game does while it
//                                     runs (see playLive), going on to step k+1 only once
//                                     <folder>/go-<k> exists
//   QUORREL_FAKE_GAME_EXIT=<n>        end with exit code n
//   QUORREL_FAKE_GAME_CRASH=1         end as a crash: SIGABRT, or on Windows an access
//                                     violation that nothing handles
//
// "launch.txt" gets the working directory on its first line and then one argument a line.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Bounded, so that a test that fails never leaves a game behind for long.
void waitFor(const std::filesystem::path& file, int tries = 3000) {
    for (int i = 0; i < tries && !std::filesystem::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void write(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

void append(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::app) << bytes;
}

// The logs as a running game writes them: line by line, an entry's second line at first
// without its line break, one log deleted and made anew, one shortened in place, and the
// error log written anew with its first bytes changed.
void playLive(const std::filesystem::path& folder) {
    const auto step = [&folder](int k) { waitFor(folder / ("go-" + std::to_string(k)), 1000); };
    write("error.log", "RUNTIME error - file: a.c; line: 1\r\nbad");
    write("compile.log", "Compiling a.c\r\nCompiling b.c\r\n");
    write("system.log", "system line 1\r\nsystem line 2\r\n");
    step(1);
    append("error.log", "\r\nRUNTIME error - file: a.c; line: 1\r\nbad\r\n");
    append("error.log", "COMPILE error - file: b.c; line: 2\r\nworse\r\n");
    step(2);
    std::filesystem::remove("system.log");
    write("system.log", "new system\r\n");
    write("compile.log", "Compiling c.c\r\n");
    step(3);
    write("error.log", "RUNTIME error - file: a.c; line: 1\r\nother\r\n"
                       "RUNTIME error - file: a.c; line: 1\r\nother\r\n"
                       "RUNTIME error - file: c.c; line: 3\r\nthird\r\n"
                       "RUNTIME error - file: c.c; line: 3\r\nthird\r\n");
    step(4);
}

[[noreturn]] void crash() {
#ifdef _WIN32
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#endif
    std::abort();
}

} // namespace

int main(int argc, char** argv) {
    {
        std::ofstream launch("launch.txt", std::ios::binary);
        launch << std::filesystem::current_path().string() << '\n';
        for (int i = 0; i < argc; ++i) {
            launch << argv[i] << '\n';
        }
    }
    if (const char* ms = std::getenv("QUORREL_FAKE_GAME_SLEEP_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoll(ms)));
    }
    if (const char* until = std::getenv("QUORREL_FAKE_GAME_UNTIL")) {
        waitFor(until);
    }
    if (const char* live = std::getenv("QUORREL_FAKE_GAME_LIVE")) {
        playLive(live);
    } else {
        write("error.log", "RUNTIME error - file: quests\\quests.c; line: 7\r\nno such quest\r\n");
        write("compile.log", "Compiling quests.c ... ok\r\n");
        write("system.log", "Engine started\r\nEngine stopped\r\n");
    }
    if (const char* crashes = std::getenv("QUORREL_FAKE_GAME_CRASH");
        crashes != nullptr && std::string(crashes) == "1") {
        crash();
    }
    if (const char* code = std::getenv("QUORREL_FAKE_GAME_EXIT")) {
        return std::atoi(code);
    }
    return 0;
}
