#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DirectoryListing.h"

#include <cstdio>
#include <ctime>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/// A name of the tests' (bytes in the system's code page, as the tool's names are) as a path
/// of the C++ library, which on Windows would take bytes for UTF-8; and back.
#ifdef _WIN32
inline std::filesystem::path pathOf(const std::string& name) {
    std::wstring wide(name.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()),
                                      wide.data(), static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}
inline std::string nameOf(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    std::string name(wide.size() * 2, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                      name.data(), static_cast<int>(name.size()), nullptr, nullptr);
    name.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return name;
}
#else
inline std::filesystem::path pathOf(const std::string& name) {
    return name;
}
inline std::string nameOf(const std::filesystem::path& path) {
    return path.string();
}
#endif

/// The names in a directory, sorted.
inline std::vector<std::string> entriesOf(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        // Windows has no mkdtemp: try random names until one is new.
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (;;) {
            char name[32];
            std::snprintf(name, sizeof name, "quorrel-test-%012llx",
                          static_cast<unsigned long long>(random() & 0xffffffffffffULL));
            path_ = std::filesystem::temp_directory_path() / name;
            if (CreateDirectoryA(path_.string().c_str(), nullptr)) {
                break;
            }
        }
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorrel-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
#endif
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        // Read-only files made by a test must not keep their directory alive.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }

    const std::filesystem::path& path() const {
        return path_;
    }
    /// The path of a name inside the directory, in the native form.
    std::string native(std::string_view relative = {}) const {
        return relative.empty() ? nameOf(path_) : nameOf(path_ / pathOf(std::string(relative)));
    }
    /// The same in the tool's form, with "\" separators.
    std::string tool(std::string_view relative = {}) const {
        std::string p = native(relative);
        for (char& c : p) {
            if (c == '/') {
                c = '\\';
            }
        }
        return p;
    }

    /// Writes the bytes to a file inside the directory, creating parent directories.
    std::string write(std::string_view relative, std::string_view bytes) const {
        const auto p = path_ / pathOf(std::string(relative));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return nameOf(p);
    }
    std::string mkdir(std::string_view relative) const {
        const auto p = path_ / pathOf(std::string(relative));
        std::filesystem::create_directories(p);
        return nameOf(p);
    }
    /// Takes every write permission away, which on Windows sets the read-only attribute.
    void makeReadOnly(std::string_view relative) const {
#ifdef _WIN32
        const std::string p = native(relative);
        SetFileAttributesA(p.c_str(), GetFileAttributesA(p.c_str()) | FILE_ATTRIBUTE_READONLY);
#else
        ::chmod(native(relative).c_str(), 0444);
#endif
    }

private:
    std::filesystem::path path_;
};

#ifdef _WIN32
/// Another program's hold on a file while it lives: open for writing, every byte locked.
class HeldFile {
public:
    explicit HeldFile(const std::string& nativePath)
        : h_(CreateFileA(nativePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)),
          locked_(h_ != INVALID_HANDLE_VALUE && LockFile(h_, 0, 0, MAXDWORD, MAXDWORD)) {}
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        if (locked_) {
            UnlockFile(h_, 0, 0, MAXDWORD, MAXDWORD);
        }
        if (h_ != INVALID_HANDLE_VALUE) {
            CloseHandle(h_);
        }
    }
    bool held() const { return locked_; }

private:
    HANDLE h_;
    bool locked_;
};
#endif

/// A file in a directory that opens but cannot be read while this lives. On Windows another
/// program holds it for writing and locks its bytes, so that a reader which shares the file
/// with readers only is refused at the open; elsewhere it is a link to /proc/self/mem, which
/// opens as a file but fails on the first read, whoever runs the test.
class UnreadableFile {
public:
    UnreadableFile(const TempDir& dir, std::string_view relative) {
#ifdef _WIN32
        dir.write(relative, "locked bytes");
        held_ = std::make_unique<HeldFile>(dir.native(relative));
        ready_ = held_->held();
#else
        const auto p = dir.path() / pathOf(std::string(relative));
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        std::filesystem::create_symlink("/proc/self/mem", p, ec);
        ready_ = !ec;
#endif
    }
    /// Whether the file is in place and unreadable as described.
    bool ready() const {
        return ready_;
    }

private:
#ifdef _WIN32
    std::unique_ptr<HeldFile> held_;
#endif
    bool ready_ = false;
};

/// The whole content of a file ("" when it cannot be read).
inline std::string readBytes(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Seconds since 1970 of a local calendar time.
inline std::time_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

/// Sets a file's modification time to a local calendar time.
inline void setLocalMtime(const std::string& nativePath, int year, int month, int day, int hour,
                          int minute, int second) {
    const std::time_t t = localSeconds(year, month, day, hour, minute, second);
#ifdef _WIN32
    // Directories open only with backup semantics.
    HANDLE h = CreateFileA(nativePath.c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return;
    }
    const ULONGLONG ticks = (static_cast<ULONGLONG>(t) + 11644473600ULL) * 10000000ULL;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SetFileTime(h, nullptr, &ft, &ft);
    CloseHandle(h);
#else
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, nativePath.c_str(), times, 0);
#endif
}

/// Calls the visitor with the path and entry of every file below the directory, in the
/// order a depth-first walk of the platform's own listing meets them.
template <typename Visit>
void visitFilesDepthFirst(const std::string& directory, const Visit& visit) {
    platform::listDirectory(directory, [&](const platform::DirectoryEntry& e) {
        if (e.name == "." || e.name == "..") {
            return;
        }
        const std::string path = directory + "\\" + e.name;
        if (e.isDirectory) {
            visitFilesDepthFirst(path, visit);
        } else {
            visit(path, e);
        }
    });
}
