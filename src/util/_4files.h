#pragma once

#include "platform/DateTime.h"
#include "platform/SafeSave.h"

#include <string_view>

/// The last modification time (local, two-second resolution) of the file or directory
/// that the path names; the null date when there is none.
platform::DateTime GetFileDate(std::string_view path);

/// Copies the source's bytes over the destination. A missing source copies nothing and is
/// no error. Raises "Cannot open file <source>", "Cannot create file <destination>", or,
/// when the transfer fails, a message that names both files and the cause.
/// The copy is saved the way the given saves are made.
void FileCopy(std::string_view source, std::string_view destination,
              const platform::SafeSave& saves = platform::SafeSave());
