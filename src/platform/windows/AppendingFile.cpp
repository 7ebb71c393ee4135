/*
 * Each append opens, writes and closes the file inside detail::appendToFile, starting on a fresh
 * line, so no handle outlives a call.
 */
#include "platform/AppendingFile.h"

#include "platform/Paths.h"
#include "platform/detail/WindowsIo.h"

namespace platform {

AppendingFile::~AppendingFile() {
    close();
}

void AppendingFile::close() noexcept {
    fd_ = -1;
    fileName_.clear();
}

void AppendingFile::append(std::string_view fileName, std::string_view bytes) {
    detail::appendToFile(fileName, bytes, true);
}

} // namespace platform
