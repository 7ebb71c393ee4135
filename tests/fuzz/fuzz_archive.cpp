// Archives as the repair reads them: whatever the bytes, every file handed on has a name
// that stays below the source's top (no "..", no drive, no root, no empty name), and the
// reading ends with the files or with one of the repair's own errors.
#include "FuzzInput.h"

#include "platform/Error.h"
#include "repair/Source.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A name of the tool's form that leads nowhere outside the folder it is taken below.
bool staysBelow(const std::string& name) {
    if (name.empty() || name.front() == '\\' || name.find(':') != std::string::npos) {
        return false;
    }
    std::size_t begin = 0;
    while (begin <= name.size()) {
        std::size_t end = name.find('\\', begin);
        if (end == std::string::npos) {
            end = name.size();
        }
        const std::string part = name.substr(begin, end - begin);
        if (part.empty() || part == "..") {
            return false;
        }
        begin = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    // A name as an archive may hold it.
    const std::string name(input.field());
    if (repair::refusedNameReason(name).empty()) {
        std::string joined;
        for (std::size_t begin = 0; begin <= name.size();) {
            std::size_t end = name.find('/', begin);
            if (end == std::string::npos) {
                end = name.size();
            }
            const std::string part = name.substr(begin, end - begin);
            if (!part.empty() && part != ".") {
                joined += (joined.empty() ? "" : "/") + part;
            }
            begin = end + 1;
        }
        require(joined.empty() || staysBelow(repair::toolNameOf(joined)));
    }

    // The rest as an archive.
    static const std::string path = "/tmp/quorrel-fuzz-archive-" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(input.rest().data(), static_cast<std::streamsize>(input.rest().size()));
    try {
        const auto source = repair::openSource(path);
        try {
            repair::programRoot(*source);
        } catch (const repair::SourceError&) {
        }
        source->visitFiles(
            [](const repair::SourceFile& file, repair::FileBytes& bytes) {
                require(staysBelow(file.name));
                std::string content;
                std::string refusal;
                if (bytes.read(content, refusal)) {
                    require(file.size == 0 || content.size() <= file.size);
                }
            },
            {});
    } catch (const repair::SourceError&) {
    } catch (const repair::SourceBroken&) {
    }
    std::remove(path.c_str());
    return 0;
}
