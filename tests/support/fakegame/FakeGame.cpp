// Stands in for the game in tests: records how it was started, writes the game's three logs
// into its working directory, waits as told and exits.
//
//   QUORREL_FAKE_GAME_SLEEP_MS=<n>    sleep n milliseconds before writing the logs
//   QUORREL_FAKE_GAME_UNTIL=<file>    wait until that file exists before writing the logs
//
// "launch.txt" gets the working directory on its first line and then one argument a line.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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
        // Bounded, so that a test that fails never leaves a game behind for long.
        for (int i = 0; i < 3000 && !std::filesystem::exists(until); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::ofstream("error.log", std::ios::binary)
        << "RUNTIME error - file: quests\\quests.c; line: 7\r\nno such quest\r\n";
    std::ofstream("compile.log", std::ios::binary) << "Compiling quests.c ... ok\r\n";
    std::ofstream("system.log", std::ios::binary) << "Engine started\r\nEngine stopped\r\n";
    return 0;
}
