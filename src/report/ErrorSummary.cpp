#include "report/ErrorSummary.h"

#include "platform/CodePage.h"
#include "util/_4str32.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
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

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

using Entry = ErrorSummary::Entry;

// The fields of recordFromEntry, as views.
Entry entryOf(std::string_view firstLine, std::string_view secondLine, std::size_t count) {
    return {count, trimmed(extractFieldView(firstLine, "-", 1)),
            trimmed(extractFieldView(firstLine, ":;", 2)),
            trimmed(extractFieldView(firstLine, ":;", 4)), trimmed(secondLine)};
}

// The text that sortText makes of the entry's record, as the pieces it is joined from.
using Joined = std::array<std::string_view, 7>;

Joined joined(const Entry& e) {
    return {e.type, "\tprogram\\", e.file, "\t", e.line, "\t", e.error};
}

// Compares two joined texts as `compare` compares whole texts, without joining them: piece
// by piece, in slices of equal length, and the shorter text first where one is the other's
// start.
template <class Compare> int compareJoined(const Joined& a, const Joined& b, Compare compare) {
    std::size_t i = 0;
    std::size_t j = 0;
    std::string_view x = a[0];
    std::string_view y = b[0];
    for (;;) {
        while (x.empty() && i + 1 < a.size()) {
            x = a[++i];
        }
        while (y.empty() && j + 1 < b.size()) {
            y = b[++j];
        }
        if (x.empty() || y.empty()) {
            return x.empty() ? (y.empty() ? 0 : -1) : 1;
        }
        const std::size_t k = std::min(x.size(), y.size());
        if (const int c = compare(x.substr(0, k), y.substr(0, k)); c != 0) {
            return c;
        }
        x.remove_prefix(k);
        y.remove_prefix(k);
    }
}

// Where two texts of equal length first differ; their length when they do not. Eight bytes
// at a time: the keys of a large log share long starts.
std::size_t firstDifference(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) {
                return i + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
            }
        }
    }
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

// platform::compareText of two texts of equal length, by the same lower-case table.
class FoldedCompare {
public:
    FoldedCompare() {
        for (std::size_t c = 0; c < lower_.size(); ++c) {
            lower_[c] = platform::lowerByte(static_cast<unsigned char>(c));
        }
    }
    int operator()(std::string_view a, std::string_view b) const {
        std::size_t i = 0;
        while ((i += firstDifference(a.substr(i), b.substr(i))) < a.size()) {
            const int x = lower_[static_cast<unsigned char>(a[i])];
            const int y = lower_[static_cast<unsigned char>(b[i])];
            if (x != y) {
                return x < y ? -1 : 1;
            }
            ++i;
        }
        return 0;
    }

private:
    std::array<unsigned char, 256> lower_{};
};

// compareKeys over the entries' records.
struct EntryLess {
    FoldedCompare folded;
    bool operator()(const Entry& a, const Entry& b) const {
        if (a.count != b.count) {
            return a.count < b.count;
        }
        const Joined x = joined(a);
        const Joined y = joined(b);
        if (const int c = compareJoined(x, y, std::cref(folded)); c != 0) {
            return c < 0;
        }
        return compareJoined(
                   x, y, [](std::string_view p, std::string_view q) { return p.compare(q); }) < 0;
    }
};

std::vector<Entry> summarise(std::vector<Item>& items) {
    std::vector<Entry> entries;
    {
        const std::vector<Run> runs = identicalRuns(items);
        entries.reserve(runs.size());
        for (const Run& run : runs) {
            entries.push_back(entryOf(run.item->firstLine(), run.item->secondLine(), run.count));
        }
    }
    // The entries view the log, not the items: those go before the sort.
    items = std::vector<Item>();
    const EntryLess less;
    std::sort(entries.begin(), entries.end(), std::cref(less));
    return entries;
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

namespace {

std::vector<Item> itemsOf(std::span<const std::string_view> lines) {
    std::vector<Item> items;
    items.reserve((lines.size() + 1) / 2);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        items.push_back(
            makeItem(lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string_view{}));
    }
    return items;
}

std::vector<Item> itemsOf(std::string_view text) {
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
    return items;
}

std::vector<ErrorRecord> recordsOf(const ErrorSummary& summary) {
    std::vector<ErrorRecord> records;
    records.reserve(summary.size());
    for (std::size_t i = 0; i < summary.size(); ++i) {
        records.push_back(summary.record(i));
    }
    return records;
}

} // namespace

ErrorSummary::ErrorSummary(std::string_view text) {
    std::vector<Item> items = itemsOf(text);
    entries_ = summarise(items);
}

ErrorSummary::ErrorSummary(std::span<const std::string_view> lines) {
    std::vector<Item> items = itemsOf(lines);
    entries_ = summarise(items);
}

ErrorRecord ErrorSummary::record(std::size_t index) const {
    const Entry& e = entries_.at(index);
    ErrorRecord r;
    r.count = e.count;
    r.type = e.type;
    r.file.reserve(8 + e.file.size());
    r.file = "program\\";
    r.file += e.file;
    r.line = e.line;
    r.error = e.error;
    return r;
}

std::vector<ErrorRecord> summariseLines(std::span<const std::string_view> lines) {
    return recordsOf(ErrorSummary(lines));
}

std::vector<ErrorRecord> summariseText(std::string_view text) {
    return recordsOf(ErrorSummary(text));
}

} // namespace report
