/*
 * Starts the form under many kinds of configuration and checks what start-up leaves behind: the
 * log pane and log file, the panes, the tabs, the enabled actions and the current directory. One
 * table-driven test covers how file names are derived from the executable's path; the others
 * prepare a folder, call FormCreate and look at the result. Files must be in place before that
 * call, because it reads the configuration, loads the tool's files and writes the start-up block.
 * The common rule is that a missing or unreadable file is reported and start-up still runs to its
 * end.
 */
#include "util/FileSet.h"

#include "support/FormHarness.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

struct FileSetCase {
    std::string executable;
    bool caseSensitive;
    // Filled by position: directory, then the names ending in ini, txt, crc and loc, and last the
    // log. A change to the order of the fields in FileSet would shift the expected values.
    FileSet expected;
};

TEST(FileSet, DerivedFromTheExecutablesPath) {
    // The name loses its last extension and gets a new one: "My.Tool.EXE" gives "my.tool.ini".
    // Configuration, documentation, hash and location names are put in lower case, the log keeps
    // its case. When case does not matter the folder part of those four is lowered too.
    // "C:\a.b\Tool" has no extension, and the dot in its folder must not be taken for one.
    const FileSetCase cases[] = {
        {R"(D:\Apps\My.Tool.EXE)",
         false,
         {R"(D:\Apps\)", R"(d:\apps\my.tool.ini)", R"(d:\apps\my.tool.txt)",
          R"(d:\apps\my.tool.crc)", R"(d:\apps\my.tool.loc)", R"(D:\Apps\My.Tool.log)"}},
        // Where letter case tells directories apart, the directory is kept as it is.
        {R"(D:\Apps\My.Tool.EXE)",
         true,
         {R"(D:\Apps\)", R"(D:\Apps\my.tool.ini)", R"(D:\Apps\my.tool.txt)",
          R"(D:\Apps\my.tool.crc)", R"(D:\Apps\my.tool.loc)", R"(D:\Apps\My.Tool.log)"}},
        {R"(\opt\Q\quorrel)",
         true,
         {R"(\opt\Q\)", R"(\opt\Q\quorrel.ini)", R"(\opt\Q\quorrel.txt)", R"(\opt\Q\quorrel.crc)",
          R"(\opt\Q\quorrel.loc)", R"(\opt\Q\quorrel.log)"}},
        {R"(C:\a.b\Tool)",
         false,
         {R"(C:\a.b\)", R"(c:\a.b\tool.ini)", R"(c:\a.b\tool.txt)", R"(c:\a.b\tool.crc)",
          R"(c:\a.b\tool.loc)", R"(C:\a.b\Tool.log)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        const FileSet f = deriveFileSet(c.executable, c.caseSensitive);
        // Compared field by field, so that a failure shows which name is wrong.
        EXPECT_EQ(f.configDirectory, c.expected.configDirectory);
        EXPECT_EQ(f.configFileName, c.expected.configFileName);
        EXPECT_EQ(f.documentationFileName, c.expected.documentationFileName);
        EXPECT_EQ(f.hashFileName, c.expected.hashFileName);
        EXPECT_EQ(f.locationFileName, c.expected.locationFileName);
        EXPECT_EQ(f.logFileName, c.expected.logFileName);
    }
}

TEST(Startup, WithoutConfigurationTheProtocolHoldsTwoLinesAndGameActionsAreOff) {
    FormHarness h;
    h.form->FormCreate();
    const std::string ini = h.toolFile("quorrel.ini");
    EXPECT_EQ(h.log(), (Lines{h.stamp() + " Quorrel started",
                              " Error: Configuration file " + ini + " not found!"}));
    Lines enabled;
    // Collects the names in the form's own order, so the comparison also fixes the order of the
    // actions.
    for (const Action* action : h.form->actions()) {
        if (action->enabled()) {
            enabled.push_back(action->name());
        }
    }
    // Without a game only what needs none can run.
    EXPECT_EQ(enabled, (Lines{"a4SearchZorvDirectory", "a4Exit", "a4DefaultSize", "a4MinSize",
                              "a4LoadConfig", "a4SaveConfig"}));
    // The protocol of a first run is kept in the default log file.
    EXPECT_EQ(readBytes(h.dir.native("app/Quorrel.log")),
              h.stamp() + " Quorrel started\r\n Error: Configuration file " + ini +
                  " not found!\r\n");
    EXPECT_FALSE(h.form->ConfigChanged());
    // A missing configuration is a normal first start: it gets its line in the log but no dialog.
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST(Startup, MissingGameDirectoryAndToolFilesGiveTheirLines) {
    FormHarness h;
    // A configuration exists but names a folder that does not. This is no first start, so the full
    // protocol is written, with the warning and the hint on how to choose a folder.
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + h.dir.tool("nogame") + "\r\n");
    h.form->FormCreate();
    Lines expected = h.startupLines();
    expected.insert(
        expected.end(),
        {
            "       Warning: location file not found",
            " Error: Zorv directory specified in the configuration file does not exist :",
            "    " + h.dir.tool("nogame") + "\\",
            "",
            "    Please select the Zorv directory manually",
            "       Menue: File -> Select Zorv directory",
            "",
            " Initialisation finished",
            "",
        });
    EXPECT_EQ(h.log(), expected);
    // The folder is kept, with a backslash added, although it does not exist; GameFound() is what
    // tells whether there is a game in it.
    EXPECT_EQ(h.form->GameDirectory, h.dir.tool("nogame") + "\\");
    EXPECT_FALSE(h.form->GameFound());
    // With no game folder to change to, the current directory is the one that holds the
    // configuration.
    EXPECT_EQ(std::filesystem::current_path(), h.dir.path() / "app");
}

TEST(Startup, LoadsTheToolFilesIntoTheirPanesByteForByte) {
    FormHarness h;
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + h.dir.tool("nogame") + "\r\n");
    const std::string doc("Help\xa0text\r\n\x01\xff\r\nlast", 16);
    h.dir.write("app/quorrel.txt", doc);
    h.dir.write("app/quorrel.crc", "program\\a.c\t181989fc\t1\t2004.06.15 13:45:30\n");
    h.dir.write("app/quorrel.loc", "Harbour\r\n loc a\r\n loc b\r\n");
    h.form->FormCreate();
    // The help text holds control characters and bytes beyond ASCII, and its last line has no
    // break. The pane must return all of it unchanged.
    EXPECT_EQ(h.form->m4Doku.text(), doc);
    // The hash pane works by lines: the file ends its line with a bare line feed, and the pane
    // gives it back with carriage return and line feed.
    EXPECT_EQ(h.form->m4Hashes.text(), "program\\a.c\t181989fc\t1\t2004.06.15 13:45:30\r\n");
    EXPECT_EQ(h.form->m4Locations.lineCount(), 3u);
    EXPECT_EQ(h.form->cb4StartLocation.items().size(), 3u);
    // The heading "Harbour" is in the list, but the first indented line is the one selected.
    EXPECT_EQ(h.form->cb4StartLocation.text(), " loc a");
    const Lines log = h.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "       Warning: documentation file not found"),
              0);
    // Filling the panes from their files must not count as an edit, or every start would end with
    // a question about saving.
    EXPECT_FALSE(h.form->ConfigChanged());
}

TEST(Startup, LogFileDirectoriesAreCreatedAndRelativeNamesFollowTheCurrentDirectory) {
    FormHarness h;
    // Neither "logs" nor "new" exists yet, so the log can be written only if both levels are
    // created.
    h.writeConfig("[Main]\r\nLogFile=" + h.dir.tool("logs/new/tool.log") + "\r\n");
    h.form->FormCreate();
    EXPECT_TRUE(std::filesystem::is_directory(h.dir.path() / "logs" / "new"));
    EXPECT_EQ(h.form->LogFileName(), h.dir.tool("logs/new/tool.log"));
    const std::string block = readBytes(h.dir.native("logs/new/tool.log"));
    EXPECT_TRUE(block.starts_with(h.stamp() + " Quorrel started\r\n")) << block;
    // The block ends with an empty line, which separates one run from the next in an appended log.
    EXPECT_TRUE(block.ends_with(" Initialisation finished\r\n\r\n")) << block;

    // A second harness with its own folder, as the first form already has its log file settled.
    FormHarness relative;
    relative.writeConfig("[Main]\r\nLogFile=tool.log\r\n");
    relative.form->FormCreate();
    // The relative name is taken in the current directory, the tool's directory by then.
    EXPECT_TRUE(std::filesystem::exists(relative.dir.path() / "app" / "tool.log"));
}

TEST(Startup, TheStartupBlockIsAppendedAndLaterLinesFollowOneByOne) {
    FormHarness h;
    h.writeConfig("[Main]\r\nLogFile=" + h.dir.tool("run.log") + "\r\n");
    // Content from an earlier run has to stay in front of the new block.
    h.dir.write("run.log", "earlier run\r\n");
    h.form->FormCreate();
    std::string expected = "earlier run\r\n";
    // File and pane must hold the same lines. The expected text is built from the pane, so this
    // checks the agreement of the two and not the wording.
    for (const auto& line : h.log()) {
        expected += line + "\r\n";
    }
    EXPECT_EQ(readBytes(h.dir.native("run.log")), expected);

    h.form->addLog("");
    expected += "\r\n";
    // addLogEvent puts the time stamp before the text, while addLog writes its line as given. Each
    // call must reach the file at once, without waiting for the end of the run.
    h.form->addLogEvent("    game stopped");
    expected += h.stamp() + "    game stopped\r\n";
    EXPECT_EQ(readBytes(h.dir.native("run.log")), expected);
    EXPECT_TRUE(h.dialogs.errors().empty());
}

TEST(Startup, AnUnwritableLogFileShowsOneErrorPerLineAndThePaneKeepsTheLines) {
    FormHarness h;
    h.writeConfig("[Main]\r\nLogFile=" + h.dir.tool("ro.log") + "\r\n");
    h.dir.write("ro.log", "kept\r\n");
    h.dir.makeReadOnly("ro.log");
    h.form->FormCreate();
    // The block has many lines but is written in one go, so it fails once.
    ASSERT_EQ(h.dialogs.errors().size(), 1u); // the start-up block
    EXPECT_TRUE(h.form->actions().back()->name() == "a4Disabled");
    h.form->addLog("one");
    h.form->addLog("two");
    // These two lines are written outside guard(), so each failure shows its own dialog: 1 from
    // the start and 2 from here.
    EXPECT_EQ(h.dialogs.errors().size(), 3u);
    EXPECT_EQ(h.form->m4Log.lastLine(), "two");
    EXPECT_EQ(readBytes(h.dir.native("ro.log")), "kept\r\n");
    // Start-up went on after the failed write: the tabs and actions are set.
    EXPECT_FALSE(h.form->PageControl.tabVisible(h.form->PageControl.indexOf("ts4System")));
    EXPECT_FALSE(h.form->a4Analyse.enabled());
}

TEST(Startup, AnUnwritableLogFileShowsOneErrorPerOperationAndIsNotedOnce) {
    FormHarness h;
    h.writeConfig("[Main]\r\nLogFile=" + h.dir.tool("ro.log") + "\r\n");
    h.dir.write("ro.log", "kept\r\n");
    h.dir.makeReadOnly("ro.log");
    h.form->FormCreate();
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    const std::string note =
        "    Warning: the log file " + h.dir.tool("ro.log") + " cannot be written: ";
    // Reads the log afresh on each call, because it is asked again after more lines were added.
    // Just the beginning of a line is compared, since the reason after it comes from the system.
    const auto notes = [&] {
        const std::vector<std::string> lines = h.log();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.starts_with(note); });
    };
    EXPECT_EQ(notes(), 1);
    for (int operation = 0; operation < 2; ++operation) {
        // One guard() stands for one user operation. All 50 lines fail inside it, yet the user
        // gets one dialog, so the total is 2 after the first round and 3 after the second.
        h.form->guard([&] {
            for (int line = 0; line < 50; ++line) {
                h.form->addLog("file " + std::to_string(line));
            }
        });
        EXPECT_EQ(h.dialogs.errors().size(), 2u + operation);
    }
    // The 100 lost lines add no further note; the one from the start still describes the same
    // trouble.
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(h.form->m4Log.lastLine(), "file 49");

    // Once lines get through again, a new failure is noted anew.
    ::chmod(h.dir.native("ro.log").c_str(), 0644);
    // A line that gets through ends the failing state. That makes the next failure a new one, with
    // a second note and a fourth dialog.
    h.form->guard([&] { h.form->addLog("through"); });
    h.dir.makeReadOnly("ro.log");
    h.form->guard([&] { h.form->addLog("lost"); });
    EXPECT_EQ(notes(), 2);
    EXPECT_EQ(h.dialogs.errors().size(), 4u);
    // Lines that failed are not written later: between "kept" and "through" there is nothing of
    // the 100 lines, though the pane showed them.
    EXPECT_EQ(readBytes(h.dir.native("ro.log")), "kept\r\nthrough\r\n");
}

TEST(Startup, ALogDirectoryThatCannotBeCreatedShowsTheErrorAndStartupGoesOn) {
    FormHarness h;
    // A file stands where the log's directory would have to be.
    h.dir.write("blocked", "a file");
    h.writeConfig("[Main]\r\nLogFile=" + h.dir.tool("blocked/logs/tool.log") + "\r\n");
    h.form->FormCreate();
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_NE(h.dialogs.errors()[0].find(shown(h.dir.tool("blocked/logs/tool.log"))),
              std::string::npos);
    EXPECT_EQ(readBytes(h.dir.native("blocked")), "a file");
    // The last three lines are this one, the empty line that closes the block, and the warning,
    // which is added after the block could not be written.
    EXPECT_EQ(h.log()[h.log().size() - 3], " Initialisation finished");
    // A search limited to position 0 tests for a beginning; what follows the colon is the system's
    // own message.
    EXPECT_EQ(h.log().back().rfind("    Warning: the log file " +
                                       h.dir.tool("blocked/logs/tool.log") + " cannot be written: ",
                                   0),
              0u)
        << h.log().back();
    EXPECT_TRUE(h.form->a4Exit.enabled());
}

TEST(Startup, SecondaryConfigurationIsUsedWhenItExists) {
    FormHarness h;
    h.dir.write("other/second.ini",
                "[Zorv]\r\nZorvDirectory=" + h.dir.tool("from-second") + "\r\n");
    // Both files name a game folder, so the result shows which one was used.
    h.writeConfig("[Main]\r\nConfigFile=" + h.dir.tool("other/second.ini") +
                  "\r\n[Zorv]\r\nZorvDirectory=" + h.dir.tool("from-primary") + "\r\n");
    h.form->FormCreate();
    EXPECT_EQ(h.form->ConfigFileName(), h.dir.tool("other/second.ini"));
    // The configuration folder moves with the second file, and with it the current directory,
    // while the hash file stays beside the executable.
    EXPECT_EQ(h.form->ConfigDirectory(), h.dir.tool("other") + "\\");
    EXPECT_EQ(h.form->GameDirectory, h.dir.tool("from-second") + "\\");
    const Lines log = h.log();
    const auto at = std::find(log.begin(), log.end(), " Secondary configuration file is defined :");
    ASSERT_NE(at, log.end());
    EXPECT_EQ(*(at + 1), "    " + h.dir.tool("other/second.ini"));
    // The tool's own files still lie beside the executable.
    EXPECT_EQ(h.form->HashFileName(), h.toolFile("quorrel.crc"));
    EXPECT_EQ(std::filesystem::current_path(), h.dir.path() / "other");
}

TEST(Startup, MissingSecondaryConfigurationKeepsThePrimary) {
    FormHarness h;
    h.writeConfig("[Main]\r\nConfigFile=" + h.dir.tool("gone.ini") +
                  "\r\n[Zorv]\r\nZorvDirectory=" + h.dir.tool("from-primary") + "\r\n");
    h.form->FormCreate();
    const Lines log = h.log();
    const auto at =
        std::find(log.begin(), log.end(), " Error: Secondary configuration file not found :");
    ASSERT_NE(at, log.end());
    EXPECT_EQ(*(at + 1), "    " + h.dir.tool("gone.ini"));
    // The primary file stays in force with all its settings, so a wrong path costs an error in the
    // log but not the game folder.
    EXPECT_EQ(h.form->ConfigFileName(), h.toolFile("quorrel.ini"));
    EXPECT_EQ(h.form->GameDirectory, h.dir.tool("from-primary") + "\\");
}

TEST(Startup, EmptyGameDirectoryMeansTheToolsDirectory) {
    FormHarness h;
    // The key is present without a value. The empty name becomes the current folder "." with a
    // backslash added.
    h.writeConfig("[Zorv]\r\nZorvDirectory=\r\n");
    h.form->FormCreate();
    EXPECT_EQ(h.form->GameDirectory, ".\\");
    // ".\" exists, so the check runs against the tool's directory, which holds no game.
    const Lines log = h.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "    Error: Zorv engine (engine.exe) not found"),
              log.end());
}

struct TabCase {
    std::vector<std::string> arguments;
    bool visible;
};

TEST(Startup, SystemAndDirectoryTabsShowOnlyWithTheArgumentSystem) {
    // The word must be the first argument and in lower case: other spellings and a second place
    // leave both tabs hidden.
    const TabCase cases[] = {{{}, false},
                             {{"system"}, true},
                             {{"System"}, false},
                             {{"SYSTEM"}, false},
                             {{"other", "system"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        FormHarness h(c.arguments);
        // Configured: a first start opens on the directory page (tested on its own).
        h.writeConfig("[Zorv]\r\nZorvDirectory=" + h.dir.tool("none") + "\r\n");
        h.form->FormCreate();
        const PageSet& pages = h.form->PageControl;
        EXPECT_EQ(pages.tabVisible(pages.indexOf("ts4System")), c.visible);
        EXPECT_EQ(pages.tabVisible(pages.indexOf("ts4ZorvDirectorySelect")), c.visible);
        // The report tab is a control: it shows in every case, so hidden tabs are not the result
        // of a form that failed to build its pages.
        EXPECT_TRUE(pages.tabVisible(pages.indexOf("ts4Report")));
        EXPECT_EQ(pages.activeIndex(), 0);
    }
}

TEST(Startup, AFirstStartOpensOnTheDirectoryPageInEveryMode) {
    // Run with and without the argument, because without it the directory tab is normally hidden
    // and a first start has to show it all the same.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"system"}}) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.front());
        FormHarness h(arguments);
        int focusRequests = 0;
        // Connected before FormCreate, since the request for the focus is made during the start
        // and would otherwise be missed.
        QObject::connect(&h.form->stv4ZorvDirectory, &FolderTree::focusRequested,
                         [&] { ++focusRequests; });
        h.form->FormCreate();
        const PageSet& pages = h.form->PageControl;
        const int directory = pages.indexOf("ts4ZorvDirectorySelect");
        EXPECT_TRUE(pages.tabVisible(directory));
        EXPECT_EQ(pages.activeIndex(), directory);
        // The first start opens the directory tab alone; the system tab still depends on the
        // argument.
        EXPECT_EQ(pages.tabVisible(pages.indexOf("ts4System")), !arguments.empty());
        EXPECT_EQ(focusRequests, 1);
        EXPECT_TRUE(h.dialogs.shown().empty());
        // The hint stands in the status bar in place of a dialog, so the user is told what to do
        // without having to close anything.
        EXPECT_EQ(h.form->StatusBar.text(), "Choose the folder where the game is installed (the "
                                            "folder that holds engine.exe).");
    }
}

TEST(Startup, OddConfigurationFilesAreReadWithoutHarm) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The contents range from no bytes at all to a line of 1,048,576 characters before the
    // section, so reading may rely neither on a valid structure nor on a limit for the length of a
    // line.
    const Case cases[] = {
        {"empty", ""},
        {"binary", std::string("\x00\xff\x01[Zorv\x00]\r\n\x80=\x81", 14)},
        {"no final break and odd spacing", "  [ zorv ]  \r\n  zorvdirectory   =   \"\"  "},
        {"a megabyte before the section",
         std::string(1u << 20, 'x') + "\r\n[Zorv]\r\nZorvDirectory=\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        h.writeConfig(c.bytes);
        // Nothing here names a game directory, so the tool's own directory is checked.
        h.form->FormCreate();
        EXPECT_EQ(h.form->GameDirectory, ".\\");
        EXPECT_EQ(readBytes(h.dir.native("app/quorrel.ini")), c.bytes); // never written
        EXPECT_TRUE(h.dialogs.errors().empty());
        // An existing file counts as a configuration even when it is empty: the start takes the
        // normal way and not that of a first start.
        EXPECT_EQ(h.log()[1], " Read primary configuration file: ");
    }
}

TEST(Startup, AToolFileThatCannotBeReadIsReportedAndStartupGoesOn) {
    FormHarness h;
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + h.dir.tool("nogame") + "\r\n");
    // Made before the form starts and kept to the end of the test. The file exists but cannot be
    // opened, which is a different case from a missing one, where a line in the log is enough.
    const UnreadableFile unreadable(h.dir, "app/quorrel.txt");
    ASSERT_TRUE(unreadable.ready());
    h.form->FormCreate();
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_EQ(h.dialogs.errors()[0], "Cannot open file " + shown(h.toolFile("quorrel.txt")));
    const Lines log = h.log();
    // The hash file is loaded after the help text, so this line shows that one failed file does
    // not keep the next from being read.
    EXPECT_NE(std::find(log.begin(), log.end(), " Read hash file :"), log.end());
    EXPECT_EQ(log.back(), "");
    EXPECT_EQ(log[log.size() - 2], " Initialisation finished");
    // The game folder does not exist either, so the actions must have been set for a form without
    // a game in spite of the error.
    EXPECT_FALSE(h.form->a4Analyse.enabled());
}

} // namespace
