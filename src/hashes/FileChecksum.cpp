/*
 * Computes checksum texts with ISA-L's crc32_ieee and converts date-times to and from packed
 * 32-bit values. Files, content streams and memory all end in the same formatter, so equal bytes
 * give equal text however they were read. Chunked input runs through a Crc that carries its value
 * from one chunk to the next, so chunks have to arrive in file order.
 */
#include "hashes/FileChecksum.h"

#include <isa-l/crc.h>

namespace hashes {

namespace {

// The checksum text of a CRC-32/BZIP2 value: its bytes from least to most significant.
std::string checksumTextOf(std::uint32_t crc) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 0; i < 4; ++i) {
        // For 0xfc891918 the loop takes 18, 19, 89 and fc in turn, which gives "181989fc".
        const unsigned byte = (crc >> (8 * i)) & 0xffu;
        const std::size_t at = 2 * static_cast<std::size_t>(i);
        text[at] = digits[byte >> 4];
        text[at + 1] = digits[byte & 0xfu];
    }
    return text;
}

// The CRC of the chunks it is handed, and whether there were any bytes at all.
struct Crc {
    // crc32_ieee does the inversion at the start and the end itself, so 0 is the right seed and
    // each result can be handed back as the next one.
    std::uint32_t value = 0;
    std::uint64_t size = 0;

    void add(const unsigned char* data, std::size_t n) {
        value = crc32_ieee(value, data, static_cast<std::uint64_t>(n));
        size += n;
    }
    // The callback holds this, so the Crc must neither move nor die before the read is over.
    platform::FileContent::Chunk adder() {
        return [this](const unsigned char* data, std::size_t n) { add(data, n); };
    }
};

} // namespace

std::string checksumOfContent(platform::FileContent& content) {
    Crc crc;
    // A file read only in part has no checksum.
    if (!content.read(crc.adder()) || crc.size == 0) {
        return {};
    }
    return checksumTextOf(crc.value);
}

std::string HashFile(std::string_view path) {
    Crc crc;
    if (!platform::readChunks(path, crc.adder()) || crc.size == 0) {
        return {};
    }
    return checksumTextOf(crc.value);
}

std::string checksumText(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    return checksumTextOf(
        crc32_ieee(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

std::int32_t packDate(const platform::DateTime& value) {
    // 0 stands for "no file" wherever packed dates are compared, so a real date outside the
    // packed range takes the nearest date the range has instead.
    if (!value.isNull() && value.year < 1980) {
        // The substitute lies inside the range, so the call goes only one level deep.
        return packDate({1980, 1, 1, 0, 0, 0});
    }
    if (!value.isNull() && value.year > 2107) {
        return packDate({2107, 12, 31, 23, 59, 58});
    }
    if (value.isNull() || value.month < 1 || value.month > 12 || value.day < 1 || value.day > 31 ||
        value.hour < 0 || value.hour > 23 || value.minute < 0 || value.minute > 59 ||
        value.second < 0 || value.second > 59) {
        return 0;
    }
    // 2000-01-02 03:04:05 packs as 20, 1, 2, 3, 4 and 2, together 673323138. The halved second
    // loses its lowest bit and comes back as 4.
    const std::uint32_t packed = (static_cast<std::uint32_t>(value.year - 1980) << 25) |
                                 (static_cast<std::uint32_t>(value.month) << 21) |
                                 (static_cast<std::uint32_t>(value.day) << 16) |
                                 (static_cast<std::uint32_t>(value.hour) << 11) |
                                 (static_cast<std::uint32_t>(value.minute) << 5) |
                                 (static_cast<std::uint32_t>(value.second) >> 1);
    // From 2044 on the year offset is 64 or more and sets the top bit, so the result is negative.
    // Such values are still dates, but signed order no longer follows time.
    return static_cast<std::int32_t>(packed);
}

platform::DateTime unpackDate(std::int32_t packed) {
    if (packed == 0) {
        return {};
    }
    // Shifting unsigned bits keeps the sign of a negative value out of the year.
    const auto bits = static_cast<std::uint32_t>(packed);
    return platform::DateTime{
        static_cast<int>(bits >> 25) + 1980,    static_cast<int>((bits >> 21) & 0xfu),
        static_cast<int>((bits >> 16) & 0x1fu), static_cast<int>((bits >> 11) & 0x1fu),
        static_cast<int>((bits >> 5) & 0x3fu),  static_cast<int>(bits & 0x1fu) * 2};
}

bool isValidPackedDate(std::int32_t packed) {
    const platform::DateTime d = unpackDate(packed);
    // The bit fields can hold more than a date allows, such as month 15, hour 31 or second 62. The
    // month must be checked before it indexes the table of days below.
    if (packed == 0 || d.month < 1 || d.month > 12 || d.day < 1 || d.hour > 23 || d.minute > 59 ||
        d.second > 59) {
        return false;
    }
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return d.day <= days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

std::string dateText(const platform::DateTime& value, const platform::LocaleFormat& locale) {
    return platform::formatDateTime("yyyy.mm.dd hh:nn:ss", value, locale);
}

} // namespace hashes
