#pragma once

// The few file operations that the layer's portable save, report and recovery code is built
// on, one implementation per system; not for use above the platform layer. The rules of a
// save (SafeSave.cpp) are written once over them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

/// What a save finds at its target, as the system tells it.
struct SaveTarget {
    /// The file to replace, native: where a link leads, the name as its folder spells it.
    std::string native;
    bool exists = false;
    /// The names that share the file (hard links): a new file would part them.
    std::uint64_t links = 1;
    /// False where the folder that holds the file takes no new one.
    bool folderTakesNewFiles = true;
    /// What a new file must be given to stand in for this one, where the system does not
    /// carry it over itself (POSIX: its permissions and owner).
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

/// A file open for writing. Every call reports success; none raises.
class NativeFile {
public:
    NativeFile() = default;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    virtual ~NativeFile() = default;

    /// Writes all bytes at the current position.
    virtual bool write(std::string_view bytes) = 0;
    /// Goes back to the start.
    virtual bool rewind() = 0;
    /// Ends the file at this size.
    virtual bool truncate(std::uint64_t size) = 0;
    /// Waits until what was written is on the disk.
    virtual bool sync() = 0;
    /// Closes the file; false when closing reports a late failure.
    virtual bool close() = 0;
    /// Gives a file made private the permissions a file created directly would have.
    virtual bool takeUsualPermissions() = 0;
    /// Gives the file what the target has that its replacement must keep; false when it
    /// cannot (the file would change hands).
    virtual bool takeIdentityOf(const SaveTarget& target) = 0;
    /// The system's error code of the last call that failed (0 for none).
    int error() const { return error_; }

protected:
    /// Keeps the system's error code of a failed call; gives the call's result.
    bool noted(bool ok, int code) {
        if (!ok) {
            error_ = code;
        }
        return ok;
    }

private:
    int error_ = 0;
};

/// The target of a save at the path (tool form); nothing where no file can be saved there:
/// no name, a link to nothing, a folder, a device, a read-only file.
std::optional<SaveTarget> findSaveTarget(std::string_view path);
/// Puts the complete, closed temporary file in the target's place.
bool replaceWithTemporary(const SaveTarget& target, const std::string& temporary);

/// Opens an existing regular file for writing, never creating one; null when it cannot.
std::unique_ptr<NativeFile> openForRewrite(const std::string& native);
/// Creates a file that did not exist, never through a link and never over an existing
/// entry, readable and writable by its owner alone; null when it cannot (nameTaken tells
/// whether the name was taken).
std::unique_ptr<NativeFile> createNewFile(const std::string& native, bool* nameTaken = nullptr);
/// Creates a file as createNewFile does, with the permissions a new file usually gets.
std::unique_ptr<NativeFile> createNewSharedFile(const std::string& native,
                                                bool* nameTaken = nullptr);
/// Creates a temporary file as createNewFile does and holds it until it is closed:
/// removeIfUnheld leaves it alone meanwhile.
std::unique_ptr<NativeFile> createHeldTemporary(const std::string& native,
                                                bool* nameTaken = nullptr);
/// Removes the regular file unless a writer holds it: the remains of a writer that was
/// killed go, a file being written stays.
void removeIfUnheld(const std::string& native);

enum class Published {
    Done,
    Taken,  // an entry of that name is there (a link included): nothing was replaced
    Failed, // the system's error code is in errorCode
};
/// Gives the complete temporary file, open as the file given, the name, only while no entry
/// has it: never over a file, never through a link. The file may be closed on the way.
Published publishAsNew(NativeFile& file, const std::string& temporary, const std::string& native,
                       int& errorCode);

/// The system's text for its error code.
std::string systemErrorText(int code);
/// The name as the system compares names: itself, or in lower case where letter case does
/// not tell names apart.
std::string comparableName(std::string_view name);

/// Removes the file (not a folder); false when it is still there.
bool removeNativeFile(const std::string& native);
/// The names in the folder ("" is the current one), without "." and "..".
std::vector<std::string> namesInFolder(const std::string& nativeFolder);
/// The folder part of a native path, with its separator ("" for none).
std::string nativeFolderOf(const std::string& native);
/// The folder and the name joined in the system's form.
std::string nativeJoin(const std::string& nativeFolder, std::string_view name);
/// The size and modification time (nanoseconds since 1970) of a regular file; false when
/// there is none.
bool nativeStatus(const std::string& native, std::uint64_t& size, std::int64_t& modified);
/// The modification time of an entry (not followed through a link), nanoseconds since 1970.
bool nativeModified(const std::string& native, std::int64_t& modified);
/// The current time, nanoseconds since 1970, as file times count it.
std::int64_t nativeNow();
/// The native path made absolute against the current directory.
std::string nativeAbsolute(const std::string& native);

} // namespace platform::detail
