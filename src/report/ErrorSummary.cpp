#include "report/ErrorSummary.h"

#include "platform/CodePage.h"
#include "util/_4str32.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace report {

namespace {

constexpr char tab = '\t';

// An entry of the log: its first line and its second line, read in place, and a hash of
// both that brings equal entries together.
struct Item {
    std::uint64_t hash;
    const char* first;
    const char* second;
    std::uint32_t firstLength;
    std::uint32_t secondLength;

    std::string_view firstLine() const { return {first, firstLength}; }
    std::string_view secondLine() const { return {second, secondLength}; }
};

struct Run {
    const Item* item;
    std::size_t count;
};

bool identical(const Item& a, const Item& b) {
    return a.firstLine() == b.firstLine() && a.secondLine() == b.secondLine();
}

// The order of entries that bytes decide alone: by the first line, then by the second.
bool byBytes(const Item& a, const Item& b) {
    if (const int c = a.firstLine().compare(b.firstLine()); c != 0) {
        return c < 0;
    }
    return a.secondLine() < b.secondLine();
}

Item makeItem(std::string_view first, std::string_view second) {
    if (first.size() > std::numeric_limits<std::uint32_t>::max() ||
        second.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("error log line too long");
    }
    const std::uint64_t h1 = std::hash<std::string_view>()(first);
    const std::uint64_t h2 = std::hash<std::string_view>()(second);
    // Which line a byte belongs to matters: "a" + "bc" is another entry than "ab" + "c".
    const std::uint64_t hash =
        (h1 ^ (h2 + 0x9e3779b97f4a7c15ull + (h1 << 6) + (h1 >> 2))) * 0xff51afd7ed558ccdull +
        first.size();
    return {hash, first.data(), second.data(), static_cast<std::uint32_t>(first.size()),
            static_cast<std::uint32_t>(second.size())};
}

// Every set of identical entries as one run. The entries are sorted once, by their hash and
// then by where they lie, so equal entries end up together and each is read once, in memory
// order, to confirm it equals the first of its run; entries that share a hash without being
// equal are sorted by their bytes. Letter case counts: "Error" and "error" are two runs.
std::vector<Run> identicalRuns(std::vector<Item>& items) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.hash != b.hash ? a.hash < b.hash : std::less<>()(a.first, b.first);
    });
    std::vector<Run> runs;
    const auto at = [&items](std::size_t i) {
        return items.begin() + static_cast<std::ptrdiff_t>(i);
    };
    std::size_t start = 0;
    while (start < items.size()) {
        std::size_t end = start + 1;
        bool same = true;
        while (end < items.size() && items[end].hash == items[start].hash) {
            same = same && identical(items[start], items[end]);
            ++end;
        }
        if (same) {
            runs.push_back({&items[start], end - start});
            start = end;
            continue;
        }
        std::sort(at(start), at(end), byBytes);
        for (std::size_t i = start; i < end;) {
            std::size_t next = i + 1;
            while (next < end && identical(items[i], items[next])) {
                ++next;
            }
            runs.push_back({&items[i], next - i});
            i = next;
        }
        start = end;
    }
    return runs;
}

std::string countText(std::size_t count) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04zu", count);
    return buffer;
}

std::string sortText(const ErrorRecord& r) {
    std::string text;
    text.reserve(r.type.size() + r.file.size() + r.line.size() + r.error.size() + 3);
    text += r.type;
    text += tab;
    text += r.file;
    text += tab;
    text += r.line;
    text += tab;
    text += r.error;
    return text;
}

int compareKeys(std::size_t countA, std::string_view a, std::size_t countB, std::string_view b) {
    if (countA != countB) {
        return countA < countB ? -1 : 1;
    }
    if (const int c = platform::compareText(a, b); c != 0) {
        return c;
    }
    return a.compare(b);
}

} // namespace

ErrorRecord recordFromEntry(std::string_view firstLine, std::string_view secondLine,
                            std::size_t count) {
    ErrorRecord r;
    r.count = count;
    r.type = TrimText(extractFieldView(firstLine, "-", 1));
    r.file = "program\\" + TrimText(extractFieldView(firstLine, ":;", 2));
    r.line = TrimText(extractFieldView(firstLine, ":;", 4));
    r.error = TrimText(secondLine);
    return r;
}

std::string formatRecord(const ErrorRecord& record) {
    return countText(record.count) + tab + sortText(record);
}

bool recordLess(const ErrorRecord& a, const ErrorRecord& b) {
    return compareKeys(a.count, sortText(a), b.count, sortText(b)) < 0;
}

namespace {

std::vector<ErrorRecord> summarise(std::vector<Item>& items) {
    std::vector<ErrorRecord> records;
    for (const Run& run : identicalRuns(items)) {
        records.push_back(
            recordFromEntry(run.item->firstLine(), run.item->secondLine(), run.count));
    }
    std::vector<std::string> keys(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        keys[i] = sortText(records[i]);
    }
    std::vector<std::size_t> rank(records.size());
    std::iota(rank.begin(), rank.end(), std::size_t{0});
    std::sort(rank.begin(), rank.end(), [&](std::size_t a, std::size_t b) {
        return compareKeys(records[a].count, keys[a], records[b].count, keys[b]) < 0;
    });
    std::vector<ErrorRecord> sorted;
    sorted.reserve(records.size());
    for (const std::size_t i : rank) {
        sorted.push_back(std::move(records[i]));
    }
    return sorted;
}

// The next line of a text from `pos` on; a line ends at CR LF, a lone CR or a lone LF.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
    const char* begin = text.data() + pos;
    const std::size_t rest = text.size() - pos;
    const void* lf = std::memchr(begin, '\n', rest);
    const std::size_t lfAt =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : rest;
    const void* cr = std::memchr(begin, '\r', lfAt);
    if (cr) {
        const std::size_t crAt = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
        pos += crAt + (crAt + 1 < rest && begin[crAt + 1] == '\n' ? 2 : 1);
        return {begin, crAt};
    }
    pos += lfAt + (lf ? 1 : 0);
    return {begin, lfAt};
}

} // namespace

std::vector<ErrorRecord> summariseLines(std::span<const std::string_view> lines) {
    std::vector<Item> items;
    items.reserve((lines.size() + 1) / 2);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        items.push_back(
            makeItem(lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string_view{}));
    }
    return summarise(items);
}

std::vector<ErrorRecord> summariseText(std::string_view text) {
    std::vector<Item> items;
    // Error logs run at about a hundred bytes per entry.
    items.reserve(text.size() / 64 + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view first = nextLine(text, pos);
        const std::string_view second =
            pos < text.size() ? nextLine(text, pos) : std::string_view{};
        items.push_back(makeItem(first, second));
    }
    return summarise(items);
}

} // namespace report
