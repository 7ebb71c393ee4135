// The two kinds of source, each in a file of its own; openSource() chooses between them.
#pragma once

#include "repair/Source.h"

#include <memory>
#include <string>

namespace repair::detail {

/// A folder that holds a copy of the build.
std::unique_ptr<Source> openFolderSource(std::string folder);

/// The build's archive, read through libarchive; its path in the system's form.
std::unique_ptr<Source> openArchiveSource(std::string native);

} // namespace repair::detail
