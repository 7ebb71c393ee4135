/*
 * Checks that platform::writeFile swaps a file's whole content: the new bytes are all there is, no
 * extra directory entry remains, and a read-only file is refused. Each test sets up a directory of
 * its own, writes through a path from dir.tool and reads back through dir.native. What must
 * survive the swap depends on the system: the hidden and system attributes on Windows, the
 * permission bits elsewhere.
 */
#include "platform/Error.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Looks at one level and counts subdirectories and hidden entries too, so a leftover temporary
// file shows up in the size.
std::vector<std::string> namesIn(const std::string& nativeDirectory) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(nativeDirectory)) {
        names.push_back(e.path().filename().string());
    }
    return names;
}

TEST(FileReplace, NewBytesTakeTheFilesPlaceAndNothingElseIsLeft) {
    TempDir dir;
    // Longer than "new" on purpose: overwriting without truncating would leave "new content,
    // longer than the new".
    dir.write("a.ini", "old content, longer than the new");
    platform::writeFile(dir.tool("a.ini"), "new");
    EXPECT_EQ(readBytes(dir.native("a.ini")), "new");
    platform::writeFile(dir.tool("b.ini"), "created");
    EXPECT_EQ(readBytes(dir.native("b.ini")), "created");
    EXPECT_EQ(namesIn(dir.native()).size(), 2u);
}

TEST(FileReplace, AReadOnlyFileIsNotReplaced) {
    TempDir dir;
    dir.write("a.ini", "old");
    dir.makeReadOnly("a.ini");
    try {
        platform::writeFile(dir.tool("a.ini"), "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.tool("a.ini"));
    }
    EXPECT_EQ(readBytes(dir.native("a.ini")), "old");
    EXPECT_EQ(namesIn(dir.native()).size(), 1u);
}

#ifdef _WIN32

TEST(FileReplace, AHiddenOrSystemFileStaysSo) {
    TempDir dir;
    for (const DWORD attributes :
         {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
          DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
        SCOPED_TRACE(attributes);
        const std::string native = dir.write("a.ini", "old");
        ASSERT_TRUE(SetFileAttributesA(native.c_str(), attributes));
        platform::writeFile(dir.tool("a.ini"), "new");
        EXPECT_EQ(readBytes(native), "new");
        // New bytes are marked for archiving anyway.
        const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        // Masking drops the archive bit from both sides: for system plus archive, 0x24 & 0x06
        // leaves 0x04 to be found again.
        EXPECT_EQ(GetFileAttributesA(native.c_str()) & kept, attributes & kept);
        EXPECT_EQ(namesIn(dir.native()).size(), 1u);
        SetFileAttributesA(native.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove(native);
    }
}

TEST(FileReplace, ARelativeNameIsReplacedInTheCurrentDirectory) {
    TempDir dir;
    const std::string native = dir.write("a.ini", "old");
    SetFileAttributesA(native.c_str(), FILE_ATTRIBUTE_HIDDEN);
    const auto saved = std::filesystem::current_path();
    // The current directory belongs to the whole process, so an error is held as text until the
    // old directory is back.
    std::filesystem::current_path(dir.native());
    std::string error;
    try {
        platform::writeFile("a.ini", "new");
    } catch (const platform::Error& e) {
        error = e.what();
    }
    std::filesystem::current_path(saved);
    EXPECT_EQ(error, "");
    EXPECT_EQ(readBytes(native), "new");
}

#else

TEST(FileReplace, TheFilesPermissionsStay) {
    TempDir dir;
    // Under a common umask of 022 a newly created file could not get 0664, so that mode shows the
    // bits being carried over.
    for (const auto mode : {std::filesystem::perms(0640), std::filesystem::perms(0600),
                            std::filesystem::perms(0664)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::string native = dir.write("a.ini", "old");
        std::filesystem::permissions(native, mode);
        platform::writeFile(dir.tool("a.ini"), "new");
        EXPECT_EQ(readBytes(native), "new");
        EXPECT_EQ(std::filesystem::status(native).permissions(), mode);
    }
}

#endif

} // namespace
