/*
 * Gives each thread its own chunkSize buffer, allocated on first use and then reused.
 */
#include "platform/FileContent.h"

#include "platform/detail/FileContentReader.h"

namespace platform::detail {

std::vector<unsigned char>& chunkBuffer() {
    thread_local std::vector<unsigned char> buffer(chunkSize);
    return buffer;
}

} // namespace platform::detail
