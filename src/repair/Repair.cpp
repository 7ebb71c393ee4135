#include "repair/Repair.h"

#include "hashes/FileChecksum.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace repair {

namespace {

constexpr std::string_view ProgramPrefix = "program\\";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::compareText(text.substr(0, prefix.size()), prefix) == 0;
}

// A path as the player may type it: either separator, no "." at the start, none at the end.
std::string keyOf(std::string_view path) {
    std::string key = platform::lowerCase(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    while (key.size() >= 2 && key[0] == '.' && key[1] == '\\') {
        key.erase(0, 2);
    }
    return std::string(platform::withoutTrailingSeparators(key));
}

struct TableEntry {
    std::string checksum;
    bool seen = false;
};

// The table's files below "program", by their lower-cased paths; the first line of a path
// counts.
std::unordered_map<std::string, TableEntry> readTable(std::string_view text,
                                                      std::vector<std::string>& messages) {
    std::unordered_map<std::string, TableEntry> table;
    std::size_t begin = 0;
    std::size_t number = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const hashes::HashLineFields fields = hashes::splitHashLine(line);
        const bool hexOrEmpty =
            fields.checksum.empty() ||
            (fields.checksum.size() == 8 &&
             fields.checksum.find_first_not_of("0123456789abcdef") == std::string_view::npos);
        if (std::count(line.begin(), line.end(), '\t') < 3 || !hexOrEmpty) {
            messages.push_back("table line " + std::to_string(number) + " is no hash line");
            continue;
        }
        const std::string key = keyOf(fields.path);
        if (!startsWithIgnoringCase(key, ProgramPrefix)) {
            continue;
        }
        table.try_emplace(key, TableEntry{std::string(fields.checksum)});
    }
    return table;
}

// Protected paths: the settings file unless it takes part, and what the player named.
class Protection {
public:
    Protection(const std::vector<std::string>& keep, bool includeSettings) {
        if (!includeSettings) {
            keys_.push_back(keyOf(SettingsFile));
        }
        // Only the program tree is ever written: a path without its folder lies below it.
        for (const std::string& path : keep) {
            std::string key = keyOf(path);
            if (key != "program" && !startsWithIgnoringCase(key, ProgramPrefix)) {
                key.insert(0, ProgramPrefix);
            }
            keys_.push_back(std::move(key));
        }
    }
    bool covers(std::string_view key) const {
        return std::any_of(keys_.begin(), keys_.end(), [&](const std::string& k) {
            return !k.empty() &&
                   (key == k || (key.size() > k.size() && key.substr(0, k.size()) == k &&
                                 key[k.size()] == '\\'));
        });
    }

private:
    std::vector<std::string> keys_;
};

enum class GameState { Missing, Read, Unreadable };

GameState readGameFile(const std::string& path, std::string& bytes) {
    if (!platform::entryExists(path)) {
        return GameState::Missing;
    }
    return platform::readWholeFile(path, bytes) == platform::ReadResult::Read
               ? GameState::Read
               : GameState::Unreadable;
}

// Where the repair writes: which of the game's folders lead into its script tree, and which
// folders exist, each found out once per repair.
class WritePlaces {
public:
    explicit WritePlaces(std::string game) : game_(std::move(game)) {}

    // Why the repair may not write the game's file (its path relative to the game
    // directory, "program\..."): it, or a folder on its way below "program", is a link,
    // which could lead out of the game's script tree. "" when it may.
    std::string refusal(const std::string& relative) {
        const std::string path = platform::joinPath(game_, relative);
        if (const auto entry = platform::findEntry(path); entry && entry->isLink) {
            return "it is a link, and the repair writes through none";
        }
        const std::string_view folder = platform::folderOf(relative);
        // Each folder below "program", from the top down.
        for (std::size_t end = folder.find('\\');; end = folder.find('\\', end + 1)) {
            const std::string part(folder.substr(0, end));
            if (part.size() > std::string_view("program").size() && checked_.count(part) == 0) {
                const auto entry = platform::findEntry(platform::joinPath(game_, part));
                if (entry && entry->isLink) {
                    return "a folder on its way is a link: " + part;
                }
                checked_.insert(part);
            }
            if (end == std::string_view::npos) {
                break;
            }
        }
        return {};
    }

    // Creates the folder with its parents unless this repair has seen it already.
    bool makeFolder(std::string_view folder) {
        std::string key(folder);
        if (made_.count(key) != 0) {
            return true;
        }
        if (!platform::createDirectories(key)) {
            return false;
        }
        made_.insert(std::move(key));
        return true;
    }

private:
    std::string game_;
    std::unordered_set<std::string> checked_;
    std::unordered_set<std::string> made_;
};

std::string listLine(std::string_view word, std::string_view bytes, std::string_view path) {
    std::string line(word);
    line += '\t';
    line += std::to_string(bytes.size());
    line += '\t';
    line += hashes::checksumText(bytes);
    line += '\t';
    line += path;
    line += "\r\n";
    return line;
}

std::string_view wordOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Restored:
        return "restored";
    case Outcome::Added:
        return "added";
    case Outcome::Kept:
        return "kept";
    case Outcome::BadInSource:
        return "bad-in-source";
    case Outcome::NotInSource:
        return "not-in-source";
    case Outcome::Failed:
        return "failed";
    }
    return "failed";
}

// One repair from its start to its result.
class Repairer {
public:
    explicit Repairer(const RepairOptions& options)
        : options_(options), protection_(options.keep, options.includeSettings),
          game_(platform::withoutTrailingSeparators(options.game)),
          program_(platform::joinPath(game_, "program")), places_(game_) {}

    RepairResult run() {
        if (!platform::directoryExists(game_)) {
            result_.sourceError = true;
            result_.messages.push_back("game directory not found: " + options_.game);
            return std::move(result_);
        }
        if (options_.table) {
            table_ = readTable(*options_.table, result_.messages);
        }
        std::unique_ptr<Source> source;
        try {
            source = openSource(options_.source);
            root_ = programRoot(*source);
        } catch (const platform::Error& e) {
            result_.sourceError = true;
            result_.messages.emplace_back(e.what());
            return std::move(result_);
        }
        try {
            source->visitFiles(
                [this](const SourceFile& file, FileBytes& bytes) { visit(file, bytes); },
                [this](std::string_view name, std::string_view reason) { refuse(name, reason); });
        } catch (const SourceBroken& e) {
            result_.incomplete = true;
            result_.messages.push_back(std::string(e.what()) +
                                       "; the files repaired before it stay repaired");
            broken_ = true;
        }
        if (options_.table && !broken_) {
            tableFilesNotInSource();
        }
        std::sort(result_.files.begin(), result_.files.end(),
                  [](const FileOutcome& a, const FileOutcome& b) {
                      return platform::compareText(a.path, b.path) < 0;
                  });
        return std::move(result_);
    }

private:
    void record(Outcome outcome, const std::string& key) {
        result_.files.push_back({outcome, key});
        switch (outcome) {
        case Outcome::Restored:
            ++result_.counts.restored;
            break;
        case Outcome::Added:
            ++result_.counts.added;
            break;
        case Outcome::Kept:
            ++result_.counts.kept;
            break;
        case Outcome::BadInSource:
            ++result_.counts.badInSource;
            ++result_.counts.notRepaired;
            break;
        case Outcome::NotInSource:
        case Outcome::Failed:
            ++result_.counts.notRepaired;
            break;
        }
        if (options_.onFile) {
            options_.onFile(key);
        }
    }
    void unchanged(const std::string& key) {
        ++result_.counts.unchanged;
        if (options_.onFile) {
            options_.onFile(key);
        }
    }

    void refuse(std::string_view name, std::string_view reason) {
        result_.messages.push_back("refused " + std::string(name) + ": " + std::string(reason));
        // What lies outside the build's program tree takes no part; anything else (or a
        // name that leads nowhere sensible) leaves the repair incomplete.
        const std::string tool = toolNameOf(name);
        if (!refusedNameReason(name).empty() ||
            startsWithIgnoringCase(tool, root_ + std::string(ProgramPrefix)) ||
            reason == "the folder cannot be read") {
            result_.incomplete = true;
        }
    }

    void visit(const SourceFile& file, FileBytes& bytes) {
        if (!startsWithIgnoringCase(file.name, root_ + std::string(ProgramPrefix))) {
            return; // outside the build's program tree: never reaches the game
        }
        const std::string relative = file.name.substr(root_.size());
        const std::string key = keyOf(relative);
        if (!seen_.insert(key).second) {
            result_.messages.push_back("refused " + file.name +
                                       ": the source has another file of that name in other "
                                       "letter case, which counts");
            return;
        }
        if (cancelledNow()) {
            stopped_ = true;
        }
        TableEntry* listed = nullptr;
        if (options_.table) {
            const auto it = table_.find(key);
            if (it == table_.end()) {
                return; // not the table's: takes no part
            }
            listed = &it->second;
            listed->seen = true;
        }
        const std::string gamePath = platform::joinPath(game_, relative);
        std::string gameBytes;
        const GameState state = readGameFile(gamePath, gameBytes);
        if (state == GameState::Unreadable) {
            result_.messages.push_back("cannot read " + gamePath);
            record(Outcome::Failed, key);
            return;
        }
        const bool isProtected = protection_.covers(key);
        std::string sourceBytes;
        if (listed != nullptr) {
            if (state == GameState::Read && hashes::checksumText(gameBytes) == listed->checksum) {
                unchanged(key);
                return;
            }
            if (isProtected) {
                record(Outcome::Kept, key);
                return;
            }
            if (!takeBytes(file, bytes, sourceBytes, key)) {
                return;
            }
            if (hashes::checksumText(sourceBytes) != listed->checksum) {
                record(Outcome::BadInSource, key);
                return;
            }
        } else {
            if (!takeBytes(file, bytes, sourceBytes, key)) {
                return;
            }
            if (state == GameState::Read && gameBytes == sourceBytes) {
                unchanged(key);
                return;
            }
            if (isProtected) {
                record(Outcome::Kept, key);
                return;
            }
        }
        const bool replace = state == GameState::Read;
        if (const std::string reason = places_.refusal(relative); !reason.empty()) {
            result_.messages.push_back("not written " + gamePath + ": " + reason);
            result_.incomplete = true;
            record(Outcome::Failed, key);
            return;
        }
        if (options_.dryRun) {
            record(replace ? Outcome::Restored : Outcome::Added, key);
            return;
        }
        if (stopped_) {
            record(Outcome::Failed, key);
            return;
        }
        if (write(relative, gamePath, replace ? &gameBytes : nullptr, sourceBytes)) {
            record(replace ? Outcome::Restored : Outcome::Added, key);
        } else {
            record(Outcome::Failed, key);
        }
    }

    bool takeBytes(const SourceFile& file, FileBytes& bytes, std::string& out,
                   const std::string& key) {
        std::string refusal;
        if (!bytes.read(out, refusal)) {
            refuse(file.name, refusal);
            result_.incomplete = true;
            record(Outcome::Failed, key);
            return false;
        }
        return true;
    }

    bool cancelledNow() const { return options_.cancelled && options_.cancelled(); }

    void step(RepairStep s, std::string_view path) const {
        if (options_.onStep) {
            options_.onStep(s, path);
        }
    }

    // Stops the repair: the files not yet written are told as failed.
    void stop(const std::string& message) {
        result_.messages.push_back(message +
                                   "; the repair stopped, the files listed as failed are as "
                                   "they were");
        result_.incomplete = true;
        stopped_ = true;
    }

    bool ensureBackupFolder() {
        if (!backup_.empty()) {
            return true;
        }
        const platform::SystemClock systemClock;
        const platform::Clock& clock = options_.clock ? *options_.clock : systemClock;
        const std::string stamp =
            platform::formatDateTime("yyyy-mm-dd-hh-nn-ss", clock.now(), platform::LocaleFormat{});
        const std::string backups = platform::joinPath(game_, BackupsFolder);
        std::string folder = platform::joinPath(backups, stamp);
        for (int n = 2; platform::entryExists(folder); ++n) {
            folder = platform::joinPath(backups, stamp + " (" + std::to_string(n) + ")");
        }
        if (!platform::createDirectories(folder)) {
            stop("cannot create the backup folder " + folder);
            return false;
        }
        backup_ = folder;
        list_ = platform::joinPath(folder, BackupListName);
        result_.backupFolder = folder;
        return true;
    }

    bool write(const std::string& relative, const std::string& gamePath,
               const std::string* oldBytes, const std::string& bytes) {
        if (!ensureBackupFolder()) {
            return false;
        }
        // The game's own spelling of a file it has, for the backup and the list.
        const std::string spelt = oldBytes != nullptr ? gameSpelling(relative) : relative;
        if (oldBytes != nullptr) {
            // The old file whole and on the disk before the game's is touched.
            const std::string saved = platform::joinPath(backup_, spelt);
            if (!places_.makeFolder(platform::folderOf(saved)) ||
                platform::writeWholeFile(saved, *oldBytes) != platform::WriteResult::Written) {
                stop("cannot write the backup " + saved);
                return false;
            }
            step(RepairStep::BackupWritten, gamePath);
        }
        try {
            platform::appendFile(list_, listLine(oldBytes ? "replaced" : "added", bytes, spelt));
        } catch (const platform::Error&) {
            stop("cannot write the backup list " + list_);
            return false;
        }
        step(RepairStep::Listed, gamePath);
        if (oldBytes == nullptr && !places_.makeFolder(platform::folderOf(gamePath))) {
            stop("cannot create the folder of " + gamePath);
            return false;
        }
        switch (platform::writeWholeFile(gamePath, bytes)) {
        case platform::WriteResult::Written:
            break;
        case platform::WriteResult::CannotWrite:
            stop("cannot write " + gamePath + " (is the disk full?)");
            return false;
        default:
            // Held open by the game, read-only, a folder in its place: this file alone.
            result_.messages.push_back(platform::cannotCreateText(gamePath));
            result_.incomplete = true;
            return false;
        }
        step(RepairStep::FileWritten, gamePath);
        if (hashes::HashFile(gamePath) != hashes::checksumText(bytes)) {
            result_.messages.push_back("the file written differs from the source's: " + gamePath);
            result_.incomplete = true;
            return false;
        }
        return true;
    }

    // The path below the game directory as the game spells it: each name as its folder's
    // listing has it.
    std::string gameSpelling(const std::string& relative) const {
        std::string spelt;
        std::size_t begin = 0;
        while (begin <= relative.size()) {
            std::size_t end = relative.find('\\', begin);
            if (end == std::string::npos) {
                end = relative.size();
            }
            std::string name = relative.substr(begin, end - begin);
            const auto entry =
                platform::findEntry(platform::joinPath(game_, platform::joinPath(spelt, name)));
            if (entry && !entry->name.empty()) {
                name = entry->name;
            }
            spelt = platform::joinPath(spelt, name);
            begin = end + 1;
        }
        return spelt;
    }

    // The table's files the source did not hold: fine where the game's is the table's.
    void tableFilesNotInSource() {
        std::vector<std::pair<std::string, const TableEntry*>> left;
        for (const auto& [key, entry] : table_) {
            if (!entry.seen) {
                left.emplace_back(key, &entry);
            }
        }
        for (const auto& [key, entry] : left) {
            std::string bytes;
            const GameState state = readGameFile(platform::joinPath(game_, key), bytes);
            if (state == GameState::Read && hashes::checksumText(bytes) == entry->checksum) {
                unchanged(key);
            } else if (protection_.covers(key)) {
                record(Outcome::Kept, key);
            } else {
                record(Outcome::NotInSource, key);
            }
        }
    }

    const RepairOptions& options_;
    Protection protection_;
    std::string game_;
    std::string program_;
    WritePlaces places_;
    std::string root_;
    std::unordered_map<std::string, TableEntry> table_;
    std::unordered_set<std::string> seen_;
    std::string backup_;
    std::string list_;
    bool stopped_ = false;
    bool broken_ = false;
    RepairResult result_;
};

std::string_view nextField(std::string_view& rest) {
    const std::size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    return field;
}

// A path of the backup list that stays below the game's program folder.
bool safeRelative(std::string relative) {
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return refusedNameReason(relative).empty();
}

} // namespace

int RepairResult::exitCode() const noexcept {
    if (sourceError) {
        return 2;
    }
    return counts.notRepaired == 0 && !incomplete ? 0 : 1;
}

RepairResult runRepair(const RepairOptions& options) {
    return Repairer(options).run();
}

std::vector<std::string> repairLines(const RepairResult& result) {
    std::vector<std::string> lines;
    lines.reserve(result.files.size());
    for (const FileOutcome& file : result.files) {
        lines.push_back(std::string(wordOf(file.outcome)) + "\t" + file.path);
    }
    return lines;
}

std::string repairSummary(const RepairCounts& c) {
    return std::to_string(c.restored) + " restored, " + std::to_string(c.added) + " added, " +
           std::to_string(c.kept) + " kept, " + std::to_string(c.unchanged) + " unchanged, " +
           std::to_string(c.badInSource) + " bad in source, " + std::to_string(c.notRepaired) +
           " not repaired";
}

UndoResult undoRepair(std::string_view game, std::string_view backupFolder) {
    UndoResult result;
    const std::string folder(platform::withoutTrailingSeparators(backupFolder));
    const std::string list = platform::joinPath(folder, BackupListName);
    std::string text;
    if (!platform::directoryExists(folder) ||
        platform::readWholeFile(list, text) != platform::ReadResult::Read) {
        result.error = true;
        result.messages.push_back("no repair's backup: " + list + " cannot be read");
        return result;
    }
    const std::string gameDir(platform::withoutTrailingSeparators(game));
    std::vector<std::pair<std::string, std::string>> lines; // path, word
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view rest = std::string_view(text).substr(begin, end - begin);
        begin = end + 1;
        if (!rest.empty() && rest.back() == '\r') {
            rest.remove_suffix(1);
        }
        if (rest.empty()) {
            continue;
        }
        const std::string_view word = nextField(rest);
        const std::string_view sizeText = nextField(rest);
        const std::string_view checksum = nextField(rest);
        const std::string relative(rest);
        std::uint64_t size = 0;
        const bool sized =
            std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size).ec ==
            std::errc();
        if ((word != "replaced" && word != "added") || !sized ||
            !startsWithIgnoringCase(keyOf(relative), ProgramPrefix) || !safeRelative(relative)) {
            result.messages.push_back("the backup list has a line that is none of a repair: " +
                                      std::string(word) + " " + relative);
            continue;
        }
        const std::string key = keyOf(relative);
        const std::string gamePath = platform::joinPath(gameDir, relative);
        std::string current;
        const GameState state = readGameFile(gamePath, current);
        const bool asWritten = state == GameState::Read && current.size() == size &&
                               hashes::checksumText(current) == checksum;
        if (word == "added") {
            if (state == GameState::Missing) {
                continue; // the repair stopped before it, or it is gone already
            }
            std::error_code ec;
            if (asWritten && std::filesystem::remove(platform::toNative(gamePath), ec)) {
                ++result.removed;
                lines.emplace_back(key, "removed");
            } else {
                ++result.left;
                lines.emplace_back(key, "left");
                result.messages.push_back(
                    asWritten ? "cannot remove " + gamePath
                              : "left as it is, since it changed after the repair: " + gamePath);
            }
            continue;
        }
        std::string old;
        const std::string saved = platform::joinPath(folder, relative);
        if (platform::readWholeFile(saved, old) != platform::ReadResult::Read) {
            ++result.left;
            lines.emplace_back(key, "left");
            result.messages.push_back("the backup cannot be read: " + saved);
            continue;
        }
        if (state == GameState::Read && current == old) {
            ++result.putBack; // never written, or put back already
            lines.emplace_back(key, "put-back");
            continue;
        }
        if (!asWritten && state != GameState::Missing) {
            ++result.left;
            lines.emplace_back(key, "left");
            result.messages.push_back("left as it is, since it changed after the repair: " +
                                      gamePath);
            continue;
        }
        if (state == GameState::Missing) {
            platform::createDirectories(std::string(platform::folderOf(gamePath)));
        }
        if (platform::writeWholeFile(gamePath, old) == platform::WriteResult::Written) {
            ++result.putBack;
            lines.emplace_back(key, "put-back");
        } else {
            ++result.left;
            lines.emplace_back(key, "left");
            result.messages.push_back(platform::cannotCreateText(gamePath));
        }
    }
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return platform::compareText(a.first, b.first) < 0;
    });
    for (const auto& [path, word] : lines) {
        std::string line = word;
        line += '\t';
        line += path;
        result.lines.push_back(std::move(line));
    }
    return result;
}

std::string undoSummary(const UndoResult& result) {
    return std::to_string(result.putBack) + " put back, " + std::to_string(result.removed) +
           " removed, " + std::to_string(result.left) + " left as they are";
}

std::string lastBackupFolder(std::string_view game) {
    const std::string backups =
        platform::joinPath(platform::withoutTrailingSeparators(game), BackupsFolder);
    std::string best;
    platform::listDirectory(backups, [&](const platform::DirectoryEntry& e) {
        if (e.isDirectory && e.name != "." && e.name != ".." &&
            platform::fileExists(
                platform::joinPath(platform::joinPath(backups, e.name), BackupListName)) &&
            (best.empty() || platform::compareText(e.name, best) > 0)) {
            best = e.name;
        }
    });
    return best.empty() ? std::string() : platform::joinPath(backups, best);
}

void scanArchiveTable(std::string_view archivePath, const platform::LocaleFormat& locale,
                      const hashes::TableSink& sink, const RefusalSink& refused) {
    if (platform::directoryExists(archivePath)) {
        throw SourceError("not an archive: " + std::string(archivePath));
    }
    const std::unique_ptr<Source> source = openSource(archivePath);
    source->visitFiles(
        [&](const SourceFile& file, FileBytes& bytes) {
            class Content final : public platform::FileContent {
            public:
                Content(FileBytes& bytes, std::string& refusal)
                    : bytes_(bytes), refusal_(refusal) {}
                bool read(const Chunk& consume) override {
                    return bytes_.readChunks(consume, refusal_);
                }

            private:
                FileBytes& bytes_;
                std::string& refusal_;
            };
            std::string refusal;
            Content content(bytes, refusal);
            hashes::ScannedFile scanned;
            scanned.path = file.name;
            scanned.checksum = hashes::checksumOfContent(content);
            scanned.modified = file.modified;
            if (!refusal.empty()) {
                if (refused) {
                    refused(file.name, refusal);
                }
                return;
            }
            sink(scanned, hashes::hashLine(scanned, locale));
        },
        refused);
}

} // namespace repair
