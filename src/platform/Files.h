#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reads and writes. Paths are in the tool's form (see Paths.h). Every file the
// tool reads whole goes through readWholeFile and every file it saves through
// writeWholeFile; the throwing forms below raise platform::Error with the message the user
// is shown.
namespace platform {

enum class ReadResult {
    Read,
    CannotOpen, // missing, a directory, no permission
    CannotRead, // opened, but a read failed
    NotRegular, // a pipe, a device, a socket: nothing that is read as a file
};

/// Reads the whole file into bytes (replacing what they held): no more than the size it had
/// when it was opened. Only a regular file is read, and nothing waits for a pipe's writer.
/// Nothing is raised; on a failure the bytes are unspecified.
ReadResult readWholeFile(std::string_view path, std::string& bytes);

enum class WriteResult {
    Written,
    CannotCreate, // read-only, a directory, a missing folder, a link to nothing
    CannotWrite,  // the bytes could not all be written
    Refused,      // UTF-16 text, which the tool's byte-wise edits would corrupt
    Unreadable,   // to be rewritten in place, but its old bytes could not be read to keep
    NoBackup,     // to be rewritten in place, but no backup of its old bytes could be made
};

/// Replaces the file with the bytes, creating it when missing. Bytes equal to the file's
/// leave it untouched (its time included). The bytes go to a temporary file beside the
/// target that takes the target's place only when it is complete and on disk, so a failure
/// never leaves a half-written file. Where a new file would not be the same file (more than
/// one name links to it, its owner could not be kept) or the folder takes no new file, the
/// file is rewritten where it is: only once its old bytes were read whole and kept in a
/// synced backup (beside it, or in the backup folder of the SafeSave that saves it when its
/// own folder takes no new file: here the system's temporary folder), which goes only when
/// the new bytes are on the disk, so that a kill at any moment leaves either the old file or
/// the new one (recoverInterruptedSaves puts it back). Should the rewrite fail, the old
/// bytes are given back. A link is written through to its target, whose permissions and
/// owner are kept. A file without any write permission bit counts as read-only, also for
/// root; a file that begins with a UTF-16 byte-order mark is never rewritten. A temporary
/// file a killed save left beside the target is removed once it is a minute old and no save
/// holds it, so that two tools saving at once do not take each other's away. Nothing is
/// raised; unless the result is Written, the target is as it was and no temporary file is
/// left. A program that keeps backups in a folder of its own saves through a SafeSave
/// (SafeSave.h) given that folder.
WriteResult writeWholeFile(std::string_view path, std::string_view bytes);

/// What was done about the backup an interrupted save left.
struct RecoveredSave {
    enum class Outcome {
        Restored, // the file had been cut short or mixed: its old bytes were put back
        Removed,  // the file was whole (old or new): the backup was taken away
        Failed,   // the old bytes could not be put back; the backup stays for another try
    };
    /// The file the backup belongs to, in the tool's form.
    std::string path;
    Outcome outcome = Outcome::Removed;
};

/// Finishes the rewrites in place that a kill interrupted whose backups lie in the folder
/// (tool form): each file is given its old bytes back unless it is whole and new (or still
/// old), and the backup is removed. A backup beside its file is taken only for a file of
/// its own folder; the backup folder's backups may name any file.
std::vector<RecoveredSave> recoverInterruptedSaves(std::string_view folder);

/// True for the names of the files a save makes for a while (its temporary file, the
/// backup of a rewrite in place), which are no part of the tree they lie in.
bool isSaveTemporaryName(std::string_view name);

/// Creates the file new with the bytes: never through a link, never over an existing
/// entry, and whole or not at all: the bytes go to a temporary file beside it that takes
/// the name only when complete and on the disk. When the name is taken, " (2)", " (3)", …
/// is added before the extension. Temporary files that killed writers left in the folder
/// are removed first. Gives the path (tool form) it wrote; raises "Cannot create file
/// <path>" or "Stream write error: <path>: <the system's reason>".
std::string createNewFile(std::string_view path, std::string_view bytes);
/// The name createNewFile would take now: the path, or the first suffixed one no entry (a
/// link included) has.
std::string freeFileName(std::string_view path);

/// What a file on disk was when it was read: enough to tell that it changed since.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t contentHash = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// The stamp of a file whose bytes were just read (or written).
FileStamp stampOf(std::string_view path, std::string_view bytes);
/// The file's stamp now: its status, and its content when it can be read.
FileStamp currentStamp(std::string_view path);

/// The file's bytes. Raises "Cannot open file <path>" when it cannot be opened or read, with
/// the reason added when it is not a regular file.
std::string readFile(std::string_view path);

/// "Cannot create file <path>", followed, when the user may not write in the folder that
/// would hold it, by a paragraph that says so and what to do (writeRightsAdvice).
std::string cannotCreateText(std::string_view path);
/// The message, followed by that paragraph when the user may not write in the folder that
/// holds or would hold the file.
std::string withWriteRightsAdvice(std::string message, std::string_view path);

/// Replaces the file with the bytes as writeWholeFile does. Raises cannotCreateText when it
/// cannot be created, "Stream write error: <path>" followed by the system's reason when the
/// write fails ("Stream write error: <path>: No space left on device"), and refusalText's
/// text for a refused save.
void writeFile(std::string_view path, std::string_view bytes);

/// Appends the bytes at the end of the file, creating it when missing, in one write, so
/// that what other programs append to it meanwhile never comes between them. The file is
/// opened and closed within the call and never cut back: a write that does not fit may
/// leave its first bytes. Raises InOutError with the system's error code.
void appendFile(std::string_view path, std::string_view bytes);

/// Reserves room for a text of this size that is about to be filled; large buffers are
/// backed by huge pages where the system offers them, since page faults dominate there.
void reserveLarge(std::string& text, std::size_t size);
/// Reserves room for a text that grows toward a size not known in advance: large pages
/// where the system offers them, and only the pages that the text reaches are taken.
void reserveGrowing(std::string& text, std::size_t size);
/// Gives the memory that the program has freed back to the system where the allocator
/// keeps it otherwise: after work that held far more than the program keeps.
void releaseFreeMemory() noexcept;

/// Removes the regular file; false when there is none or it could not be removed.
bool removeFile(std::string_view path);

/// True when the bytes begin with a UTF-16 byte-order mark (either byte order).
bool isUtf16Text(std::string_view bytes);

/// The error text of a refused save of UTF-16 text.
std::string refusedUtf16(std::string_view path);

/// The error text of a save refused for what the file is: Refused, Unreadable or NoBackup.
std::string refusalText(WriteResult result, std::string_view path);

/// True when the file exists and has no write permission bit at all.
bool isReadOnly(std::string_view path);

} // namespace platform
