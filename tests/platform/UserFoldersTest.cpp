/*
 * Checks which folders the tool gets for its configuration and state, when a folder counts as
 * writable, and what the user is told when a file cannot be created. Paths enter and leave the
 * tested functions in the tool's backslash form, while the fixtures prepare and inspect the same
 * files through native paths. The advice texts are checked on their own and then as the tail of
 * the messages that saving and logging give, so one wording serves several callers. The tests
 * depend on process-wide state, namely environment variables and the current directory, and on
 * real permission bits. Cases that need XDG variables or those bits are left out on Windows.
 */
#include "platform/UserFolders.h"
#include "platform/AppendingFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include "support/ScopedEnv.h"
#include "support/SystemFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using platform::WriteResult;

// One environment and the two folders expected from it. An empty optional stands for a variable
// that is not set, which is a different case from one set to empty text.
struct FoldersCase {
    const char* name;
    std::optional<std::string> home;
    std::optional<std::string> configHome;
    std::optional<std::string> stateHome;
    // Both results are in the tool's form: backslashes, one of them at the end, so that a file
    // name can be appended directly.
    std::string config;
    std::string state;
};

// All three variables are replaced for each case, so the values of the session that runs the tests
// cannot change the outcome.
TEST(UserFolders, FollowTheXdgVariablesAndFallBackToTheHome) {
#ifdef _WIN32
    // Windows programs keep their files beside themselves, in the user's own programs folder.
    EXPECT_FALSE(platform::userFolders("quorrel").has_value());
#else
    // With XDG_STATE_HOME as /var/st/ the state folder is \var\st\quorrel\, the final slash not
    // doubled. With "cfg" the value is relative, so the configuration falls back to
    // \home\ann\.config\quorrel\. In the last row the two bytes C3 84 of HOME become the single
    // byte C4; its results are not raw strings because the hex escape has to be interpreted.
    const FoldersCase cases[] = {
        {"neither set", "/home/ann", std::nullopt, std::nullopt, R"(\home\ann\.config\quorrel\)",
         R"(\home\ann\.local\state\quorrel\)"},
        {"both set", "/home/ann", "/cfg", "/var/st/", R"(\cfg\quorrel\)", R"(\var\st\quorrel\)"},
        {"empty counts as not set", "/home/ann", "", "", R"(\home\ann\.config\quorrel\)",
         R"(\home\ann\.local\state\quorrel\)"},
        {"relative paths are ignored", "/home/ann", "cfg", "./st", R"(\home\ann\.config\quorrel\)",
         R"(\home\ann\.local\state\quorrel\)"},
        {"home with a trailing slash", "/root/", std::nullopt, "/s", R"(\root\.config\quorrel\)",
         R"(\s\quorrel\)"},
        {"UTF-8 names become the tool's text", "/home/\xc3\x84rger", std::nullopt, std::nullopt,
         "\\home\\\xc4rger\\.config\\quorrel\\", "\\home\\\xc4rger\\.local\\state\\quorrel\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The guards are locals of the loop body: they cover the call below and end before the
        // next case sets its own values.
        const ScopedEnv home("HOME", c.home);
        const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        const ScopedEnv state("XDG_STATE_HOME", c.stateHome);
        const auto folders = platform::userFolders("quorrel");
        // Stops the test here, as the lines below look into the optional.
        ASSERT_TRUE(folders.has_value());
        EXPECT_EQ(folders->config, c.config);
        EXPECT_EQ(folders->state, c.state);
    }
#endif
}

// The account's folder differs from machine to machine, so only the shape is checked: a rooted
// path that ends in the usual subfolders.
TEST(UserFolders, WithoutAHomeTheAccountsOwnFolderIsTaken) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows programs keep their files beside themselves";
#else
    const ScopedEnv home("HOME", std::nullopt);
    const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnv state("XDG_STATE_HOME", std::nullopt);
    const auto folders = platform::userFolders("quorrel");
    ASSERT_TRUE(folders.has_value());
    EXPECT_TRUE(folders->config.starts_with("\\")) << folders->config;
    EXPECT_TRUE(folders->config.ends_with("\\.config\\quorrel\\")) << folders->config;
    EXPECT_TRUE(folders->state.ends_with("\\.local\\state\\quorrel\\")) << folders->state;
#endif
}

TEST(FolderWritable, OnlyAFolderWithWriteRightsTakesNewFiles) {
    TempDir dir;
    dir.mkdir("open");
    dir.mkdir("closed");
    dir.write("file", "x");
    dir.makeReadOnly("closed");
    // The "closed" row is compiled out on Windows, although the folder is still made there.
    const struct {
        const char* name;
        bool writable;
    } cases[] = {
        {"open", true},
#ifndef _WIN32
        // Without any write bit, also for root; Windows ignores a folder's read-only attribute.
        {"closed", false},
#endif
        {"missing", false},
        {"file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::folderWritable(dir.tool(c.name)), c.writable);
    }
    // Asking leaves nothing behind.
    EXPECT_EQ(entriesOf(dir.path() / "open"), std::vector<std::string>{});
}

#ifndef _WIN32
/// A folder without write rights, the way a game installed by an administrator looks.
void closeFolder(const TempDir& dir, const std::string& name) {
    ::chmod(dir.native(name).c_str(), 0555);
}
#endif

// The function climbs from the given path to the first folder that exists and returns it if it is
// closed, or empty text if it can be written to.
TEST(UnwritableFolderAbove, NamesTheNearestExistingFolderWhenItIsNotWritable) {
#ifdef _WIN32
    GTEST_SKIP() << "write rights on Windows are access lists, which Wine does not enforce";
#else
    TempDir dir;
    // The files are written before their folders close, because a closed folder takes no new
    // entries from an ordinary user.
    dir.write("game/program/BuildSettings.h", "x");
    dir.write("mine/a.txt", "x");
    closeFolder(dir, "game/program");
    closeFolder(dir, "game");
    // For game/reports/2004.txt the folder reports does not exist, so the climb ends at game,
    // which is closed. For mine/missing/deeper/new.txt it passes two missing folders and ends at
    // mine, which is open, hence the empty text.
    const struct {
        const char* path;
        std::string folder;
    } cases[] = {
        {"mine/a.txt", ""},
        {"mine/new.txt", ""},
        {"mine/missing/deeper/new.txt", ""},
        {"game/program/BuildSettings.h", dir.tool("game/program")},
        {"game/engine.ini", dir.tool("game")},
        {"game/reports/2004.txt", dir.tool("game")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::unwritableFolderAbove(dir.tool(c.path)), c.folder);
    }
    // A relative name lies in the current directory.
    const auto saved = std::filesystem::current_path();
    // The current directory belongs to the whole process. The checks before it is restored are
    // EXPECT, not ASSERT, because an early return would leave later tests inside this temporary
    // folder.
    std::filesystem::current_path(dir.path() / "game");
    EXPECT_EQ(platform::unwritableFolderAbove("reports\\2004.txt"), dir.tool("game"));
    EXPECT_EQ(platform::unwritableFolderAbove("program\\BuildSettings.h"),
              dir.tool("game/program"));
    std::filesystem::current_path(saved);
#endif
}

TEST(CannotCreateText, SaysWhatToDoOnlyWhereTheFolderIsNotWritable) {
#ifdef _WIN32
    GTEST_SKIP() << "write rights on Windows are access lists, which Wine does not enforce";
#else
    TempDir dir;
    dir.write("mine/ro.txt", "x");
    dir.makeReadOnly("mine/ro.txt");
    dir.write("game/engine.ini", "x");
    closeFolder(dir, "game");
    // A read-only file in the user's own folder: the plain message.
    EXPECT_EQ(platform::cannotCreateText(dir.tool("mine/ro.txt")),
              "Cannot create file " + dir.tool("mine/ro.txt"));
    // Only the key words of the advice are checked here. The text itself then serves as the exact
    // tail expected of each message below.
    const std::string advice = platform::writeRightsAdvice(dir.tool("game"));
    EXPECT_NE(advice.find(dir.tool("game")), std::string::npos);
    EXPECT_NE(advice.find("administrator"), std::string::npos);
    EXPECT_NE(advice.find("write rights"), std::string::npos);
    EXPECT_EQ(platform::cannotCreateText(dir.tool("game/new.txt")),
              "Cannot create file " + dir.tool("game/new.txt") + "\r\n\r\n" + advice);
    // The exception must carry the same text as cannotCreateText, so the wording cannot drift
    // apart between the two.
    try {
        platform::writeFile(dir.tool("game/new.txt"), "x");
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), platform::cannotCreateText(dir.tool("game/new.txt")));
    }
    try {
        // The ini writer has a first line of its own, but the blank line and the advice after it
        // are the same.
        platform::writeProfileString(dir.tool("game/quorrel.ini"), "Zorv", "ZorvDirectory", "x");
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to write to " + dir.tool("game/quorrel.ini") + "\r\n\r\n" + advice);
    }
#endif
}

// A new name needs write rights on the folder, whereas an existing file needs only its own, so the
// same closed folder gives two different results.
TEST(WriteWholeFile, AFolderWithoutWriteBitsTakesNoNewFileButItsWritableFilesAreSaved) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows ignores a folder's read-only attribute";
#else
    // As for read-only files, the missing bits stop root as well.
    TempDir dir;
    dir.write("game/engine.ini", "old");
    closeFolder(dir, "game");
    EXPECT_EQ(platform::writeWholeFile(dir.tool("game/new.txt"), "x"), WriteResult::CannotCreate);
    EXPECT_EQ(platform::writeWholeFile(dir.tool("game/engine.ini"), "new"), WriteResult::Written);
    EXPECT_EQ(readBytes(dir.native("game/engine.ini")), "new");
    // The listing proves two things at once: the refused new.txt was not left half made, and
    // saving engine.ini left no temporary beside it.
    EXPECT_EQ(entriesOf(dir.path() / "game"), std::vector<std::string>{"engine.ini"});
#endif
}

TEST(WriteRightsAdvice, AFolderOfTheUsersHomeSaysWhatIsWrongAndNeverAsksForRoot) {
    SKIP_UNLESS_ANOTHER_USER();
#ifndef _WIN32
    // The temporary directory must be open to others, or the second account could not reach the
    // folders below it.
    TempDir dir;
    ::chmod(dir.native().c_str(), 0755);
    dir.mkdir("home/.config/quorrel");
    dir.mkdir("home/.local/state/quorrel");
    // The folder home/.config/quorrel is not in this list, so it still belongs to root and leads
    // to the ownership advice. The state folder changes hands, so only its mode can be at fault
    // there.
    for (const char* folder : {"home", "home/.config", "home/.local", "home/.local/state",
                               "home/.local/state/quorrel"}) {
        ::chown(dir.native(folder).c_str(), 65534, 65534);
    }
    // Left to root, as a start as root leaves it; and the user's own, closed.
    ::chmod(dir.native("home/.local/state/quorrel").c_str(), 0555);
    const std::string config = dir.tool("home/.config/quorrel");
    const std::string state = dir.tool("home/.local/state/quorrel");
    // The commands in the advice are meant for a shell, so they name the folder by its native path
    // in quotes, while the sentences around them use the tool's form.
    const auto quoted = [&](const char* folder) { return "'" + dir.native(folder) + "'"; };
    EXPECT_TRUE(runAsNobody([&] {
        ::setenv("HOME", dir.native("home").c_str(), 1);
        const std::string owned = platform::writeRightsAdvice(config);
        const std::string closed = platform::writeRightsAdvice(state);
        const std::string message = platform::cannotCreateText(config + "\\quorrel.ini");
        // Outside the home the advice stays as it was.
        const std::string elsewhere = platform::writeRightsAdvice("\\usr\\share");
        // The texts are compared whole, since a wrong owner, path or command would mislead the
        // user. The mode 0555 set above reads as r-xr-xr-x.
        const bool ok =
            owned == "You have no rights to write in the folder " + config +
                         " of your home: it belongs to root, not to you (nobody), as a program "
                         "run as root leaves it. Make it yours again with: sudo chown -R nobody " +
                         quoted("home/.config/quorrel") +
                         ", then save again; running Quorrel as root would only leave more "
                         "such files." &&
            closed == "You have no rights to write in the folder " + state +
                          " of your home: it is yours, but its permissions (r-xr-xr-x) do not "
                          "let you write in it. Allow it with: chmod u+rwx " +
                          quoted("home/.local/state/quorrel") + ", then save again." &&
            message == "Cannot create file " + config + "\\quorrel.ini\r\n\r\n" + owned &&
            elsewhere.find("Run Quorrel once as administrator") != std::string::npos;
        // The callback hands back a single bool, so the texts are printed here to show which one
        // differed.
        if (!ok) {
            std::fprintf(stderr, "%s\n%s\n%s\n", owned.c_str(), closed.c_str(), message.c_str());
        }
        return ok;
    }));
#endif
}

// A file standing where a folder is needed is a different fault from missing rights, and the
// advice names the variable that led there if there is one.
TEST(NotAFolderAdvice, AVariableThatNamesAFileSaysSo) {
#ifdef _WIN32
    GTEST_SKIP() << "the tool's files lie beside it on Windows";
#else
    TempDir dir;
    dir.write("state", "a file, not a folder");
    dir.write("other", "a file too");
    const ScopedEnv state("XDG_STATE_HOME", dir.native("state"));
    const std::string expected =
        "The path leads through " + dir.tool("state") +
        ", which is a file, not a folder. XDG_STATE_HOME names it: set XDG_STATE_HOME to a "
        "folder (or leave it unset for the usual one) and start Quorrel again.";
    // Neither quorrel nor quorrel.log exists, so the advice concerns "state", the part that does.
    // It equals the value of XDG_STATE_HOME, hence the variable is named; "other" matches no
    // variable and gets the general text.
    EXPECT_EQ(platform::notAFolderAdvice(dir.tool("state/quorrel/quorrel.log")), expected);
    EXPECT_EQ(platform::notAFolderAdvice(dir.tool("other/x.txt")),
              "The path leads through " + dir.tool("other") +
                  ", which is a file, not a folder. Move that file away or choose another "
                  "place, and try again.");
    // A folder that is merely missing is no file in the way, so there is nothing to advise.
    EXPECT_EQ(platform::notAFolderAdvice(dir.tool("missing/x.txt")), "");
    // The protocol's file and a save both say so.
    try {
        // The log's error puts the system's number and reason first, here 20 for ENOTDIR, and adds
        // the advice on the same line. The save below sets it off with a blank line instead.
        platform::AppendingFile file;
        file.append(dir.tool("state/quorrel/quorrel.log"), "line\r\n");
        ADD_FAILURE() << "a log below a file took a line";
    } catch (const platform::InOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "I/O error 20 (Not a directory): " + dir.tool("state/quorrel/quorrel.log") +
                      ". " + expected);
    }
    EXPECT_EQ(platform::cannotCreateText(dir.tool("state/quorrel/x.ini")),
              "Cannot create file " + dir.tool("state/quorrel/x.ini") + "\r\n\r\n" + expected);
#endif
}

} // namespace
