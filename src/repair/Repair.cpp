/*
 * Compares a game's program tree with a folder or archive and writes the files that differ or are
 * missing. The source calls visit for each file; needsWriting decides, place checks whether
 * writing is possible, and write makes the backup, the list entry and the file in that order.
 * Outcomes, counts and messages gather in one result. Once the repair is stopped nothing more is
 * written, but later files are still compared and reported. With a table its checksums are the
 * reference, and entries the source did not hold are checked at the end.
 */
#include "repair/Repair.h"

#include "hashes/FileChecksum.h"
#include "platform/CodePage.h"
#include "platform/DirectoryListing.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "repair/RepairParts.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace repair {

namespace {

using namespace detail;

// One repair from its start to its result.
class Repairer {
public:
    explicit Repairer(const RepairOptions& options)
        : options_(options), protection_(options.keep, options.includeSettings),
          game_(platform::withoutTrailingSeparators(options.game)),
          program_(platform::joinPath(game_, "program")), places_(game_) {}

    // Good for one call only, since the result is moved out on each way back.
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
        // Failures here come before any file is touched, so they count as an unusable source and
        // give exit code 2. A source that breaks later, during the visit, only makes the result
        // incomplete.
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
        // After a break the files not reached look the same as files the source lacks, so the
        // check would report them wrongly.
        if (options_.table && !broken_) {
            tableFilesNotInSource();
        }
        // Outcomes arrive in the source's order, followed by leftovers from an unordered map;
        // sorting makes the output the same from run to run.
        std::sort(result_.files.begin(), result_.files.end(),
                  [](const FileOutcome& a, const FileOutcome& b) {
                      return platform::compareText(a.path, b.path) < 0;
                  });
        return std::move(result_);
    }

private:
    // Adds one outcome and keeps the counts in step. A file that is bad in the source raises two
    // counters, badInSource and notRepaired, while a kept one raises only kept, so kept files
    // alone leave the exit code at 0.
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
    // Counts the file and reports progress but adds no FileOutcome, which keeps unchanged files
    // out of the printed lines.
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
        // The last test compares the text itself, so it must stay word for word what FolderSource
        // passes. In that case the name is an error message and not a path, and says nothing
        // certain about the tree.
        if (!refusedNameReason(name).empty() ||
            startsWithIgnoringCase(tool, root_ + std::string(ProgramPrefix)) ||
            reason == "the folder cannot be read") {
            result_.incomplete = true;
        }
    }

    // Takes one source file through the whole decision. Each file that gets past the early returns
    // ends in exactly one call to record or unchanged, here or in a method called from here.
    void visit(const SourceFile& file, FileBytes& bytes) {
        if (!startsWithIgnoringCase(file.name, root_ + std::string(ProgramPrefix))) {
            return; // outside the build's program tree: never reaches the game
        }
        // Drops what precedes the program folder in the source. With the root "build\", the name
        // build\Program\A.h gives the relative path Program\A.h and the key program\a.h. The
        // relative path keeps its letter case for writing; the key serves for lookups and reports.
        const std::string relative = file.name.substr(root_.size());
        const std::string key = keyOf(relative);
        // The first file of a key wins. Without this a second spelling could overwrite the file
        // just written and save that new file as its backup.
        if (!seen_.insert(key).second) {
            result_.messages.push_back("refused " + file.name +
                                       ": the source has another file of that name in other "
                                       "letter case, which counts");
            return;
        }
        // Asked once per file and never in the middle of one. The flag stays set, and the file at
        // hand is still compared, but place will not write it.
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
            // Set before the outcome is known, so a file that fails below is not reported a second
            // time by tableFilesNotInSource.
            listed->seen = true;
        }
        const std::string gamePath = platform::joinPath(game_, relative);
        std::string gameBytes;
        const GameState state = readGameFile(gamePath, gameBytes);
        // An existing file that cannot be read could not be backed up either, so it is not treated
        // as missing.
        if (state == GameState::Unreadable) {
            result_.messages.push_back("cannot read " + gamePath);
            record(Outcome::Failed, key);
            return;
        }
        std::string sourceBytes;
        if (needsWriting(file, bytes, key, state, gameBytes, listed, sourceBytes)) {
            place(relative, key, state, gameBytes, sourceBytes);
        }
    }

    // Whether the game's file is to be written with the source's bytes (read into
    // sourceBytes); the outcome of a file that is not is recorded here.
    bool needsWriting(const SourceFile& file, FileBytes& bytes, const std::string& key,
                      GameState state, const std::string& gameBytes, const TableEntry* listed,
                      std::string& sourceBytes) {
        const bool isProtected = protection_.covers(key);
        // With a table the game's file is judged by its checksum alone, so files that match or are
        // protected never have their source bytes read. Without one the source is the reference
        // and must be read before anything can be decided.
        if (listed != nullptr) {
            if (state == GameState::Read && hashes::checksumText(gameBytes) == listed->checksum) {
                unchanged(key);
                return false;
            }
            if (isProtected) {
                record(Outcome::Kept, key);
                return false;
            }
            if (!takeBytes(file, bytes, sourceBytes, key)) {
                return false;
            }
            // The source itself is checked against the table before any write, so a damaged copy
            // cannot replace the game's file.
            if (hashes::checksumText(sourceBytes) != listed->checksum) {
                record(Outcome::BadInSource, key);
                return false;
            }
        } else {
            if (!takeBytes(file, bytes, sourceBytes, key)) {
                return false;
            }
            if (state == GameState::Read && gameBytes == sourceBytes) {
                unchanged(key);
                return false;
            }
            // Reached also when the game lacks the file: a protected path that is missing is not
            // added but recorded as kept.
            if (isProtected) {
                record(Outcome::Kept, key);
                return false;
            }
        }
        return true;
    }

    // Writes the source's bytes over the game's file, or where it is missing, unless the
    // repair may not write there, only looks, or was cancelled.
    void place(const std::string& relative, const std::string& key, GameState state,
               const std::string& gameBytes, const std::string& sourceBytes) {
        const std::string gamePath = platform::joinPath(game_, relative);
        const bool replace = state == GameState::Read;
        // Comes before the dry run's exit, so a preview reports the same refused links as a real
        // repair.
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
        // The null pointer tells write that there is no old file, so it makes no backup and lists
        // the file as added.
        if (write(relative, gamePath, replace ? &gameBytes : nullptr, sourceBytes)) {
            record(replace ? Outcome::Restored : Outcome::Added, key);
        } else {
            record(Outcome::Failed, key);
        }
    }

    // Reads the source's file whole. On failure it has already recorded the outcome, so callers
    // just return. The result is marked incomplete here because refuse does so only for some
    // names.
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

    // Makes the folder at the first write, so a repair that writes nothing leaves none behind. All
    // later files share it.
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
        // If the stamp's folder exists, tries the stamp with " (2)", then " (3)" and so on, so
        // that two repairs in the same second do not mix their backups.
        for (int n = 2; platform::entryExists(folder); ++n) {
            folder = platform::joinPath(backups, stamp + " (" + std::to_string(n) + ")");
        }
        if (!platform::createDirectories(folder)) {
            stop("cannot create the backup folder " + folder);
            return false;
        }
        // Set only once the folder exists, because a filled backup_ is what tells the next call
        // that it is ready.
        backup_ = folder;
        list_ = platform::joinPath(folder, BackupListName);
        result_.backupFolder = folder;
        return true;
    }

    // The order matters: backup first, then the list entry, then the game's file. If the repair is
    // cut off at any point, a file that was changed already has its old bytes saved and its line
    // in the list.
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
            // The size and checksum are those of the new bytes, not of the saved ones, so the list
            // can later tell whether the game's file is still as the repair wrote it.
            platform::appendFile(list_, listLine(oldBytes ? "replaced" : "added", bytes, spelt));
        } catch (const platform::Error&) {
            stop("cannot write the backup list " + list_);
            return false;
        }
        step(RepairStep::Listed, gamePath);
        // Needed only for an added file; a replaced one already has its folder.
        if (oldBytes == nullptr && !places_.makeFolder(platform::folderOf(gamePath))) {
            stop("cannot create the folder of " + gamePath);
            return false;
        }
        // A disk that takes no more bytes ends the repair, while a problem with this one path
        // leaves the next files their turn.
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
        // Reads the file back from its path and compares it with the bytes meant for it. A
        // mismatch fails this file but does not stop the repair.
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
        // For program\data\x.h, 16 characters long, the names end at 7, 12 and 16. After the last
        // one begin is 17, which ends the loop.
        while (begin <= relative.size()) {
            std::size_t end = relative.find('\\', begin);
            if (end == std::string::npos) {
                end = relative.size();
            }
            std::string name = relative.substr(begin, end - begin);
            const auto entry =
                platform::findEntry(platform::joinPath(game_, platform::joinPath(spelt, name)));
            // A name with no entry keeps the source's spelling.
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
        // Holds pointers into table_, which stays valid because the table is not changed while
        // they are in use.
        std::vector<std::pair<std::string, const TableEntry*>> left;
        for (const auto& [key, entry] : table_) {
            if (!entry.seen) {
                left.emplace_back(key, &entry);
            }
        }
        for (const auto& [key, entry] : left) {
            std::string bytes;
            const GameState state = readGameFile(platform::joinPath(game_, key), bytes);
            // A match needs no source, so the file counts as unchanged. A missing, unreadable or
            // different one is kept if protected and otherwise not repaired.
            if (state == GameState::Read && hashes::checksumText(bytes) == entry->checksum) {
                unchanged(key);
            } else if (protection_.covers(key)) {
                record(Outcome::Kept, key);
            } else {
                record(Outcome::NotInSource, key);
            }
        }
    }

    // A reference, so the options must outlive the Repairer.
    const RepairOptions& options_;
    Protection protection_;
    // Must stay declared before places_, since members are initialised in declaration order and
    // places_ is built from it.
    std::string game_;
    std::string program_;
    WritePlaces places_;
    std::string root_;
    std::unordered_map<std::string, TableEntry> table_;
    std::unordered_set<std::string> seen_;
    std::string backup_;
    std::string list_;
    // Set by a failure that ends the writing or by a cancel, and not cleared again.
    bool stopped_ = false;
    bool broken_ = false;
    RepairResult result_;
};

} // namespace

RepairResult runRepair(const RepairOptions& options) {
    return Repairer(options).run();
}

} // namespace repair
