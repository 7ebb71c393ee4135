#include "hashes/HashTable.h"

#include "hashes/FileChecksum.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "util/LineList.h"
#include "util/_4str32.h"

#include <algorithm>
#include <charconv>

namespace hashes {

namespace {
constexpr std::string_view crlf = "\r\n";

// The scan's files as table lines, each in the form a line list holds it.
void scanTable(std::string_view directory, std::size_t pathStart,
               const platform::LocaleFormat& locale, const TableSink& sink,
               const ScanErrorSink& error) {
    ScanOptions options;
    options.onError = error;
    ScanTree(
        directory,
        [&](const ScannedFile& file) {
            const std::string line = NormalizeLineBreaks(HashLine(file, locale, pathStart));
            sink(file, line);
        },
        options);
}
} // namespace

std::string HashLine(const ScannedFile& file, const platform::LocaleFormat& locale,
                     std::size_t pathStart) {
    const platform::DateTime when = platform::localFileTime(file.modified);
    std::string line = platform::lowerCase(
        std::string_view(file.path).substr(std::min(pathStart, file.path.size())));
    line += '\t';
    line += file.checksum;
    line += '\t';
    line += std::to_string(PackDate(when));
    line += '\t';
    line += DateText(when, locale);
    return line;
}

std::string ScanProtocolLine(const ScannedFile& file) {
    std::string line;
    line.reserve(4 + file.checksum.size() + 3 + file.path.size());
    line += "    ";
    line += file.checksum;
    line += " : ";
    line += file.path;
    return line;
}

std::string BuildScanRoot(std::string_view folder) {
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.remove_suffix(1);
    }
    return std::string(folder);
}

void ScanLocalTable(std::string_view directory, const platform::LocaleFormat& locale,
                    const TableSink& sink, const ScanErrorSink& error) {
    scanTable(directory, 0, locale, sink, error);
}

void ScanBuildTable(std::string_view folder, const platform::LocaleFormat& locale,
                    const TableSink& sink, const ScanErrorSink& error) {
    // Every path begins with the folder and one separator, which the table leaves out: a
    // drive's root, a network share and a POSIX folder alike give relative paths, and a
    // folder's name that recurs deeper in its own tree stays there.
    const std::string root = BuildScanRoot(folder);
    scanTable(root, root.size() + 1, locale, sink, error);
}

std::optional<std::string_view> FindHashLine(std::string_view tableText, std::string_view path) {
    const std::string wanted = platform::lowerCase(path);
    std::size_t begin = 0;
    while (begin < tableText.size()) {
        auto end = tableText.find(crlf, begin);
        if (end == std::string_view::npos) {
            end = tableText.size();
        }
        const std::string_view line = tableText.substr(begin, end - begin);
        const std::string_view field = line.substr(0, line.find('\t'));
        if (field.size() == wanted.size()) {
            bool same = true;
            for (std::size_t i = 0; i < field.size() && same; ++i) {
                same = platform::lowerByte(static_cast<unsigned char>(field[i])) ==
                       static_cast<unsigned char>(wanted[i]);
            }
            if (same) {
                return line;
            }
        }
        begin = end + crlf.size();
    }
    return std::nullopt;
}

std::int32_t PackedDateField(std::string_view field) {
    std::string_view digits = field;
    bool signOk = true;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        signOk = !digits.starts_with('-');
    }
    std::int32_t value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (!signOk || digits.empty() || error != std::errc() || end != last) {
        throw platform::ConvertError("'" + std::string(field) + "' is not a valid integer value");
    }
    return value;
}

std::int32_t TableFileDate(std::string_view tableText, std::string_view path) {
    const auto line = FindHashLine(tableText, path);
    return line ? PackedDateField(ExtractFieldView(*line, "\t", 3)) : 0;
}

std::string TableChecksum(std::string_view tableText, std::string_view path) {
    const auto line = FindHashLine(tableText, path);
    return line ? ExtractField(*line, "\t", 2) : std::string("00000000");
}

} // namespace hashes
