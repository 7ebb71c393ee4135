/*
 * Pins down how platform::readProfileString and platform::writeProfileString treat ini files, byte
 * for byte. The tests write raw bytes into a directory of their own, call the function under test
 * with the path in the tool's spelling, and compare either the returned value or the complete file
 * afterwards. Tables of cases carry the parsing rules: blanks, quotes, duplicates, comments, line
 * ends and byte-order marks. Further tests cover what surrounds a write: refusals that must leave
 * the old bytes alone, permissions, links, and the directory listing that would reveal a stray
 * temporary file.
 */
#include "platform/Ini.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// Windows keeps one permission, the read-only attribute, which the owner's write bit sets
// or clears; a file then shows either all read bits or all read and write bits.
#ifdef _WIN32
fs::perms asKept(fs::perms mode) {
    // So 0600 and 0200 are both reported as 0666, while 0400, 0555 and 0000 all come back as 0444.
    return (mode & fs::perms::owner_write) != fs::perms::none ? fs::perms(0666) : fs::perms(0444);
}
#else
// All permission bits are stored here, so a test expects exactly the mode it set.
fs::perms asKept(fs::perms mode) {
    return mode;
}
#endif

/// How many names the file has.
std::uintmax_t linkCount(const fs::path& file) {
#ifdef _WIN32
    // The C library of Windows always answers 1.
    const HANDLE h = CreateFileA(file.string().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The handle was opened with no access rights, which is enough to query this information and
    // does not get in the way of other users of the file.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
    }
    // A file that cannot be opened or queried gives 0, which no existing file has, so the
    // comparison in the test fails instead of passing by accident.
    return ok ? info.nNumberOfLinks : 0;
#else
    return fs::hard_link_count(file);
#endif
}

// The byte-order mark of UTF-8. It has to be skipped when reading and stay in front when writing.
const std::string kBom = "\xEF\xBB\xBF";

// Gives the 128 bytes above ASCII in rising order. As a sequence they are not valid UTF-8, so a
// conversion on the way in or out would show. The counter is an int because a signed char cannot
// hold 128 to 255.
std::string bytes128To255() {
    std::string bytes;
    for (int c = 128; c <= 255; ++c) {
        bytes += static_cast<char>(c);
    }
    return bytes;
}

// Writes the bytes exactly as given. Without binary mode Windows would turn each \n into \r\n, and
// the cases about LF and CR line ends would test something else.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT returns from this helper alone; the calling test goes on and then fails on
    // its own checks.
    ASSERT_TRUE(out.good()) << path;
}

// Reads in binary for the same reason as writeBytes. ASSERT needs a function returning void, so a
// file that does not open is recorded with EXPECT and yields an empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test an empty directory and removes it afterwards. Tests rely on it being empty at
// the start: several compare the complete listing with the files they made themselves.
class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two random numbers in the name keep test programs running at the same time out of each
        // other's directories.
        std::random_device random;
        dir_ = fs::temp_directory_path() /
               ("quorrel-ini-" + std::to_string(random()) + "-" + std::to_string(random()));
        // create_directories returns false for a directory that is already there, so a clash of
        // names stops the test too.
        ASSERT_TRUE(fs::create_directories(dir_));
    }

    void TearDown() override {
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not turn a passed test into a failed one.
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    // The tool hands the ini functions its own path text, not the native one.
    static std::string toolPath(const fs::path& path) {
        return platform::fromNative(path.string());
    }

    fs::path dir_;
};

// One lookup: the file's bytes, the names asked for and the result. Content and expected value are
// std::string because some are put together at run time, such as those with the bytes 128 to 255.
struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    // What the caller gets when the key is not found. It comes back without its trailing blanks,
    // so "  d e  " becomes "  d e".
    const char* defaultValue;
    std::string expected;
};

// Each case is a file of its own with a single lookup. The names say which rule a case stands for;
// many of them use "def" as default so that an empty value and a missing key can be told apart.
TEST_F(IniTest, ReadsValuesAsTheProfileApiDoes) {
    const std::string high = bytes128To255();
    // Order matters in trimming: blanks around the value go first, then one matching pair of
    // quotes, and what was inside stays. Key= "  a b  " with a blank at the end thus gives "  a b
    // ", with both inner blanks on each side. The search settles on the first section of the name
    // and the first line of the key there; if that line has no equals sign, or that section lacks
    // the key, later duplicates are not consulted and the default is returned.
    const std::vector<ReadCase> cases = {
        {"plain value with trailing backslash", "[Zorv]\r\nZorvDirectory=C:\\Games\\Zorv\\\r\n",
         "Zorv", "ZorvDirectory", "", "C:\\Games\\Zorv\\"},
        {"names match case-insensitively", "[zORV]\r\nzorvdirectory=x\r\n", "Zorv", "ZORVDirectory",
         "", "x"},
        {"blanks around the names asked for", "[Zorv]\r\nKey=x\r\n", "  Zorv\t", " Key  ", "", "x"},
        {"odd spacing around header, key and value",
         "  [ Zorv ]  text after bracket\r\n \t Key \t=  a  b \t\r\n", "Zorv", "Key", "", "a  b"},
        {"no inline comments", "[Zorv]\r\nKey=1 ; note\r\n", "Zorv", "Key", "", "1 ; note"},
        {"later equals signs belong to the value", "[Zorv]\r\nKey = a=b = c\r\n", "Zorv", "Key", "",
         "a=b = c"},
        {"double quotes stripped, inner blanks kept", "[Zorv]\r\nKey= \"  a b  \" \r\n", "Zorv",
         "Key", "", "  a b  "},
        {"single quotes stripped", "[Zorv]\r\nKey='x'\r\n", "Zorv", "Key", "", "x"},
        {"only the outer pair of quotes goes", "[Zorv]\r\nKey=\"\"x\"\"\r\n", "Zorv", "Key", "",
         "\"x\""},
        {"mismatched quotes stay", "[Zorv]\r\nKey=\"x'\r\n", "Zorv", "Key", "", "\"x'"},
        {"lone quote stays", "[Zorv]\r\nKey=\"\r\n", "Zorv", "Key", "", "\""},
        {"quote at one end only stays", "[Zorv]\r\nKey=\"a\" b\r\n", "Zorv", "Key", "", "\"a\" b"},
        {"Key= is an empty value, not the default", "[Zorv]\r\nKey=\r\n", "Zorv", "Key", "def", ""},
        {"Key without = gives the default", "[Zorv]\r\nKey\r\n", "Zorv", "Key", "def", "def"},
        {"missing key gives the default", "[Zorv]\r\nOther=1\r\n", "Zorv", "Key", "def", "def"},
        {"missing section gives the default", "[Other]\r\nKey=1\r\n", "Zorv", "Key", "def", "def"},
        {"default loses trailing blanks only", "[Zorv]\r\n", "Zorv", "Key", "  d e  ", "  d e"},
        {"first of duplicate keys wins", "[Zorv]\r\nkey=1\r\nKEY=2\r\n", "Zorv", "Key", "", "1"},
        {"a bare key line is the first duplicate", "[Zorv]\r\nKey\r\nKey=2\r\n", "Zorv", "Key",
         "def", "def"},
        {"first of duplicate sections wins", "[Zorv]\r\nKey=1\r\n[Other]\r\n[zorv]\r\nKey=2\r\n",
         "Zorv", "Key", "", "1"},
        {"second of duplicate sections is not searched",
         "[Zorv]\r\nA=1\r\n[Other]\r\n[Zorv]\r\nKey=2\r\n", "Zorv", "Key", "def", "def"},
        {"unclosed bracket line belongs to the section above", "[Zorv]\r\n[Other\r\nKey=1\r\n",
         "Zorv", "Key", "", "1"},
        {"unclosed bracket line is no section", "[Zorv]\r\n[Other\r\nKey=1\r\n", "Other", "Key",
         "def", "def"},
        {"text after ] is ignored", "[Zorv]; comment\r\nKey=1\r\n", "Zorv", "Key", "", "1"},
        {"a section ends at the next header", "[Zorv]\r\n[Other]\r\nKey=1\r\n", "Zorv", "Key",
         "def", "def"},
        {"semicolon and hash lines are no keys", "[Zorv]\r\n;Key=x\r\n  #Key=y\r\nKey=z\r\n",
         "Zorv", "Key", "", "z"},
        {"a commented key alone gives the default", "[Zorv]\r\n;Key=x\r\n", "Zorv", "Key", "def",
         "def"},
        {"a comment never matches even when asked for", "[Zorv]\r\n;Key=x\r\n", "Zorv", ";Key",
         "def", "def"},
        {"keys above the first header belong to no section", "Key=top\r\n[Zorv]\r\nOther=1\r\n",
         "Zorv", "Key", "def", "def"},
        {"keys above the first header are not the empty section", "Key=top\r\n[Zorv]\r\n", "",
         "Key", "def", "def"},
        {"LF line ends", "[Zorv]\nA=1\nKey=2\n", "Zorv", "Key", "", "2"},
        {"CR-only line ends", "[Zorv]\rA=1\rKey=2\r[Other]\rKey=3", "Zorv", "Key", "", "2"},
        {"last line without a line end", "[Zorv]\r\nKey=last", "Zorv", "Key", "", "last"},
        {"blank lines ignored", "\r\n\r\n[Zorv]\r\n\r\n  \t\r\nKey=1\r\n\r\n", "Zorv", "Key", "",
         "1"},
        {"bytes 128-255 come back unchanged", "[Zorv]\r\nKey=" + high + "\r\n", "Zorv", "Key", "",
         high},
        {"byte-order mark skipped", kBom + "[Zorv]\r\nKey=1\r\n", "Zorv", "Key", "", "1"},
        {"tab inside the value kept", "[Zorv]\r\nKey=a\tb\r\n", "Zorv", "Key", "", "a\tb"},
        {"empty file gives the default", "", "Zorv", "Key", "def ", "def"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ReadCase& c = cases[i];
        SCOPED_TRACE(c.name);
        // The index gives each case a new file, so nothing from an earlier case can influence the
        // result.
        const fs::path file = dir_ / ("read" + std::to_string(i) + ".ini");
        writeBytes(file, c.content);
        EXPECT_EQ(platform::readProfileString(toolPath(file), c.section, c.key, c.defaultValue),
                  c.expected);
    }
}

TEST_F(IniTest, MissingFileOrDirectoryGivesTheDefault) {
    // The last path is the directory itself: it exists but cannot be read as a file, and that
    // counts as missing rather than as an error.
    const std::vector<fs::path> paths = {dir_ / "missing.ini", dir_ / "missing" / "x.ini", dir_};
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        // The default is treated as in a readable file: two trailing blanks go, the leading one
        // stays.
        EXPECT_EQ(platform::readProfileString(toolPath(path), "Zorv", "Key", " C:\\x\\  "),
                  " C:\\x\\");
    }
}

// One write: the file before, the arguments, and the complete file expected after.
struct WriteCase {
    const char* name;
    // An empty optional differs from an empty string: the first means the write has to create the
    // file, the second that it finds one of zero bytes.
    std::optional<std::string> before; // no file at all when empty
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

// Comparing whole files catches changes outside the line that was meant, such as line ends made
// uniform or a lost byte-order mark.
TEST_F(IniTest, WritesOneKeyAndKeepsEverythingElse) {
    const std::string high = bytes128To255();
    // A replaced line is built anew from the key as the file spells it, an equals sign and the
    // value, and keeps its own line end, or none. Added lines end in \r\n whatever the rest uses,
    // and a last line without an end gets one first: "[Zorv]\r\nA=1" becomes
    // "[Zorv]\r\nA=1\r\nKey=v\r\n". A new key goes before the blank lines that close its section,
    // but a new section goes after all blank lines at the end of the file. Whether the value is
    // the same is decided on the raw text, so Key="x" is rewritten for x although both read as x.
    const std::vector<WriteCase> cases = {
        {"missing file is created", std::nullopt, "Zorv", "ZorvDirectory", "C:\\Games\\Zorv\\",
         "[Zorv]\r\nZorvDirectory=C:\\Games\\Zorv\\\r\n"},
        {"created names lose surrounding blanks", std::nullopt, " Zorv ", "\tKey ", "v",
         "[Zorv]\r\nKey=v\r\n"},
        {"replaced line keeps the file's spelling of the key",
         "; head\r\n[ZORV]\r\n  zorvdirectory  =  old  \r\nOther=1\r\n", "Zorv", "ZorvDirectory",
         "new", "; head\r\n[ZORV]\r\nzorvdirectory=new\r\nOther=1\r\n"},
        {"replaced line keeps its LF and the others theirs", "[Zorv]\nKey=old\r\nX=1\r", "Zorv",
         "Key", "new", "[Zorv]\nKey=new\r\nX=1\r"},
        {"replaced last line without a line end", "[Zorv]\r\nKey=old", "Zorv", "Key", "new",
         "[Zorv]\r\nKey=new"},
        {"only the first duplicate is replaced", "[Zorv]\r\nKey=1\r\nKEY=2\r\n", "Zorv", "key", "3",
         "[Zorv]\r\nKey=3\r\nKEY=2\r\n"},
        {"a bare key line counts as the key", "[Zorv]\r\n Key \r\nKey=2\r\n", "Zorv", "Key", "v",
         "[Zorv]\r\nKey=v\r\nKey=2\r\n"},
        {"value written verbatim", "[Zorv]\r\nKey=old\r\n", "Zorv", "Key",
         "\"a=b ; c\" 'd' C:\\x\\", "[Zorv]\r\nKey=\"a=b ; c\" 'd' C:\\x\\\r\n"},
        {"leading blanks of the value dropped, trailing kept", "[Zorv]\r\nKey=old\r\n", "Zorv",
         "Key", " \t v  ", "[Zorv]\r\nKey=v  \r\n"},
        {"empty value", "[Zorv]\r\nKey=old\r\n", "Zorv", "Key", "", "[Zorv]\r\nKey=\r\n"},
        {"new key after the section's last line, comments included",
         "[Zorv]\r\nA=1\r\n; note\r\n\r\n[Other]\r\nB=2\r\n", "Zorv", "Key", "v",
         "[Zorv]\r\nA=1\r\n; note\r\nKey=v\r\n\r\n[Other]\r\nB=2\r\n"},
        {"new key into a section that has only its header", "[Zorv]\r\n[Other]\r\n", "Zorv", "Key",
         "v", "[Zorv]\r\nKey=v\r\n[Other]\r\n"},
        {"new key after a last line without a line end", "[Zorv]\r\nA=1", "Zorv", "Key", "v",
         "[Zorv]\r\nA=1\r\nKey=v\r\n"},
        {"new key into the first of duplicate sections", "[Zorv]\r\nA=1\r\n[Zorv]\r\nKey=2\r\n",
         "Zorv", "Key", "3", "[Zorv]\r\nA=1\r\nKey=3\r\n[Zorv]\r\nKey=2\r\n"},
        {"unclosed bracket line is the last line of the section above",
         "[Zorv]\r\nA=1\r\n[Other\r\n[Next]\r\n", "Zorv", "Key", "v",
         "[Zorv]\r\nA=1\r\n[Other\r\nKey=v\r\n[Next]\r\n"},
        {"commented key is not replaced", "[Zorv]\r\n;Key=x\r\n", "Zorv", "Key", "v",
         "[Zorv]\r\n;Key=x\r\nKey=v\r\n"},
        {"keys above the first header are not touched", "Key=top\r\n[Zorv]\r\nA=1\r\n", "Zorv",
         "Key", "v", "Key=top\r\n[Zorv]\r\nA=1\r\nKey=v\r\n"},
        {"new section appended without a blank line", "[Other]\r\nA=1\r\n", "Zorv", "Key", "v",
         "[Other]\r\nA=1\r\n[Zorv]\r\nKey=v\r\n"},
        {"new section after a last line without a line end", "[Other]\r\nA=1", "Zorv", "Key", "v",
         "[Other]\r\nA=1\r\n[Zorv]\r\nKey=v\r\n"},
        {"new section after trailing blank lines keeps them", "A=1\n\n", "Zorv", "Key", "v",
         "A=1\n\n[Zorv]\r\nKey=v\r\n"},
        {"new section after a CR-only last line", "[Other]\rA=1\r", "Zorv", "Key", "v",
         "[Other]\rA=1\r[Zorv]\r\nKey=v\r\n"},
        {"new key in a CR-only file", "[Zorv]\rA=1\r[Other]\rB=2", "Zorv", "Key", "v",
         "[Zorv]\rA=1\rKey=v\r\n[Other]\rB=2"},
        {"empty file", "", "Zorv", "Key", "v", "[Zorv]\r\nKey=v\r\n"},
        {"byte-order mark kept on replace", kBom + "[Zorv]\r\nKey=old\r\n", "Zorv", "Key", "new",
         kBom + "[Zorv]\r\nKey=new\r\n"},
        {"file holding only a byte-order mark", kBom, "Zorv", "Key", "v",
         kBom + "[Zorv]\r\nKey=v\r\n"},
        {"header with blanks and trailing text matches", "[ zorv ] x\r\nKey=1\r\n", "Zorv", "Key",
         "2", "[ zorv ] x\r\nKey=2\r\n"},
        {"bytes 128-255 kept in other lines and in the value",
         "[Zorv]\r\n" + high + "=" + high + "\r\nKey=old\r\n", "Zorv", "Key", high,
         "[Zorv]\r\n" + high + "=" + high + "\r\nKey=" + high + "\r\n"},
        {"same value leaves odd spacing alone", "[Zorv]\r\n  key =  same \r\n", "ZORV", "Key",
         "same", "[Zorv]\r\n  key =  same \r\n"},
        {"same value after dropping leading blanks", "[Zorv]\r\nKey=same\n", "Zorv", "Key",
         "   same", "[Zorv]\r\nKey=same\n"},
        {"quoted text is compared as written", "[Zorv]\r\nKey=\"x\"\r\n", "Zorv", "Key", "x",
         "[Zorv]\r\nKey=x\r\n"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const WriteCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / ("write" + std::to_string(i) + ".ini");
        // Without a before text the file must really be absent, as the first two cases test its
        // creation.
        if (c.before) {
            writeBytes(file, *c.before);
        }
        // An exception ends the whole test here, since the count of files at the end would no
        // longer mean anything.
        ASSERT_NO_THROW(platform::writeProfileString(toolPath(file), c.section, c.key, c.value));
        EXPECT_EQ(readBytes(file), c.after);
    }
    // Each case leaves exactly its own file: no temporary file stays behind.
    EXPECT_EQ(entriesOf(dir_).size(), cases.size());
}

// Links the two functions: what one writes verbatim the other cleans up on reading, so the text
// read can differ from the text written.
TEST_F(IniTest, WrittenValuesReadBack) {
    struct RoundTrip {
        std::string written;
        std::string read;
    };
    // Leading blanks are already dropped by the write, while quotes reach the file and are taken
    // off by the read: "quoted " in quotes comes back without them but with its trailing blank.
    const std::vector<RoundTrip> cases = {
        {"C:\\Games\\Zorv\\", "C:\\Games\\Zorv\\"},
        {bytes128To255(), bytes128To255()},
        {"  leading", "leading"},
        {"\"quoted \"", "quoted "},
        {"a=b ; c", "a=b ; c"},
        {"", ""},
    };
    // All rounds share this file, so it grows by a section per round and later lookups have to
    // find theirs among the earlier ones.
    const fs::path file = dir_ / "roundtrip.ini";
    writeBytes(file, "[Zorv]\r\nKey=start\r\n");
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.written);
        platform::writeProfileString(toolPath(file), "Zorv", "Key", c.written);
        EXPECT_EQ(platform::readProfileString(toolPath(file), "Zorv", "Key", "def"), c.read);
        // The first write replaced an existing line; this one appends a section. Its name contains
        // the value, which makes it new in each round: "Freshleading" for the third, plain "Fresh"
        // for the empty value. It also sends backslashes and the bytes above 127 through the
        // section name.
        platform::writeProfileString(toolPath(file), "Fresh" + c.read, "Key", c.written);
        EXPECT_EQ(platform::readProfileString(toolPath(file), "Fresh" + c.read, "Key", "def"),
                  c.read);
    }
}

TEST_F(IniTest, ReadOnlyFileFailsWithTheMessageAndStaysUnchanged) {
    const std::string content = "[Zorv]\r\nKey=old\r\n";
    // None of these has a write bit. 0555 adds execution and 0000 takes away reading as well, and
    // the message must be the same for all.
    const std::vector<fs::perms> modes = {fs::perms(0444), fs::perms(0400), fs::perms(0555),
                                          fs::perms(0000)};
    // The same value fails as well: the write itself is refused, whatever it would change.
    const std::vector<std::string> values = {"new", "old"};
    for (const fs::perms mode : modes) {
        for (const std::string& value : values) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " " + value);
            const fs::path file = dir_ / "readonly.ini";
            writeBytes(file, content);
            fs::permissions(file, mode);
            const std::string path = toolPath(file);
            try {
                platform::writeProfileString(path, "Zorv", "Key", value);
                ADD_FAILURE() << "no error raised";
            } catch (const platform::Error& error) {
                // The message carries the path as the caller gave it, not its native form.
                EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
            }
            // Must come before the next line, which changes the permissions that are compared
            // here.
            EXPECT_EQ(fs::status(file).permissions(), asKept(mode));
            // With mode 0000 the file could not be opened for the comparison of its content.
            fs::permissions(file, fs::perms(0600));
            EXPECT_EQ(readBytes(file), content);
            // The file is the sole entry, so a refused write has left no temporary file beside it.
            EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"readonly.ini"});
            fs::remove(file);
        }
    }
}

// The second path is a directory that exists, so the failure must come from its kind and not from
// a missing name.
TEST_F(IniTest, MissingDirectoryOrDirectoryAsFileFails) {
    const std::vector<fs::path> paths = {dir_ / "missing" / "x.ini", dir_};
    for (const fs::path& target : paths) {
        SCOPED_TRACE(target.string());
        const std::string path = toolPath(target);
        try {
            platform::writeProfileString(path, "Zorv", "Key", "v");
            ADD_FAILURE() << "no error raised";
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
        }
        // Also shows that a missing parent directory is not created on the way.
        EXPECT_TRUE(entriesOf(dir_).empty());
    }
}

// Whatever way the new content reaches the disk, the file must end with the mode it had and stand
// alone in its directory.
TEST_F(IniTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
#ifdef _WIN32
    // 0464 and 0402 are left out here: they lack the owner's write bit, so Windows would make the
    // file read-only and the write would be refused.
    const std::vector<fs::perms> modes = {fs::perms(0600), fs::perms(0644), fs::perms(0200)};
#else
    // Any write bit at all makes a file writable, even one the owner may not write.
    const std::vector<fs::perms> modes = {fs::perms(0600), fs::perms(0644), fs::perms(0464),
                                          fs::perms(0402), fs::perms(0200)};
#endif
    for (const fs::perms mode : modes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(mode)));
        const fs::path file = dir_ / "kept.ini";
        writeBytes(file, "[Zorv]\r\nKey=old\r\n");
        fs::permissions(file, mode);
        platform::writeProfileString(toolPath(file), "Zorv", "Key", "new");
        // On Windows 0644 is expected as 0666, elsewhere as 0644; asKept makes the difference.
        EXPECT_EQ(fs::status(file).permissions(), asKept(mode));
        EXPECT_EQ(readBytes(file), "[Zorv]\r\nKey=new\r\n");
        EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"kept.ini"});
        fs::remove(file);
    }
}

// Two signs are needed to tell that nothing was written: the time shows a write in place, the hard
// link a file put in the old one's stead.
TEST_F(IniTest, SameValueDoesNotRewriteTheFile) {
    const fs::path file = dir_ / "same.ini";
    writeBytes(file, "[Zorv]\r\nKey = same\r\n");
    // A day back, because a rewrite within the same tick of the file system's clock would
    // otherwise leave an equal time.
    const auto old = fs::last_write_time(file) - std::chrono::hours(24);
    fs::last_write_time(file, old);
    const fs::path probe = dir_ / "probe";
    // The second name shows whether the file is still the same one.
    fs::create_hard_link(file, probe);
    // Section and key differ in letter case and the value has a leading blank. After the usual
    // matching and trimming this is the value already there, so even the odd spacing of "Key =
    // same" stays.
    platform::writeProfileString(toolPath(file), "zorv", "KEY", " same");
    EXPECT_EQ(fs::last_write_time(file), old);
    // Had a new file been renamed over this name, probe would still lead to the old one and the
    // two would no longer be equivalent.
    EXPECT_TRUE(fs::equivalent(file, probe));
    EXPECT_EQ(linkCount(file), 2U);

    // A file with a second name is rewritten where it is, so both names see the new value.
    platform::writeProfileString(toolPath(file), "Zorv", "Key", "other");
    // The same check after a real change: a rename would leave probe with "Key = same" and cut the
    // link between the names.
    EXPECT_TRUE(fs::equivalent(file, probe));
    EXPECT_EQ(readBytes(file), "[Zorv]\r\nKey=other\r\n");
    EXPECT_EQ(readBytes(probe), "[Zorv]\r\nKey=other\r\n");
}

// A line break in a name or value would end the line early and turn the rest into lines of its
// own, so the write is refused as a whole instead of being shortened or escaped.
TEST_F(IniTest, ValuesWithLineBreaksAreRefusedAndChangeNothing) {
    const fs::path file = dir_ / "inject.ini";
    const std::string before = "[Main]\r\nLogFile=quorrel.log\r\n";
    // Written as it stands, the second value would put LogFile=elsewhere on a line of its own. A
    // lone \r is included because the reader takes it as a line end too. The last two cases carry
    // the break in the key and in the section name, as both are written into the file as well.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Zorv", "ZorvDirectory", "x\r\n[Main]\r\nLogFile=elsewhere"},
        {"Zorv", "ZorvDirectory", "x\nLogFile=elsewhere"},
        {"Zorv", "ZorvDirectory", "x\rLogFile=elsewhere"},
        {"Zorv", "Key\r\nLogFile", "elsewhere"},
        {"Zorv]\r\n[Main", "LogFile", "elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each round starts from the same bytes, so a change made by one case cannot hide behind
        // the next.
        writeBytes(file, before);
        try {
            platform::writeProfileString(toolPath(file), c.section, c.key, c.value);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + toolPath(file));
        }
        EXPECT_EQ(readBytes(file), before);
    }
}

// Adding lines of single bytes to text made of two-byte units would garble it, so the write must
// raise an error and leave the file as it is.
TEST_F(IniTest, AUtf16FileIsNeverRewritten) {
    const fs::path file = dir_ / "wide.ini";
    // The mark alone differs between the rounds: FF FE for little-endian, FE FF for big-endian.
    for (const std::string bom : {"\xFF\xFE", "\xFE\xFF"}) {
        // The length has to be given: the literal contains zero bytes, and without it the string
        // would end after the bracket. It counts five characters of two bytes each.
        const std::string before = bom + std::string("[\0Z\0]\0\r\0\n\0", 10);
        writeBytes(file, before);
        try {
            platform::writeProfileString(toolPath(file), "Zorv", "ZorvDirectory", "C:\\Zorv");
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            // The text comes from refusedUtf16 and not from the "Unable to write to" used in the
            // other tests.
            EXPECT_EQ(std::string(e.what()), platform::refusedUtf16(toolPath(file)));
        }
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(entriesOf(dir_), std::vector<std::string>{"wide.ini"});
    }
}

TEST_F(IniTest, WritingThroughASymbolicLinkKeepsTheLink) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so on Windows the rest is compiled but does not run.
    GTEST_SKIP() << "symbolic links need a privilege that Windows users do not have by default";
#endif
    const fs::path target = dir_ / "target.ini";
    const fs::path link = dir_ / "link.ini";
    writeBytes(target, "[Zorv]\r\nKey=old\r\n");
    fs::create_symlink(target, link);
    platform::writeProfileString(toolPath(link), "Zorv", "Key", "new");
    // Renaming a new file over the link's name would make it a regular file and leave the target
    // with the old value. Both halves are checked, here and on the next line.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(target), "[Zorv]\r\nKey=new\r\n");
}

} // namespace
