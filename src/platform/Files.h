#pragma once

#include <string>
#include <string_view>

// Whole-file reads and writes. Paths are in the tool's form (see Paths.h). Every failure
// raises platform::Error (or InOutError) with the message the user is shown.
namespace platform {

/// The file's bytes. Raises "Cannot open file <path>" when it cannot be opened or read.
std::string readFile(std::string_view path);

/// Replaces the file with the bytes, creating it when missing. The bytes go to a temporary
/// file beside the target that takes the target's place only when it is complete, so a
/// failure never leaves a half-written file; the target's permissions are kept.
/// A read-only target (no write permission bit, also for root) or a missing directory
/// raises "Cannot create file <path>"; a failed write raises "Stream write error".
void writeFile(std::string_view path, std::string_view bytes);

/// Appends the bytes at the end of the file, creating it when missing. The file is opened
/// and closed within the call. Raises InOutError with the system's error code.
void appendFile(std::string_view path, std::string_view bytes);

/// Reserves room for a text of this size that is about to be filled; large buffers are
/// backed by huge pages where the system offers them, since page faults dominate there.
void reserveLarge(std::string& text, std::size_t size);

/// True when the file exists and has no write permission bit at all.
bool isReadOnly(std::string_view path);

} // namespace platform
