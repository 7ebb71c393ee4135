#include "report/ErrorSummary.h"

#include "platform/CodePage.h"
#include "util/_4str32.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace report {

namespace {

constexpr char tab = '\t';

// The entries live side by side in one buffer, each as its first line, a TAB and its
// second line; sorting then moves small items, never the texts.
struct Entry {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t firstLength = 0; // where the entry's own TAB sits
};

struct EntryTable {
    std::string text;
    std::vector<Entry> entries;

    std::string_view view(const Entry& e) const { return {text.data() + e.offset, e.length}; }
};

EntryTable collectEntries(std::span<const std::string_view> lines) {
    EntryTable table;
    const std::size_t count = (lines.size() + 1) / 2;
    std::size_t bytes = 0;
    for (const auto line : lines) {
        bytes += line.size();
    }
    table.text.reserve(bytes + count);
    table.entries.reserve(count);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const std::string_view first = lines[i];
        const std::string_view second = i + 1 < lines.size() ? lines[i + 1] : std::string_view{};
        Entry e;
        e.offset = table.text.size();
        e.firstLength = first.size();
        table.text.append(first);
        table.text.push_back(tab);
        table.text.append(second);
        e.length = table.text.size() - e.offset;
        table.entries.push_back(e);
    }
    return table;
}

const std::array<unsigned char, 256>& foldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) {
            t[static_cast<std::size_t>(i)] = platform::lowerByte(static_cast<unsigned char>(i));
        }
        return t;
    }();
    return table;
}

// The order of entries: their case-folded bytes first, then the bytes themselves, then where
// the TAB sits, so that only entries made of the very same two lines compare equal and every
// run of equal entries is adjacent after the sort.
class EntryOrder {
public:
    explicit EntryOrder(const EntryTable& table) : table_(table), fold_(foldTable()) {}

    bool identical(const Entry& a, const Entry& b) const {
        return a.length == b.length && a.firstLength == b.firstLength &&
               std::memcmp(table_.text.data() + a.offset, table_.text.data() + b.offset,
                           a.length) == 0;
    }

    // The first position from `from` on where the two differ when folded, or the end of
    // the shorter one. Runs of equal bytes are skipped a word at a time.
    std::size_t foldedMismatch(const Entry& a, const Entry& b, std::size_t from) const {
        const char* pa = table_.text.data() + a.offset;
        const char* pb = table_.text.data() + b.offset;
        const std::size_t n = std::min(a.length, b.length);
        std::size_t i = from;
        while (i < n) {
            while (i + 8 <= n) {
                std::uint64_t x;
                std::uint64_t y;
                std::memcpy(&x, pa + i, 8);
                std::memcpy(&y, pb + i, 8);
                if (x != y) {
                    break;
                }
                i += 8;
            }
            if (i >= n) {
                break;
            }
            const auto ca = static_cast<unsigned char>(pa[i]);
            const auto cb = static_cast<unsigned char>(pb[i]);
            if (ca != cb && fold_[ca] != fold_[cb]) {
                return i;
            }
            ++i;
        }
        return n;
    }

    // Orders items whose entries are equal when folded (so of equal length) by their bytes,
    // then by where the TAB sits; nothing to do when they are all the same.
    template <typename It> void sortByBytes(It first, It last) const {
        const Entry& head = entry(first->index);
        if (std::all_of(first + 1, last,
                        [&](const auto& item) { return identical(head, entry(item.index)); })) {
            return;
        }
        std::sort(first, last, [this](const auto& x, const auto& y) {
            const Entry& a = entry(x.index);
            const Entry& b = entry(y.index);
            if (const int c = std::memcmp(table_.text.data() + a.offset,
                                          table_.text.data() + b.offset, a.length);
                c != 0) {
                return c < 0;
            }
            return a.firstLength < b.firstLength;
        });
    }

    // The folded bytes [depth, depth + 8) as a number that orders like them, padded with
    // zeros; `remaining` tells a padding zero from a NUL byte.
    std::uint64_t chunk(const Entry& e, std::size_t depth, std::uint32_t& remaining) const {
        const auto* p = reinterpret_cast<const unsigned char*>(table_.text.data() + e.offset);
        const std::size_t available = std::min<std::size_t>(e.length - depth, 8);
        remaining = static_cast<std::uint32_t>(available);
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < available; ++k) {
            value |= std::uint64_t{fold_[p[depth + k]]} << (56 - 8 * k);
        }
        return value;
    }

    const Entry& entry(std::uint32_t index) const { return table_.entries[index]; }

private:
    const EntryTable& table_;
    const std::array<unsigned char, 256>& fold_;
};

struct Item {
    std::uint64_t chunk;
    std::uint32_t remaining;
    std::uint32_t index;
};

// Sorts the entries eight folded bytes at a time: each step orders a group by a number held
// in the item itself, and only the runs that still agree go one step deeper. Before a step
// the group skips the bytes that all its entries share, so entries that are the same text
// (the common case in a game's log) or share long beginnings cost one pass, not one per step.
void sortEntries(std::vector<Item>& items, const EntryOrder& order) {
    struct Group {
        std::size_t first;
        std::size_t last;
        std::size_t depth;
    };
    const auto itemAt = [&items](std::size_t i) {
        return items.begin() + static_cast<std::ptrdiff_t>(i);
    };
    std::vector<Group> pending{{0, items.size(), 0}};
    while (!pending.empty()) {
        Group g = pending.back();
        pending.pop_back();
        if (g.last - g.first < 2) {
            continue;
        }
        const Entry& head = order.entry(items[g.first].index);
        std::size_t shared = head.length;
        bool sameLength = true;
        for (std::size_t i = g.first + 1; i < g.last; ++i) {
            const Entry& e = order.entry(items[i].index);
            shared = std::min(shared, order.foldedMismatch(head, e, g.depth));
            sameLength = sameLength && e.length == head.length;
        }
        if (sameLength && shared == head.length) {
            // Equal when folded: only the bytes themselves are left to order.
            order.sortByBytes(itemAt(g.first), itemAt(g.last));
            continue;
        }
        g.depth = shared;
        for (auto it = itemAt(g.first); it != itemAt(g.last); ++it) {
            it->chunk = order.chunk(order.entry(it->index), g.depth, it->remaining);
        }
        std::sort(itemAt(g.first), itemAt(g.last), [](const Item& a, const Item& b) {
            return a.chunk != b.chunk ? a.chunk < b.chunk : a.remaining < b.remaining;
        });
        std::size_t runStart = g.first;
        for (std::size_t i = g.first + 1; i <= g.last; ++i) {
            if (i < g.last && items[i].chunk == items[runStart].chunk &&
                items[i].remaining == items[runStart].remaining) {
                continue;
            }
            if (i - runStart > 1) {
                if (items[runStart].remaining == 8) {
                    pending.push_back({runStart, i, g.depth + 8});
                } else {
                    order.sortByBytes(itemAt(runStart), itemAt(i));
                }
            }
            runStart = i;
        }
    }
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

ErrorRecord RecordFromEntry(std::string_view firstLine, std::string_view secondLine,
                            std::size_t count) {
    ErrorRecord r;
    r.count = count;
    r.type = TrimText(ExtractFieldView(firstLine, "-", 1));
    r.file = "program\\" + TrimText(ExtractFieldView(firstLine, ":;", 2));
    r.line = TrimText(ExtractFieldView(firstLine, ":;", 4));
    r.error = TrimText(secondLine);
    return r;
}

std::string FormatRecord(const ErrorRecord& record) {
    return countText(record.count) + tab + sortText(record);
}

bool RecordLess(const ErrorRecord& a, const ErrorRecord& b) {
    return compareKeys(a.count, sortText(a), b.count, sortText(b)) < 0;
}

std::vector<ErrorRecord> SummariseLines(std::span<const std::string_view> lines) {
    const EntryTable table = collectEntries(lines);
    if (table.entries.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("error log has too many entries");
    }
    const EntryOrder order(table);
    std::vector<Item> items(table.entries.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = {0, 0, static_cast<std::uint32_t>(i)};
    }
    sortEntries(items, order);

    std::vector<ErrorRecord> records;
    for (std::size_t runStart = 0; runStart < items.size();) {
        const Entry& head = table.entries[items[runStart].index];
        std::size_t next = runStart + 1;
        while (next < items.size() && order.identical(head, table.entries[items[next].index])) {
            ++next;
        }
        const std::string_view text = table.view(head);
        records.push_back(RecordFromEntry(text.substr(0, head.firstLength),
                                          text.substr(head.firstLength + 1), next - runStart));
        runStart = next;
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

} // namespace report
