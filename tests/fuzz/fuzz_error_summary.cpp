// The error summary: every entry of the log is counted once, the records come in the
// report's order, and each block of the report is made of whole lines.
#include "report/ErrorSummary.h"
#include "report/ReportText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The entries of a text as the summary reads it: lines end at CR LF, a lone CR or a lone
// LF, two lines make an entry.
std::size_t entries(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++lines;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (i + 1 == text.size()) {
            ++lines;
        }
    }
    return (lines + 1) / 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto records = report::summariseText(text);
    std::size_t counted = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        counted += records[i].count;
        require(records[i].count > 0);
        require(i == 0 || !report::recordLess(records[i], records[i - 1]));
        std::string block;
        const report::FileStatus status = report::namesFile(records[i])
                                              ? report::FileStatus::Newer
                                              : report::FileStatus::NotNamed;
        report::appendErrorBlock(block, records[i], status, {});
        require(block.ends_with("\r\n"));
    }
    require(counted == entries(text));
    return 0;
}
