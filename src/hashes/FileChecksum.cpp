#include "hashes/FileChecksum.h"

#include "hashes/ChecksumReader.h"
#include "platform/Paths.h"

#include <isa-l/crc.h>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hashes {

namespace detail {

std::string checksumTextOf(std::uint32_t crc) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 0; i < 4; ++i) {
        const unsigned byte = (crc >> (8 * i)) & 0xffu;
        text[static_cast<std::size_t>(2 * i)] = digits[byte >> 4];
        text[static_cast<std::size_t>(2 * i + 1)] = digits[byte & 0xfu];
    }
    return text;
}

#ifndef _WIN32
std::optional<std::uint32_t> crcOfDescriptor(int fd, std::vector<unsigned char>& buffer,
                                             std::int64_t knownSize) {
    if (buffer.size() < chunkSize) {
        buffer.resize(chunkSize);
    }
    std::uint32_t crc = 0;
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        crc = crc32_ieee(crc, buffer.data(), static_cast<std::uint64_t>(n));
        total += static_cast<std::uint64_t>(n);
        if (knownSize >= 0 && static_cast<std::size_t>(n) < buffer.size() &&
            total >= static_cast<std::uint64_t>(knownSize)) {
            break;
        }
    }
    if (total == 0) {
        return std::nullopt;
    }
    return crc;
}
#endif

} // namespace detail

std::string HashFile(std::string_view path) {
    const std::string native = platform::toNative(path);
#ifdef _WIN32
    // Sharing only reading makes the open fail while another program holds the file open
    // for writing, so a file in the middle of being written never gets a checksum.
    HANDLE h = CreateFileA(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return {};
    }
    thread_local std::vector<unsigned char> buffer(detail::chunkSize);
    std::uint32_t crc = 0;
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        crc = crc32_ieee(crc, buffer.data(), got);
        total += got;
    }
    CloseHandle(h);
    return ok && total > 0 ? detail::checksumTextOf(crc) : std::string();
#else
    // Non-blocking, so that a named pipe cannot stall the caller; only regular files
    // have a checksum (a device could be read forever).
    const int fd = ::open(native.empty() ? "." : native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    struct stat st {};
    std::optional<std::uint32_t> crc;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        thread_local std::vector<unsigned char> buffer;
        crc = detail::crcOfDescriptor(fd, buffer, st.st_size);
    }
    ::close(fd);
    return crc ? detail::checksumTextOf(*crc) : std::string();
#endif
}

std::string ChecksumText(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    return detail::checksumTextOf(
        crc32_ieee(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

std::int32_t PackDate(const platform::DateTime& value) {
    if (value.isNull() || value.year < 1980 || value.year > 2107 || value.month < 1 ||
        value.month > 12 || value.day < 1 || value.day > 31 || value.hour < 0 || value.hour > 23 ||
        value.minute < 0 || value.minute > 59 || value.second < 0 || value.second > 59) {
        return 0;
    }
    const std::uint32_t packed = (static_cast<std::uint32_t>(value.year - 1980) << 25) |
                                 (static_cast<std::uint32_t>(value.month) << 21) |
                                 (static_cast<std::uint32_t>(value.day) << 16) |
                                 (static_cast<std::uint32_t>(value.hour) << 11) |
                                 (static_cast<std::uint32_t>(value.minute) << 5) |
                                 (static_cast<std::uint32_t>(value.second) >> 1);
    return static_cast<std::int32_t>(packed);
}

platform::DateTime UnpackDate(std::int32_t packed) {
    if (packed == 0) {
        return {};
    }
    const auto bits = static_cast<std::uint32_t>(packed);
    return platform::DateTime{
        static_cast<int>(bits >> 25) + 1980,    static_cast<int>((bits >> 21) & 0xfu),
        static_cast<int>((bits >> 16) & 0x1fu), static_cast<int>((bits >> 11) & 0x1fu),
        static_cast<int>((bits >> 5) & 0x3fu),  static_cast<int>(bits & 0x1fu) * 2};
}

std::string DateText(const platform::DateTime& value, const platform::LocaleFormat& locale) {
    return platform::formatDateTime("yyyy.mm.dd hh:nn:ss", value, locale);
}

} // namespace hashes
