/*
 * Each append opens, writes and closes the file through appendFile, so nothing stays open between
 * calls here.
 */
#include "platform/AppendingFile.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform {

AppendingFile::~AppendingFile() {
    close();
}

void AppendingFile::close() noexcept {
    fd_ = -1;
    fileName_.clear();
}

void AppendingFile::append(std::string_view fileName, std::string_view bytes) {
    appendFile(fileName, bytes);
}

} // namespace platform
