#pragma once

// The rewrite in place with a backup, shared by the systems' writers; not for use above the
// platform layer.

#include "platform/Files.h"

#include <string>
#include <string_view>

namespace platform::detail {

/// Rewrites the existing file where it is (keeping its name, links and owner) after its old
/// bytes went into a synced backup, which is removed once the new bytes are on the disk.
/// On a failure the old bytes are put back.
WriteResult rewriteKeepingBackup(const std::string& native, std::string_view bytes,
                                 std::string_view old);

/// Removes the temporary files that earlier saves of the file left beside it: only those a
/// minute old and held by no save.
void removeStaleTemporaries(const std::string& native);

} // namespace platform::detail
