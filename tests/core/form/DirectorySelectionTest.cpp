/*
 * Drives the page for choosing the game folder through a real form, with scripted dialogs and a
 * temporary folder, and pins down the order in which one tree selection works. The box is ticked
 * and GameDirectory and the current directory are set, then quorrel.ini is written, then the
 * announcement is shown, and only after that come the log lines and the check of the game. Many
 * tests first call openPage(), which marks the log's length, so that added() returns just what the
 * selection caused. The remaining tests cover start-up, system mode and moves of the tree made
 * from code.
 */
#include "platform/Ini.h"
#include "platform/Paths.h"

#include "support/DemoGame.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

class DirectorySelection : public ::testing::Test {
protected:
    // FormCreate() runs here because selections in the tree are ignored before it. Without a
    // configuration it leaves the form on the directory page. The default argument is needed since
    // TEST_F constructs its fixture without arguments.
    explicit DirectorySelection(std::vector<std::string> arguments = {}) : h(std::move(arguments)) {
        h.form->FormCreate();
        // Looked up once and reused, so the index has to stay the same while tabs are hidden and
        // shown.
        page = h.form->PageControl.indexOf("ts4ZorvDirectorySelect");
    }

    /// The user chose "Select Zorv directory"; returns the lines it added.
    void openPage() {
        // The order matters: the action runs first, then its dialogs are forgotten and the log's
        // length is taken, so later checks see only what the test itself causes.
        h.form->a4SearchZorvDirectory.execute();
        h.dialogs.forget();
        before = h.log().size();
    }
    // Needs a log that has not shrunk since openPage(). Before that call the offset is 0 and the
    // whole log is returned.
    Lines added() const {
        // Held in one local because both iterators must belong to the same container.
        const Lines all = h.log();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // Raw bytes, so that the comparisons cover the \r\n line ends too. As long as no configuration
    // has been written the tests expect "".
    std::string config() const { return readBytes(h.dir.native("app/quorrel.ini")); }

    FormHarness h;
    int page = -1;
    std::size_t before = 0;
};

// The page has to be hidden first, since the action asks only when it has to bring the page up.
TEST_F(DirectorySelection, TheActionShowsThePageAsksAndGivesTheTreeTheFocus) {
    ASSERT_FALSE(h.form->GameFound());
    ASSERT_TRUE(h.form->a4SearchZorvDirectory.enabled());
    // The first start opened the page; the player went to another one, which hides it.
    h.form->PageControl.setActiveIndex(0);
    // This handler is what hides the page.
    h.form->PageControlChange();
    ASSERT_FALSE(h.form->PageControl.tabVisible(page));
    int focusRequests = 0;
    QObject::connect(&h.form->stv4ZorvDirectory, &FolderTree::focusRequested,
                     [&] { ++focusRequests; });
    // Expectations in the callback see the state at the moment of the box; after execute() only
    // the final state is left. The check of informations() below proves that the callback really
    // ran.
    h.dialogs.onShown = [&](const ScriptedDialogs::Shown&) {
        // The page is up while the box is shown; the focus follows once it is closed.
        EXPECT_TRUE(h.form->PageControl.tabVisible(page));
        EXPECT_EQ(h.form->PageControl.activeIndex(), page);
        EXPECT_EQ(focusRequests, 0);
    };
    const std::size_t lines = h.log().size();
    h.form->a4SearchZorvDirectory.execute();
    EXPECT_EQ(h.dialogs.informations(),
              Lines{"Please select the directory where Zorv is installed."});
    EXPECT_EQ(focusRequests, 1);
    // Asking the user leaves no line in the log.
    EXPECT_EQ(h.log().size(), lines);
}

// Does without openPage(), which would run the action itself and then forget the very dialogs this
// test looks for.
TEST_F(DirectorySelection, OnThePageAlreadyTheActionAsksNothingAndGivesTheFocus) {
    // The first start opens the page.
    ASSERT_TRUE(h.form->PageControl.tabVisible(page));
    ASSERT_EQ(h.form->PageControl.activeIndex(), page);
    int focusRequests = 0;
    QObject::connect(&h.form->stv4ZorvDirectory, &FolderTree::focusRequested,
                     [&] { ++focusRequests; });
    h.form->a4SearchZorvDirectory.execute();
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(focusRequests, 1);
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
}

TEST_F(DirectorySelection, MovingOverFoldersShowsThemAndTakesNone) {
    openPage();
    const std::string game = h.makeGame("zorv");
    h.dir.mkdir("other");
    // The first two members go to userBrowse(); holdsGame is the tick expected afterwards.
    struct Case {
        std::string folder;
        bool nameable;
        bool holdsGame;
    };
    // The second case follows a ticked one, so it also shows the box being cleared. The third
    // repeats the game's folder with nameable false: the text still follows, but the box stays
    // empty, so a tick needs both a game and a nameable folder.
    for (const Case& c : {Case{game, true, true}, Case{h.dir.tool("other"), true, false},
                          Case{game, false, false}}) {
        SCOPED_TRACE(c.folder);
        h.form->stv4ZorvDirectory.userBrowse(c.folder, c.nameable);
        EXPECT_EQ(h.form->m4ZorvDirectory.text(), c.folder);
        EXPECT_EQ(h.form->cb4ZorvDirectory.checked(), c.holdsGame);
    }
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_TRUE(added().empty());
    EXPECT_FALSE(h.form->GameFound());
    EXPECT_EQ(config(), "");
    // Choosing the folder the user is on takes it.
    h.form->stv4ZorvDirectory.userSelect(game);
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_EQ(h.dialogs.informations(), Lines{"Zorv found!"});
}

TEST_F(DirectorySelection, AFolderWithoutTheEngineOnlyUnticksTheBox) {
    openPage();
    // Ticked by hand, so that the empty box below is the handler's work and not its starting
    // state.
    h.form->cb4ZorvDirectory.setChecked(true);
    // The current directory belongs to the whole process, so a refused folder must not change it.
    const std::string current = platform::currentDirectory();
    const std::string gameDirectory = h.form->GameDirectory;
    // An engine.ini alone does not make the folder acceptable; engine.exe has to be there as a
    // file.
    h.dir.write("nogame/engine.ini", "");
    h.dir.mkdir("nogame/engine.exe/inner"); // a folder of that name is no engine
    h.form->stv4ZorvDirectory.userSelect(h.dir.tool("nogame"));
    EXPECT_FALSE(h.form->cb4ZorvDirectory.checked());
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), h.dir.tool("nogame"));
    EXPECT_TRUE(added().empty());
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.form->GameDirectory, gameDirectory);
    EXPECT_EQ(platform::currentDirectory(), current);
    // Looks at the disk because config() would also return "" for a file that exists but is empty.
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.ini")));
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
}

TEST_F(DirectorySelection, AFolderWithTheGameIsWrittenAnnouncedAndChecked) {
    openPage();
    const std::string game = h.makeGame("zorv", demoHeader);
    // Stops the sequence at the announcement, to separate what comes before the box from what
    // comes after it. Other boxes are passed over.
    h.dialogs.onShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.text != "Zorv found!") {
            return;
        }
        // Written before the box, nothing announced in the protocol yet.
        EXPECT_EQ(config(), "[Zorv]\r\nZorvDirectory=" + game + "\\\r\n");
        EXPECT_TRUE(h.form->cb4ZorvDirectory.checked());
        EXPECT_TRUE(added().empty());
    };
    h.form->stv4ZorvDirectory.userSelect(game);
    EXPECT_EQ(h.dialogs.informations(), Lines{"Zorv found!"});
    EXPECT_EQ(h.form->GameDirectory, game + "\\");
    // The current directory is reported without the backslash that GameDirectory ends in.
    EXPECT_EQ(platform::currentDirectory(), game);
    const Lines expected{"    Zorv found in " + game + "\\",
                         " Set current working directory to :",
                         "    " + game + "\\",
                         "    OK: Zorv main configuration file (engine.ini) found",
                         "    OK: Build settings file (BuildSettings.h) found",
                         " Loading log files ..."};
    EXPECT_EQ(added(), expected);
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_TRUE(h.form->a4StartGame.enabled());
    EXPECT_EQ(h.form->e4Firstname.text(), "Nathaniel");
    // With the game found the page has done its work: it is hidden and the first page takes over.
    // System mode behaves differently, see the last test.
    EXPECT_FALSE(h.form->PageControl.tabVisible(page));
    EXPECT_EQ(h.form->PageControl.activeIndex(), 0);
    EXPECT_TRUE(h.form->cb4ZorvDirectory.checked());
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), game);
    // The folder is on disk already, so it must not count as an unsaved change.
    EXPECT_FALSE(h.form->ConfigChanged());
    // The next run finds the game from the configuration written here.
    EXPECT_EQ(platform::readProfileString(h.form->ConfigFileName(), "Zorv", "ZorvDirectory", ""),
              game + "\\");
}

// Two different conditions apply here. An engine.exe is enough for the folder to be written and
// announced, but the check that follows also wants engine.ini and ends at its absence, so the game
// does not count as found.
TEST_F(DirectorySelection, AnEngineAloneIsTakenAndTheCheckSaysWhatIsMissing) {
    openPage();
    h.dir.write("half/engine.exe", "MZ");
    const std::string half = h.dir.tool("half");
    h.form->stv4ZorvDirectory.userSelect(half);
    EXPECT_EQ(h.dialogs.informations(), Lines{"Zorv found!"});
    EXPECT_EQ(config(), "[Zorv]\r\nZorvDirectory=" + half + "\\\r\n");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(added(), (Lines{"    Zorv found in " + half + "\\",
                              " Set current working directory to :", "    " + half + "\\",
                              "    Error: Zorv congiguration (engine.ini) not found"}));
    EXPECT_FALSE(h.form->GameFound());
    EXPECT_FALSE(h.form->a4StartGame.enabled());
}

TEST_F(DirectorySelection, AFolderEndingInItsSeparatorGetsOneBackslash) {
    // As a drive's root folder comes from the tree ("C:\", "/").
    openPage();
    const std::string game = h.makeGame("root");
    h.form->stv4ZorvDirectory.userSelect(game + "\\");
    EXPECT_EQ(h.form->GameDirectory, game + "\\");
    EXPECT_EQ(config(), "[Zorv]\r\nZorvDirectory=" + game + "\\\r\n");
    // The text keeps the path just as the tree gave it, while GameDirectory and the configuration
    // end in a single backslash whether or not the tree supplied one.
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), game + "\\");
}

TEST_F(DirectorySelection, TheBoxAndTheTextFollowEverySelection) {
    openPage();
    h.dir.mkdir("a");
    const std::string game = h.makeGame("b");
    h.form->stv4ZorvDirectory.userSelect(h.dir.tool("a"));
    EXPECT_FALSE(h.form->cb4ZorvDirectory.checked());
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), h.dir.tool("a"));
    h.form->stv4ZorvDirectory.userSelect(game);
    EXPECT_TRUE(h.form->cb4ZorvDirectory.checked());
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), game);
    // One box for two selections: the folder without an engine is not announced.
    EXPECT_EQ(h.dialogs.informations(), Lines{"Zorv found!"});
}

TEST_F(DirectorySelection, AConfigurationThatCannotBeWrittenEndsTheHandling) {
    openPage();
    // A marker: the game's path would replace it if the handling went on past the failed write.
    h.form->m4ZorvDirectory.setText("before");
    // The file must exist before it can be made read-only, and its content shows that the failed
    // write left it untouched.
    h.writeConfig("[Main]\r\n");
    h.dir.makeReadOnly("app/quorrel.ini");
    const std::string game = h.makeGame("zorv");
    h.form->stv4ZorvDirectory.userSelect(game);
    EXPECT_EQ(h.dialogs.errors(), Lines{"Unable to write to " + shown(h.form->ConfigFileName())});
    EXPECT_TRUE(h.dialogs.informations().empty());
    EXPECT_EQ(config(), "[Main]\r\n");
    // What happened before the write stays done; nothing after it happened.
    EXPECT_EQ(h.form->GameDirectory, game + "\\");
    EXPECT_EQ(platform::currentDirectory(), game);
    EXPECT_TRUE(h.form->cb4ZorvDirectory.checked());
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), "before");
    // The error box is the only report; the failure adds nothing to the log.
    EXPECT_TRUE(added().empty());
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
    EXPECT_TRUE(h.form->PageControl.tabVisible(page));
    EXPECT_FALSE(h.form->GameFound());
}

TEST_F(DirectorySelection, TheSameFolderWrittenOtherwiseIsNoNewSelection) {
    openPage();
    const std::string game = h.makeGame("zorv");
    h.form->stv4ZorvDirectory.userSelect(game);
    ASSERT_EQ(h.dialogs.informations(), Lines{"Zorv found!"});
    const std::size_t lines = h.log().size();
    // Differs from the first spelling in both ways at once: x\zorv becomes x/zorv/.
    std::string slashes = game + "/";
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    for (const std::string& same : {game, game + "\\", slashes}) {
        SCOPED_TRACE(same);
        h.form->stv4ZorvDirectory.userSelect(same);
        h.form->stv4ZorvDirectory.pointAt(same);
    }
    // Still the box of the first selection, after three spellings passed to userSelect() and
    // pointAt() each.
    EXPECT_EQ(h.dialogs.informations().size(), 1u);
    EXPECT_EQ(h.log().size(), lines);
    // Another folder is a new selection.
    h.dir.mkdir("zorv/sub");
    // Lies inside the game's folder but is a different path, so the handling runs again and the
    // text follows.
    h.form->stv4ZorvDirectory.userSelect(game + "\\sub");
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), game + "\\sub");
}

TEST_F(DirectorySelection, TheFirstStartOpensOnThePageWithoutABox) {
    EXPECT_TRUE(h.form->PageControl.tabVisible(page));
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.form->StatusBar.text(),
              "Choose the folder where the game is installed (the folder that holds engine.exe).");
    // A hint of the pointer replaces it for a while; without one it is back.
    h.form->ApplicationHint.setText("a hint");
    EXPECT_EQ(h.form->StatusBar.text(), "a hint");
    h.form->ApplicationHint.setText("");
    EXPECT_EQ(h.form->StatusBar.text(),
              "Choose the folder where the game is installed (the folder that holds engine.exe).");
}

// The folder holds a game on purpose: userSelect() on it would write and announce it, so the
// missing effects are due to pointAt() and not to the folder.
TEST_F(DirectorySelection, PointingTheTreeFromCodeRunsNothing) {
    const std::string game = h.makeGame("zorv");
    h.form->stv4ZorvDirectory.pointAt(game);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), "");
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.ini")));
}

// Uses a harness of its own because the fixture's constructor has already run FormCreate().
TEST(DirectorySelectionBeforeStartUp, TheTreeIsNotHandledUntilStartUpConnectsIt) {
    FormHarness h;
    const std::string game = h.makeGame("zorv");
    h.form->stv4ZorvDirectory.userSelect(game);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(h.dir.native("app/quorrel.ini")));
    // Start-up on that game points the tree at it without running the handling.
    h.writeConfig("[Zorv]\r\nZorvDirectory=" + game + "\r\n");
    h.form->FormCreate();
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_TRUE(h.dialogs.shown().empty());
    // The configuration named the folder without a final backslash; start-up adds it.
    EXPECT_EQ(h.form->stv4ZorvDirectory.selectedPath(), game + "\\");
    // This folder holds no engine, but the text following it is enough to show that the tree is
    // now connected.
    h.form->stv4ZorvDirectory.userSelect(h.dir.tool("app"));
    EXPECT_EQ(h.form->m4ZorvDirectory.text(), h.dir.tool("app"));
}

class DirectorySelectionInSystemMode : public DirectorySelection {
protected:
    DirectorySelectionInSystemMode() : DirectorySelection({"system"}) {}
};

// Counterpart to the normal mode, where finding the game hides the page and activates the first
// one.
TEST_F(DirectorySelectionInSystemMode, ThePageStaysVisibleAndActive) {
    ASSERT_TRUE(h.form->PageControl.tabVisible(page));
    openPage();
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
    const std::string game = h.makeGame("zorv");
    h.form->stv4ZorvDirectory.userSelect(game);
    EXPECT_EQ(h.dialogs.informations(), Lines{"Zorv found!"});
    EXPECT_TRUE(h.form->GameFound());
    EXPECT_TRUE(h.form->PageControl.tabVisible(page));
    EXPECT_EQ(h.form->PageControl.activeIndex(), page);
}

} // namespace
