/*
 * Builds small archives on disk for tests and lets a test damage them afterwards. A test describes
 * the members as ArchiveEntry values, and writeArchive feeds them in order through one libarchive
 * writer, with the container and compression chosen by ArchiveFormat. fileBytes and putBytes load
 * and replace a whole file, and understateZipSizes uses both to rewrite the size fields of a
 * finished zip. The functions share no state beyond the file at the given path, so an archive has
 * to be written before its bytes are patched.
 */
#pragma once

// Archives the repair tests make for themselves with libarchive's writer.

#ifdef _WIN32
#include <windows.h>
#endif

#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

enum class EntryType { File, Directory, Symlink, Hardlink, Device, Fifo };

struct ArchiveEntry {
    // Taken as UTF-8 and handed to libarchive unchecked, so a test can use "..", a drive letter or
    // a backslash.
    std::string name;
    // Written for File entries alone; writeArchive ignores it for the other types.
    std::string bytes;
    EntryType type = EntryType::File;
    std::string link; // a link's target
    // Seconds since 1970. The default is fixed, in November 2023, so an archive does not depend on
    // when the test runs.
    std::time_t modified = 1700000000;
};

inline ArchiveEntry file(std::string name, std::string bytes) {
    return {std::move(name), std::move(bytes), EntryType::File, "", 1700000000};
}

enum class ArchiveFormat { Zip, SevenZip, Tar, TarGz, TarXz };

/// Writes the entries to the archive (a native path); false when libarchive refuses (an
/// option this build of it lacks, such as encryption).
inline bool writeArchive(const std::string& path, ArchiveFormat format,
                         const std::vector<ArchiveEntry>& entries, bool encrypted = false) {
#ifndef _WIN32
    // The names are UTF-8, which libarchive stores only from a UTF-8 locale.
    struct Utf8 {
        // newlocale gives null where the system has no C.UTF-8; the thread's locale then stays as
        // it was. uselocale affects the calling thread only.
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        locale_t previous = utf8 != locale_t(nullptr) ? uselocale(utf8) : locale_t(nullptr);
        ~Utf8() {
            // Runs on every return below. The old locale goes back first, because a locale still
            // in use must not be freed.
            if (utf8 != locale_t(nullptr)) {
                uselocale(previous);
                freelocale(utf8);
            }
        }
    } utf8;
#endif
    archive* a = archive_write_new();
    switch (format) {
    case ArchiveFormat::Zip:
        archive_write_set_format_zip(a);
        break;
    case ArchiveFormat::SevenZip:
        archive_write_set_format_7zip(a);
        break;
    case ArchiveFormat::Tar:
        // Restricted pax writes plain ustar headers and adds extended ones only where an entry
        // needs them.
        archive_write_set_format_pax_restricted(a);
        break;
    case ArchiveFormat::TarGz:
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
        break;
    case ArchiveFormat::TarXz:
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_xz(a);
        break;
    }
    // The prefix addresses the option to the zip writer. A refusal returns before the output file
    // is opened.
    if (encrypted && (archive_write_set_options(a, "zip:encryption=zipcrypt") != ARCHIVE_OK ||
                      archive_write_set_passphrase(a, "secret") != ARCHIVE_OK)) {
        archive_write_free(a);
        return false;
    }
    if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
        archive_write_free(a);
        return false;
    }
    for (const ArchiveEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
#ifdef _WIN32
        // libarchive takes the UTF-8 name through its wide form here.
        std::wstring wide(e.name.size(), L'\0');
        // UTF-16 never needs more units than UTF-8 has bytes, so the first size is enough; the
        // returned count then trims it. "Ä" takes two bytes but one unit.
        wide.resize(static_cast<std::size_t>(
            MultiByteToWideChar(CP_UTF8, 0, e.name.data(), static_cast<int>(e.name.size()),
                                wide.data(), static_cast<int>(wide.size()))));
        archive_entry_copy_pathname_w(entry, wide.c_str());
#else
        archive_entry_set_pathname_utf8(entry, e.name.c_str());
#endif
        archive_entry_set_mtime(entry, e.modified, 0);
        archive_entry_set_perm(entry, 0644);
        switch (e.type) {
        case EntryType::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            // Must be known before the header is written, since the size is part of the header.
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.bytes.size()));
            break;
        case EntryType::Directory:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case EntryType::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.link.c_str());
            break;
        case EntryType::Hardlink:
            // A hard link is a regular entry with a link target; size 0 says that no data follows.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.link.c_str());
            archive_entry_set_size(entry, 0);
            break;
        case EntryType::Device:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdev(entry, 0x0103);
            break;
        case EntryType::Fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        }
        // libarchive's codes fall with severity, so a mere warning passes and only failures below
        // ARCHIVE_WARN end the writing.
        if (archive_write_header(a, entry) < ARCHIVE_WARN) {
            archive_entry_free(entry);
            archive_write_free(a);
            return false;
        }
        if (e.type == EntryType::File && !e.bytes.empty()) {
            archive_write_data(a, e.bytes.data(), e.bytes.size());
        }
        archive_entry_free(entry);
    }
    // Closing writes the archive's tail, such as a zip's central directory, so a failure here
    // means an incomplete archive.
    const bool closed = archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    return closed;
}

inline std::string fileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void putBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Makes a zip's entries list a smaller size than they hold: every uncompressed size in the
/// local headers, the data descriptors and the central directory becomes `listed`.
inline void understateZipSizes(const std::string& path, std::uint32_t listed) {
    std::string bytes = fileBytes(path);
    // Writes little-endian, as zip stores numbers: 10 becomes 0A 00 00 00. It checks no bounds, so
    // the caller must.
    const auto put32 = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((listed >> (8 * i)) & 0xff);
        }
    };
    // Tries every offset instead of walking the records, so entry data must not happen to contain
    // one of the signatures.
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        const std::string_view sig(bytes.data() + at, 4);
        // The length conditions cover the whole field: in a local header the size starts at 22, so
        // 26 bytes must be there.
        if (sig == std::string_view("PK\x03\x04", 4) && at + 26 <= bytes.size()) {
            put32(at + 22);
        } else if (sig == std::string_view("PK\x07\x08", 4) && at + 16 <= bytes.size()) {
            put32(at + 12);
        } else if (sig == std::string_view("PK\x01\x02", 4) && at + 28 <= bytes.size()) {
            put32(at + 24);
        }
    }
    putBytes(path, bytes);
}
