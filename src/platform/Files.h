#pragma once

#include <string>
#include <string_view>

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
};

/// Replaces the file with the bytes, creating it when missing. Bytes equal to the file's
/// leave it untouched (its time included). The bytes go to a temporary file beside the
/// target that takes the target's place only when it is complete and on disk, so a failure
/// never leaves a half-written file. Where a new file would not be the same file (more than
/// one name links to it, its owner could not be kept) or the folder takes no new file, the
/// file is rewritten where it is and, should that fail, given its old bytes back. A link is
/// written through to its target, whose permissions and owner are kept. A file without any
/// write permission bit counts as read-only, also for root; a file that begins with a
/// UTF-16 byte-order mark is never rewritten. A temporary file a killed save left beside
/// the target is removed. Nothing is raised; unless the result is Written, the target is as
/// it was and no temporary file is left.
WriteResult writeWholeFile(std::string_view path, std::string_view bytes);

/// The file's bytes. Raises "Cannot open file <path>" when it cannot be opened or read, with
/// the reason added when it is not a regular file.
std::string readFile(std::string_view path);

/// Replaces the file with the bytes as writeWholeFile does. Raises "Cannot create file
/// <path>" when it cannot be created, "Stream write error: <path>" when the write fails and
/// refusedUtf16's text for UTF-16 text.
void writeFile(std::string_view path, std::string_view bytes);

/// Appends the bytes at the end of the file, creating it when missing. The file is opened
/// and closed within the call. Raises InOutError with the system's error code.
void appendFile(std::string_view path, std::string_view bytes);

/// Reserves room for a text of this size that is about to be filled; large buffers are
/// backed by huge pages where the system offers them, since page faults dominate there.
void reserveLarge(std::string& text, std::size_t size);
/// Gives the memory that the program has freed back to the system where the allocator
/// keeps it otherwise: after work that held far more than the program keeps.
void releaseFreeMemory() noexcept;

/// True when the bytes begin with a UTF-16 byte-order mark (either byte order).
bool isUtf16Text(std::string_view bytes);

/// The error text of a refused save of UTF-16 text.
std::string refusedUtf16(std::string_view path);

/// True when the file exists and has no write permission bit at all.
bool isReadOnly(std::string_view path);

} // namespace platform
