/*
 * Gives the saving code its file operations on Windows paths: finding the target, writing a file
 * through a handle, and putting a finished temporary in place. findSaveTarget settles the path and
 * its spelling, and the create functions hand out a NativeFile that nobody else can open
 * meanwhile. Once that is written and closed, replaceWithTemporary puts it over the target, or
 * publishAsNew closes it and moves it to a name that must be free. The remaining functions split,
 * join, list and date paths.
 */
#include "platform/detail/NativeFile.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/detail/WindowsIo.h"

#include <algorithm>

#include <windows.h>

namespace platform::detail {

namespace {

using windows::FileHandle;

// Owns the handle and passes every failure with its code to the base class, where publishAsNew
// later fetches it through error().
class HandleFile final : public NativeFile {
    // Asks for the error only once the call has run.
    bool noted(bool ok) { return NativeFile::noted(ok, ok ? 0 : static_cast<int>(GetLastError())); }

public:
    explicit HandleFile(HANDLE h) : h_(h) {}
    bool write(std::string_view bytes) override {
        for (std::size_t done = 0; done < bytes.size();) {
            // WriteFile counts in 32 bits, so large data goes in pieces of at most 1 GiB: 2.5 GiB
            // takes three calls of 1, 1 and 0.5 GiB.
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
            DWORD written = 0;
            if (!WriteFile(h_.get(), bytes.data() + done, chunk, &written, nullptr)) {
                return noted(false);
            }
            // A short write that reports success leaves no error code of its own, so one is
            // supplied here.
            if (written != chunk) {
                return NativeFile::noted(false, ERROR_DISK_FULL);
            }
            done += written;
        }
        return true;
    }
    bool rewind() override {
        LARGE_INTEGER zero{};
        return noted(SetFilePointerEx(h_.get(), zero, nullptr, FILE_BEGIN) != 0);
    }
    // SetEndOfFile cuts or extends at the file position, so the position moves first. It stays
    // there, and a following write continues at the new end.
    bool truncate(std::uint64_t size) override {
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(size);
        return noted(SetFilePointerEx(h_.get(), at, nullptr, FILE_BEGIN) && SetEndOfFile(h_.get()));
    }
    bool sync() override { return noted(FlushFileBuffers(h_.get()) != 0); }
    bool close() override { return noted(h_.close()); }
    // A new file gets the folder's inherited security, as one created directly would, and
    // the replacement keeps the old file's own (replaceWithTemporary).
    bool takeUsualPermissions() override { return true; }
    bool takeIdentityOf(const SaveTarget& /*target*/) override { return true; }

private:
    FileHandle h_;
};

// Null when the file cannot be created. nameTaken may be null; otherwise it tells a name already
// in use, where another name may work, from any other failure.
std::unique_ptr<NativeFile> created(const std::string& native, bool* nameTaken) {
    // CREATE_NEW fails on any existing entry, a link included, which it never follows.
    const HANDLE h = CreateFileA(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (nameTaken != nullptr) {
        // Read before any other system call can overwrite the error code.
        const DWORD code = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        *nameTaken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    }
    return h == INVALID_HANDLE_VALUE ? nullptr : std::make_unique<HandleFile>(h);
}

// Nanoseconds since 1970, negative before it. One second after the start of 1970 is 10000000 units
// past the constant, which gives 1000000000.
std::int64_t nanosecondsOf(const FILETIME& time) {
    // 100-nanosecond units since 1601.
    const std::int64_t units = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (units - 116444736000000000LL) * 100;
}

} // namespace

// The old content stays until the caller overwrites or truncates it. Without sharing, the open
// fails while another program has the file open for reading or writing.
std::unique_ptr<NativeFile> openForRewrite(const std::string& native) {
    const HANDLE h = CreateFileA(native.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // Device names such as NUL open like files but cannot be rewritten as one. The handle has no
    // owner yet, so it is closed by hand.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<HandleFile>(h);
}

std::unique_ptr<NativeFile> createNewFile(const std::string& native, bool* nameTaken) {
    return created(native, nameTaken);
}

std::unique_ptr<NativeFile> createNewSharedFile(const std::string& native, bool* nameTaken) {
    return created(native, nameTaken);
}

std::unique_ptr<NativeFile> createHeldTemporary(const std::string& native, bool* nameTaken) {
    // Opened without sharing: nobody else may open or remove it while it is written.
    return created(native, nameTaken);
}

void removeIfUnheld(const std::string& native) {
    // Fails on a file that a writer holds open, since writers share none of theirs.
    DeleteFileA(native.c_str());
}

namespace {

// The path with its last name as the folder spells it: a file saved under a name of other
// letter case keeps the name it has.
std::string spelledAsOnDisk(const std::string& native) {
    if (native.find_first_of("*?") != std::string::npos) {
        return native; // a pattern would find other files
    }
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(native.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return native;
    }
    FindClose(search);
    // Only the last name is exchanged: C:\Save\GAME.TXT becomes C:\Save\Game.txt if the folder
    // lists it so. The colon counts as a separator to keep the drive in C:game.txt.
    const std::size_t slash = native.find_last_of("\\/:");
    return native.substr(0, slash == std::string::npos ? 0 : slash + 1) + found.cFileName;
}

} // namespace

// Nothing is returned for an empty path, a read-only file or a folder, so a save is turned down
// before any temporary is made.
std::optional<SaveTarget> findSaveTarget(std::string_view path) {
    if (toNative(path).empty() || isReadOnly(path) || directoryExists(path)) {
        return std::nullopt;
    }
    SaveTarget target;
    target.exists = fileExists(path);
    target.native = target.exists ? spelledAsOnDisk(toNative(path)) : toNative(path);
    if (target.exists) {
        // Access 0 asks for the file's facts without the right to read or write its content. If
        // even that fails, links keeps its initial value and the target is still returned.
        FileHandle info(CreateFileA(target.native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION facts{};
        if (info.valid() && GetFileInformationByHandle(info.get(), &facts)) {
            target.links = facts.nNumberOfLinks;
        }
    }
    return target;
}

// The temporary must be closed by now: its handle shares nothing, so the system could not rename
// it. It must also lie on the target's volume, since the move is not allowed to copy.
bool replaceWithTemporary(const SaveTarget& target, const std::string& temporary) {
    // A file that exists is replaced the way Windows keeps a file's identity: its
    // attributes (hidden, system, archive), its security, creation time and short name
    // stay. The attributes are also given to the new bytes first, since not every system's
    // ReplaceFile carries them over.
    const DWORD attributes = GetFileAttributesA(target.native.c_str());
    // ReplaceFile needs an existing target, so a missing one is served by a plain move.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return MoveFileExA(temporary.c_str(), target.native.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY;
    // Only the listed attributes are copied. A failure here does not stop the replacement.
    if ((attributes & kept) != 0) {
        SetFileAttributesA(temporary.c_str(), attributes & kept);
    }
    // Full paths: a relative pair is refused by some implementations.
    return ReplaceFileA(nativeAbsolute(target.native).c_str(), nativeAbsolute(temporary).c_str(),
                        nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                        nullptr, nullptr) != 0;
}

// Names that differ only in letter case come out equal, as they name the same file in an ordinary
// Windows folder.
std::string comparableName(std::string_view name) {
    return lowerCase(name);
}

Published publishAsNew(NativeFile& file, const std::string& temporary, const std::string& native,
                       int& errorCode) {
    // Closing comes first because the unshared handle would block the move, and because a failed
    // close must keep the file from being published.
    if (!file.close()) {
        errorCode = file.error();
        return Published::Failed;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails on any entry of that name.
    if (MoveFileExA(temporary.c_str(), native.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return Published::Done;
    }
    const DWORD code = GetLastError();
    // Taken leaves errorCode untouched and the temporary where it is, so the caller can try
    // another name.
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
        return Published::Taken;
    }
    errorCode = static_cast<int>(code);
    return Published::Failed;
}

// The closing full stop goes too, so the text fits inside a longer sentence. A code the system has
// no text for gives an empty string.
std::string systemErrorText(int code) {
    char buffer[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(code), 0, buffer, sizeof buffer, nullptr);
    while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ' ||
                     buffer[n - 1] == '.')) {
        --n;
    }
    return std::string(buffer, n);
}

// A file that is already gone counts as removed; a missing folder on the way to it does not.
bool removeNativeFile(const std::string& native) {
    return DeleteFileA(native.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// A folder that cannot be listed gives the same empty result as an empty one. Subfolders are
// included among the names.
std::vector<std::string> namesInFolder(const std::string& nativeFolder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(nativeJoin(nativeFolder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string_view name = found.cFileName;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string nativeFolderOf(const std::string& native) {
    const std::size_t slash = native.find_last_of("\\/:");
    return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

std::string nativeJoin(const std::string& nativeFolder, std::string_view name) {
    if (nativeFolder.empty()) {
        return std::string(name);
    }
    std::string path = nativeFolder;
    // No separator follows a colon: C:name is relative to the drive's current folder, while
    // C:\name would lie in its root.
    if (path.back() != '\\' && path.back() != '/' && path.back() != ':') {
        path += '\\';
    }
    path += name;
    return path;
}

// False for a folder as well as for a missing file, with size and modified left as they were.
bool nativeStatus(const std::string& native, std::uint64_t& size, std::int64_t& modified) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(native.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    modified = nanosecondsOf(data.ftLastWriteTime);
    return true;
}

// Unlike nativeStatus, this accepts folders too.
bool nativeModified(const std::string& native, std::int64_t& modified) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(native.c_str(), GetFileExInfoStandard, &data)) {
        return false;
    }
    modified = nanosecondsOf(data.ftLastWriteTime);
    return true;
}

// On the same scale as the times of nativeStatus and nativeModified, so they can be subtracted
// from each other.
std::int64_t nativeNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return nanosecondsOf(now);
}

std::string nativeAbsolute(const std::string& native) {
    const DWORD size = GetFullPathNameA(native.c_str(), 0, nullptr, nullptr);
    std::string full(size, '\0');
    // The first call counts the closing null, the second does not: C:\a needs 5 and returns 4. A
    // result that no longer fits, as after a change of the current folder, falls back to the path
    // as given.
    const DWORD n = size == 0 ? 0 : GetFullPathNameA(native.c_str(), size, full.data(), nullptr);
    return n > 0 && n < size ? full.substr(0, n) : native;
}

} // namespace platform::detail
