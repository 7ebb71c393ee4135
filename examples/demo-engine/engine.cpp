// Stand-in for the game on Windows, where the demo's shell script cannot run: plays a few
// seconds' worth of errors into the game's three logs, as that script does, and exits.
// It runs in the game directory, as the game does, and writes fresh logs on every run.
// QUORREL_DEMO_SECONDS=<n> makes it play n seconds before it quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace {

std::string now() {
    const std::time_t t = std::time(nullptr);
    char text[32] = {};
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool write(const char* name, const char* mode, const std::string& text) {
    std::FILE* file = std::fopen(name, mode);
    if (file == nullptr) {
        std::perror(name);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

int seconds() {
    const char* value = std::getenv("QUORREL_DEMO_SECONDS");
    if (value == nullptr || *value == '\0') {
        return 0;
    }
    int n = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || n > 3600) {
            return 0;
        }
        n = n * 10 + (*c - '0');
    }
    return n;
}

}  // namespace

int main() {
    bool ok = write("system.log", "wb",
                    "Engine started " + now() +
                        "\r\n"
                        "Loading program\\quests\\quests.c\r\n"
                        "Loading program\\ships\\ships.c\r\n");
    ok = write("compile.log", "wb",
               "Compiling program\\quests\\quests.c ... ok\r\n"
               "Compiling program\\ships\\ships.c ... 1 warning\r\n") &&
         ok;
    ok = write("error.log", "wb", "") && ok;
    std::this_thread::sleep_for(std::chrono::seconds(seconds()));
    std::string errors;
    for (int i = 0; i < 3; ++i) {
        errors +=
            "RUNTIME error - file: quests\\quests.c; line: 143\r\n"
            "function 'SetQuestHeader': no such quest 'Smugglers'\r\n";
    }
    errors +=
        "COMPILE warning - file: ships\\ships.c; line: 77\r\n"
        "undefined variable 'iShipType'; 0 used\r\n"
        "RUNTIME error - file: characters\\officers.c; line: 12\r\n"
        "officer index out of range\r\n";
    ok = write("error.log", "wb", errors) && ok;
    ok = write("system.log", "ab", "Engine stopped " + now() + "\r\n") && ok;
    return ok ? 0 : 1;
}
