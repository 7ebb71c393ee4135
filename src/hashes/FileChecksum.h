#pragma once

#include "platform/DateTime.h"
#include "platform/FileContent.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hashes {

/// The checksum text of a whole file: CRC-32/BZIP2 of its bytes, the four bytes of the
/// value from least to most significant, as 8 lowercase hex digits ("123456789" gives
/// "181989fc"). Empty when the file is empty or cannot be read to its end.
std::string HashFile(std::string_view path);

/// The checksum text of a file's content as it is read (same form as HashFile).
std::string checksumOfContent(platform::FileContent& content);

/// The checksum text of bytes already in memory (same form as HashFile).
std::string checksumText(std::string_view bytes);

/// A local date-time in the packed FAT form (date in the upper 16 bits, seconds halved),
/// as a signed integer; 0 only for the null date (and a value that is no date at all). A
/// year before 1980 gives 1980-01-01 00:00:00, one after 2107 gives 2107-12-31 23:59:58.
std::int32_t packDate(const platform::DateTime& value);
/// The date-time a packed value stands for; the null date for 0.
platform::DateTime unpackDate(std::int32_t packed);
/// True when the packed value is a date and time that exist (month 1 to 12, a day of that
/// month, hour below 24, minute and second below 60), as every value packDate gives is;
/// false for 0.
bool isValidPackedDate(std::int32_t packed);

/// The date text of hash lines and reports: "yyyy.mm.dd hh:nn:ss" with the locale's
/// time separator.
std::string dateText(const platform::DateTime& value, const platform::LocaleFormat& locale);

} // namespace hashes
