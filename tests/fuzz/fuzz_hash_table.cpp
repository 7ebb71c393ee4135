// Hash-table lines and lookups: the index answers every lookup as the search from the top
// does, a date field is a number or a ConvertError, and a hash line of any name that a
// table can hold gives its path and checksum back.
#include "FuzzInput.h"

#include "hashes/HashTable.h"
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

template <typename F> bool raisesOnlyConvertError(F&& f) {
    try {
        f();
    } catch (const platform::ConvertError&) {
    }
    return true;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::string name(input.field());
    const std::string table(input.rest());

    // A line for the name, looked up by the name in any letter case.
    if (hashes::fitsTableLine(name)) {
        const hashes::ScannedFile file{name, "6b9b9319", 1100000000};
        const std::string line = hashes::hashLine(file, platform::LocaleFormat{});
        const hashes::HashLineFields fields = hashes::splitHashLine(line);
        require(fields.path == platform::lowerCase(name));
        require(fields.checksum == "6b9b9319");
        require(hashes::TableIndex(line).fileDate(name) ==
                hashes::packedDateField(fields.packedDate));
    }

    const hashes::TableIndex index(table);
    std::vector<std::string> paths{name, platform::lowerCase(name), ""};
    hashes::forEachTableLine(table, [&paths](const hashes::TableLine& line) {
        paths.emplace_back(hashes::splitHashLine(line.text).path);
        return line.number >= 16;
    });
    for (const std::string& path : paths) {
        require(index.find(path) == hashes::findHashLine(table, path));
        require(index.checksum(path) == hashes::tableChecksum(table, path));
        raisesOnlyConvertError(
            [&] { require(index.fileDate(path) == hashes::tableFileDate(table, path)); });
    }
    return 0;
}
