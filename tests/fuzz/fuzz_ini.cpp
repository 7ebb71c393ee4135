// The ini reader and writer on any file: neither crashes, a write that succeeds reads back,
// and a written key leaves every other key's value as it was.
#include "FuzzInput.h"

#include "platform/Error.h"
#include "platform/Ini.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Aborts because the fuzzer takes a crash as its finding; unlike assert, this check stays in
// builds that define NDEBUG.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Names and values the profile rules keep as they stand: letters and digits.
bool plain(std::string_view text) {
    // An empty or very long text counts as not plain, so the round trip below is not demanded of
    // it.
    if (text.empty() || text.size() > 64) {
        return false;
    }
    for (const char c : text) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

// Folds ASCII letters only, whatever the locale.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The static is set on the first call, so the path stays the same for the whole process; the
// process id keeps parallel fuzzers out of each other's file.
const std::string& iniPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir ? dir : "/tmp") + "/quorrel-fuzz-" + std::to_string(::getpid()) +
               ".ini";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::string section(input.field());
    const std::string key(input.field());
    const std::string value(input.field());
    const std::string other(input.field());
    const std::string content(input.rest());
    {
        // The enclosing block closes the stream, which flushes the content before the reader opens
        // the path.
        std::ofstream file(iniPath(), std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    const std::string path = iniPath();
    // Must be read before the write. "-" stands for a missing key, so a key that is absent both
    // times compares equal.
    const std::string before = platform::readProfileString(path, section, other, "-");
    // The result is dropped; this call only has to come back.
    platform::readProfileString(path, section, key, "default");
    try {
        platform::writeProfileString(path, section, key, value);
    } catch (const platform::Error&) {
        // Refusing a write is allowed, so the run ends here without a finding.
        std::remove(path.c_str());
        return 0;
    }
    if (plain(section) && plain(key) && plain(value)) {
        require(platform::readProfileString(path, section, key, "") == value);
        // With "Key" and "KEY" both names mean one entry, whose value rightly changes, so such
        // pairs are left out.
        if (plain(other) && lower(other) != lower(key)) {
            require(platform::readProfileString(path, section, other, "-") == before);
        }
    }
    std::remove(path.c_str());
    return 0;
}
