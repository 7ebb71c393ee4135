/*
 * Checks how the Settings page and the game's two files, BuildSettings.h and engine.ini, are kept
 * in step. Reading goes from file to pane to controls, and saving puts the controls' values into
 * the pane's recognised lines and writes the header first, then engine.ini. The tests start the
 * form on chosen file contents, edit controls or panes, run an action and compare bytes, pane
 * text, protocol, status bar and dialogs. The mark for unsaved changes runs through most of them:
 * an edit sets it, a complete save or a fresh read clears it, and a refused or failed save leaves
 * it set.
 */
#include "core/controls/CheckBox.h"

#include "support/DemoGame.h"
#include "support/FakeProcessStarter.h"
#include "support/ShownPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include <sys/stat.h>

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Relative to the harness's scratch directory, with forward slashes. The tool's own messages name
// the same file with a backslash.
const std::string headerPath = "game/program/BuildSettings.h";

/// Whether the form listens to cb4Euro's clicks. Finding out disconnects the handler, so
/// ask only where the answer is the last thing that matters, or where it is false.
bool euroClickAttached(TMainForm& form) {
    // The null slot stands for whatever the form has connected to this signal, and disconnect
    // returns true only when it really broke a connection. Asking twice in a row would therefore
    // give false the second time.
    return QObject::disconnect(&form.cb4Euro, &CheckBox::clicked, &form, nullptr);
}

TEST(ReadSettings, DemoHeaderFillsTheSettingsPage) {
    FormHarness h;
    // The marker counts by its presence, its content being empty. It has to exist before the form
    // starts, because it is looked at while the settings are read.
    h.dir.write("game/euro.!", "");
    startOnDemoGame(h);
    TMainForm& f = *h.form;
    EXPECT_TRUE(f.cb4changeStartlocation.checked());
    EXPECT_TRUE(f.cb4EuroFiles.checked()); // the copy marker wins over the header's 0
    EXPECT_FALSE(f.cb4Euro.checked());
    EXPECT_EQ(f.e4StartLocation.text(), "Tortuga");
    EXPECT_EQ(f.e4StartHarbour.text(), "Tortuga_port");
    EXPECT_EQ(f.e4Firstname.text(), "Nathaniel");
    EXPECT_EQ(f.e4Lastname.text(), "Hawk");
    EXPECT_EQ(f.e4StartGold.text(), "5000");
    // The demo's tracefilesoff = 1 means no trace files, so Debug is off.
    EXPECT_FALSE(f.cb4Debug.checked());
    EXPECT_EQ(f.m4BuildSettings.text(), demoHeader);
    EXPECT_EQ(f.m4EngineIni.text(), demoEngineIni);
    // Filling the controls during a read fires the same change signals as typing does, yet it must
    // not count as an edit.
    EXPECT_FALSE(f.ConfigChanged());
    EXPECT_TRUE(euroClickAttached(f));
}

TEST(ReadSettings, LastLineDecidesAndUnrecognisedSettingsKeepTheirControls) {
    FormHarness h;
    // EURO stands twice, 1 and then 0, and the box ends up unticked: each recognised line
    // overwrites the one before. In engine.ini the name is found in any case and even behind a
    // semicolon, so the comment line is taken for a setting that does not say 1, and Debug goes
    // on.
    startOnDemoGame(h, "#define EURO 1\r\n#define EURO 0\r\n#define FIRSTNAME \"A\"\r\n",
                    "tracefilesoff = 1\r\n; TRACEFILESOFF explained\r\n");
    EXPECT_FALSE(h.form->cb4Euro.checked());
    EXPECT_EQ(h.form->e4Firstname.text(), "A");
    EXPECT_EQ(h.form->e4Lastname.text(), ""); // the design text
    EXPECT_TRUE(h.form->cb4Debug.checked());  // the comment line came last
}

TEST(ReadSettings, OddBytesAndLineEndsAreReadAsTheyStand) {
    FormHarness h;
    // One line each for a lone CR, a lone LF, a CRLF and no break at all. The s suffix keeps the
    // zero byte inside the last name; a plain literal turned into a string would end there.
    const std::string header = "#define FIRSTNAME \"\xc5ke\"\r"
                               "#define LASTNAME \"M\xfc\0ller\"\n"
                               "#define\t\tEURO\t1\r\n"
                               "#define START_MONEY 7"s; // no final break
    startOnDemoGame(h, header, "tracefilesoff=0");
    EXPECT_EQ(h.form->e4Firstname.text(), "\xc5ke");
    EXPECT_EQ(h.form->e4Lastname.text(), "M\xfc\0ller"s);
    EXPECT_TRUE(h.form->cb4Euro.checked());
    EXPECT_EQ(h.form->e4StartGold.text(), "7");
    EXPECT_TRUE(h.form->cb4Debug.checked());
    // The pane brings the three kinds of break to CRLF but adds none after the last line. Zero and
    // high bytes pass through unchanged.
    EXPECT_EQ(h.form->m4BuildSettings.text(),
              "#define FIRSTNAME \"\xc5ke\"\r\n#define LASTNAME \"M\xfc\0ller\"\r\n"
              "#define\t\tEURO\t1\r\n#define START_MONEY 7"s);
}

// An empty header is a header that was read, not a failed read: the game still counts as found,
// and the steps after it, marker and engine.ini, still run.
TEST(ReadSettings, EmptyHeaderSetsNoControlButTheMarkerAndIniAreRead) {
    FormHarness h;
    h.dir.write("game/euro.!", "");
    startOnDemoGame(h, "", "tracefilesoff = 0\r\n");
    EXPECT_EQ(h.form->m4BuildSettings.text(), "");
    EXPECT_EQ(h.form->e4Firstname.text(), "");
    EXPECT_TRUE(h.form->cb4EuroFiles.checked());
    EXPECT_TRUE(h.form->cb4Debug.checked());
    EXPECT_TRUE(h.form->GameFound());
}

TEST(ReadSettings, AfterStartUpAChangedFileReadMarksNothingAndEuroRunsNoHandler) {
    FormHarness h;
    startOnDemoGame(h);
    // Starts as true so that the test fails if the pane's signal never comes and the probe never
    // runs.
    bool attachedDuringRead = true;
    // Looks from inside the read, at the moment the header's pane changes. If the handler is
    // detached by then, as it should be, the probe finds nothing to disconnect and does not
    // disturb the reconnecting at the end of the read.
    QObject::connect(&h.form->m4BuildSettings, &Pane::changed,
                     [&] { attachedDuringRead = euroClickAttached(*h.form); });
    // EURO goes from the demo's 0 to 1, so the read really has to flip the box, which would run
    // the click handler if it were still attached.
    h.dir.write(headerPath, "#define EURO 1\r\n#define FIRSTNAME \"Nathaniel\"\r\n");
    const std::size_t before = h.log().size();
    h.form->a4ReadSetting.execute();
    EXPECT_FALSE(attachedDuringRead);
    EXPECT_TRUE(euroClickAttached(*h.form));
    EXPECT_TRUE(h.form->cb4Euro.checked());
    EXPECT_EQ(h.form->e4Firstname.text(), "Nathaniel");
    // The panes and fields now hold what their files hold: nothing is left to save.
    EXPECT_FALSE(h.form->ConfigChanged());
    EXPECT_EQ(h.log().size(), before);
    // An edit of the user's afterwards is one.
    h.form->e4Firstname.setText("Nat");
    EXPECT_TRUE(h.form->ConfigChanged());
    EXPECT_EQ(h.log().back(), "    Configuration changed ...");
}

TEST(ReadSettings, UnchangedFilesAreNoChange) {
    FormHarness h;
    startOnDemoGame(h);
    h.form->a4ReadSetting.execute();
    EXPECT_FALSE(h.form->ConfigChanged());
}

TEST(ReadSettings, UnreadableHeaderChangesNothing) {
    FormHarness h;
    startOnDemoGame(h);
    // A directory under the header's name makes opening fail although the path exists.
    std::filesystem::remove(h.dir.native(headerPath));
    h.dir.mkdir(headerPath);
    h.form->e4Firstname.setText("Edited");
    h.form->a4ReadSetting.execute();
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot open file " + shown("program\\BuildSettings.h")});
    // The user's edit survives because the read gives up before it sets any control. The click
    // handler must be back even on this way out, or later clicks on the box would do nothing.
    EXPECT_EQ(h.form->e4Firstname.text(), "Edited");
    EXPECT_EQ(h.form->m4BuildSettings.text(), demoHeader);
    EXPECT_TRUE(euroClickAttached(*h.form));
}

TEST(ReadSettings, UnreadableIniLeavesHeaderReadAndDebugAsItWas) {
    FormHarness h;
    startOnDemoGame(h);
    h.dir.write(headerPath, "#define LASTNAME \"New\"\r\n");
    std::filesystem::remove(h.dir.native("game/engine.ini"));
    h.dir.mkdir("game/engine.ini");
    // Ticked against the demo's value, so that a Debug box set from the old text would show up as
    // a change.
    h.form->cb4Debug.setChecked(true);
    h.form->a4ReadSetting.execute();
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot open file engine.ini"});
    // The header is read before engine.ini, and its result stands when the second file fails:
    // nothing is rolled back.
    EXPECT_EQ(h.form->e4Lastname.text(), "New");
    EXPECT_EQ(h.form->m4BuildSettings.text(), "#define LASTNAME \"New\"\r\n");
    EXPECT_TRUE(h.form->cb4Debug.checked());
    EXPECT_EQ(h.form->m4EngineIni.text(), demoEngineIni);
    EXPECT_TRUE(euroClickAttached(*h.form));
}

TEST(SaveSettings, EditingANameChangesExactlyThatLine) {
    FormHarness h;
    startOnDemoGame(h);
    h.form->e4Firstname.setText("Jack");
    h.form->a4SaveSettings.execute();
    std::string expected = demoHeader;
    // 9 is the length of "Nathaniel"; the rest of the header has to come back byte for byte.
    expected.replace(expected.find("Nathaniel"), 9, "Jack");
    EXPECT_EQ(readBytes(h.dir.native(headerPath)), expected);
    EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")), demoEngineIni);
    EXPECT_EQ(h.form->m4BuildSettings.text(), expected);
    EXPECT_FALSE(h.form->ConfigChanged());
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST(SaveSettings, TheStatusBarNamesBothFilesWrittenAndOnlyAfterASave) {
    FormHarness h;
    const std::string game = startOnDemoGame(h);
    TMainForm& f = *h.form;
    const std::size_t before = h.log().size();
    f.a4SaveSettings.execute();
    // The game folder comes with a separator at its end, which the message leaves out.
    const std::string saved = "Settings saved: " + shown("program\\BuildSettings.h") +
                              " and engine.ini in " + shown(game.substr(0, game.size() - 1));
    EXPECT_EQ(f.StatusBar.text(), saved);
    EXPECT_EQ(h.log().size(), before); // the protocol keeps its own lines only
    // Once something changes again, the save no longer holds it; a hint shown meanwhile stays.
    f.ApplicationHint.setText("hint");
    // Puts the hint on the status bar in place of the save's message. The next edit may clear the
    // bar only while it shows that message, so the hint stays.
    f.SetStatusText();
    f.e4Lastname.setText("Kidd");
    EXPECT_EQ(f.StatusBar.text(), "hint");
    f.a4SaveSettings.execute();
    f.e4Lastname.setText("Hawk");
    // No hint covers the message this time, so the edit empties the bar.
    EXPECT_EQ(f.StatusBar.text(), "");

    f.e4StartGold.setText("lots");
    // Refused because of the gold, so nothing was written and the bar must not say otherwise.
    f.a4SaveSettings.execute();
    EXPECT_EQ(f.StatusBar.text(), "");

    f.e4StartGold.setText("5");
    f.a4SaveSettings.execute();
    EXPECT_EQ(f.StatusBar.text(), saved);
    h.dir.makeReadOnly("game/engine.ini");
    // The header is still written here and engine.ini fails after it. Half a save does not earn
    // the message that names both files.
    f.a4SaveSettings.execute();
    EXPECT_EQ(h.dialogs.errors(), Lines{"Cannot create file engine.ini"});
    EXPECT_EQ(f.StatusBar.text(), "");
}

TEST(SaveSettings, PaneEditsAreWrittenAndControlsOverrideRecognisedLines) {
    FormHarness h;
    startOnDemoGame(h, "#define EURO 1", "[engine]\rTraceFilesOff=1\n; tracefilesoff\n");
    // The start-up header is replaced as a whole by typed text with four traps: a line that is no
    // setting, a recognised one with an indent and a comment, one with tabs, and EUROPEAN, which
    // merely begins like EURO.
    h.form->m4BuildSettings.setText(
        "typed\r\n  #define LASTNAME \"x\" // c\r\n#define\t\tEURO\t1\r\n#define EUROPEAN 1");
    h.form->e4Lastname.setText("Two words");
    h.form->cb4Euro.setChecked(false);
    h.form->cb4Debug.setChecked(true);
    h.form->a4SaveSettings.execute();
    // Recognised lines are built anew from the controls, so the indent, the tabs and the comment
    // go, while the others stay as typed. The last line gains the CRLF it lacked.
    EXPECT_EQ(
        readBytes(h.dir.native(headerPath)),
        "typed\r\n#define LASTNAME \"Two words\"\r\n#define EURO 0\r\n#define EUROPEAN 1\r\n");
    // Both lines that mention the setting are rewritten, the commented one included, and so turn
    // into two equal lines.
    EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")),
              "[engine]\r\ntracefilesoff = 0\r\ntracefilesoff = 0\r\n");
    EXPECT_EQ(h.form->m4EngineIni.text(), "[engine]\r\ntracefilesoff = 0\r\ntracefilesoff = 0\r\n");
}

TEST(SaveSettings, NothingEditedButALineAlteredMarksAndClearsOnce) {
    FormHarness h;
    startOnDemoGame(h, "#define START_MONEY 5000 // gold\r\n");
    const std::size_t before = h.log().size();
    // No edit is needed for a change: rebuilding the line drops "// gold", which alters the pane
    // and sets the mark. The save then clears it, and the protocol gets one line for all this, not
    // two.
    h.form->a4SaveSettings.execute();
    EXPECT_EQ(readBytes(h.dir.native(headerPath)), "#define START_MONEY 5000\r\n");
    EXPECT_EQ(h.log().size(), before + 1);
    EXPECT_EQ(h.log().back(), "    Configuration changed ...");
    EXPECT_FALSE(h.form->ConfigChanged());
}

TEST(SaveSettings, ManyLinesOddBytesAndLongLinesComeBackWithCrLf) {
    FormHarness h;
    std::string header;
    for (int i = 0; i < 100000; ++i) {
        header += "// line " + std::to_string(i) + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
    }
    // 1 << 20 is 1,048,576 bytes, in a single line, of a byte outside ASCII.
    const std::string longLine(1 << 20, '\xe4');
    header += "x\0\x80\xff"s + longLine + "\n#define FIRSTNAME \"" + longLine + "\"";
    startOnDemoGame(h, header);
    EXPECT_EQ(h.form->e4Firstname.text(), longLine);
    // 100,000 numbered lines, the one that begins with x, and FIRSTNAME.
    EXPECT_EQ(h.form->m4BuildSettings.lineCount(), 100002u);
    h.form->a4SaveSettings.execute();
    EXPECT_TRUE(h.dialogs.errors().empty());
    const std::string written = readBytes(h.dir.native(headerPath));
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        expected += "// line " + std::to_string(i) + "\r\n";
    }
    expected += "x\0\x80\xff"s + longLine + "\r\n#define FIRSTNAME \"" + longLine + "\"\r\n";
    // EXPECT_TRUE instead of EXPECT_EQ keeps megabytes of text out of the output when it fails.
    EXPECT_TRUE(written == expected);
}

// One way to spoil the page and the two texts it must lead to. The edit takes the form itself, so
// a row can change several fields or go through a list.
struct RefusedCase {
    const char* name;
    std::function<void(TMainForm&)> edit;
    std::string fields;  // as the protocol names them
    std::string message; // the information box's text after its first line
};

// This and goldRule begin with the closing quote of a field's name, so a row writes the opening
// quote and the name in front: "\"Gold" + goldRule.
const std::string quotedRule =
    "\" must not contain a double quote (\"), a backslash (\\) or a line break.";
const std::string goldRule =
    "\" must be a whole number: digits only, with an optional leading minus sign.";

TEST(SaveSettings, ValuesThatWouldBreakTheHeaderAreRefusedAndNothingIsWritten) {
    const RefusedCase cases[] = {
        {"gold in words", [](TMainForm& f) { f.e4StartGold.setText("lots"); }, "Gold",
         "\"Gold" + goldRule},
        {"empty gold", [](TMainForm& f) { f.e4StartGold.setText(""); }, "Gold",
         "\"Gold" + goldRule},
        {"gold with a fraction", [](TMainForm& f) { f.e4StartGold.setText("50.5"); }, "Gold",
         "\"Gold" + goldRule},
        {"quote in a name", [](TMainForm& f) { f.e4Firstname.setText("Jo\"hn"); }, "Firstname",
         "\"Firstname" + quotedRule},
        {"backslash in a name", [](TMainForm& f) { f.e4Lastname.setText("Haw\\k"); }, "Lastname",
         "\"Lastname" + quotedRule},
        {"line break in a name", [](TMainForm& f) { f.e4Lastname.setText("Ha\r\nwk"); }, "Lastname",
         "\"Lastname" + quotedRule},
        {"quote in a location from the list",
         [](TMainForm& f) {
             // Both entries hold a forbidden character, and one choice fills the character's and
             // the ship's place alike, so both fields are named, each on a line of its own.
             f.cb4StartLocation.setItems({"Port\"s", " Old\\Town"});
             f.cb4StartLocation.choose(1);
         },
         "Your character is here, Your ship is here",
         "\"Your character is here" + quotedRule + "\r\"Your ship is here" + quotedRule},
        {"every bad field is named",
         [](TMainForm& f) {
             f.e4Firstname.setText("\\");
             // A minus sign with no digit after it is not a number. The two faults are reported
             // together in one box, not one per attempt.
             f.e4StartGold.setText("-");
         },
         "Firstname, Gold", "\"Firstname" + quotedRule + "\r\"Gold" + goldRule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startOnDemoGame(h);
        TMainForm& f = *h.form;
        c.edit(f);
        // An edit to the other file as well: a bad value for the header must hold back engine.ini
        // too, although nothing is wrong with it.
        f.m4EngineIni.addLine("; typed into the pane");
        ASSERT_TRUE(f.ConfigChanged());
        const std::string pane = f.m4BuildSettings.text();
        const std::size_t before = h.log().size();
        f.a4SaveSettings.execute();
        EXPECT_EQ(h.dialogs.informations(), Lines{"The settings were not saved.\r" + c.message});
        EXPECT_EQ(h.dialogs.shown().size(), 1u);
        EXPECT_EQ(readBytes(h.dir.native(headerPath)), demoHeader);
        EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")), demoEngineIni);
        // The values are checked before any goes into the pane, so a refusal leaves its text as it
        // was.
        EXPECT_EQ(f.m4BuildSettings.text(), pane);
        EXPECT_TRUE(f.ConfigChanged());
        const Lines log = h.log();
        EXPECT_EQ(
            Lines(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
            Lines{"    Error: Settings not saved, not allowed in BuildSettings.h : " + c.fields});
    }
}

TEST(SaveSettings, SoundValuesAndValuesTheHeaderDoesNotCarryAreSaved) {
    // Header, two field values and the header expected after the save. A value is checked only if
    // the header has a line for it, which is why some rows carry values that are refused
    // elsewhere.
    struct Case {
        const char* name;
        std::string header;
        std::string gold;
        std::string firstname;
        std::string written;
    };
    const Case cases[] = {
        {"negative gold", "#define START_MONEY 1\r\n", "-250", "x", "#define START_MONEY -250\r\n"},
        {"leading zeros", "#define START_MONEY 1\r\n", "007", "x", "#define START_MONEY 007\r\n"},
        {"names with blanks and odd bytes", "#define FIRSTNAME \"N\"\r\n", "x", "\xc5ke O'Neil",
         "#define FIRSTNAME \"\xc5ke O'Neil\"\r\n"},
        // Not stored, so nothing that could break the header.
        {"no gold line", "#define FIRSTNAME \"N\"\r\n", "lots", "Jan",
         "#define FIRSTNAME \"Jan\"\r\n"},
        {"no name line", "#define START_MONEY 1\r\n", "5", "Jo\"hn", "#define START_MONEY 5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startOnDemoGame(h, c.header);
        h.form->e4StartGold.setText(c.gold);
        h.form->e4Firstname.setText(c.firstname);
        h.form->a4SaveSettings.execute();
        EXPECT_TRUE(h.dialogs.shown().empty());
        EXPECT_EQ(readBytes(h.dir.native(headerPath)), c.written);
        EXPECT_FALSE(h.form->ConfigChanged());
    }
}

TEST(SaveSettings, AValueReadFromTheHeaderIsShownAsItStandsButNotSavedUntilMended) {
    FormHarness h;
    const std::string header = "#define START_MONEY lots\r\n#define LASTNAME \"a\\b\"\r\n";
    startOnDemoGame(h, header);
    TMainForm& f = *h.form;
    EXPECT_EQ(f.e4StartGold.text(), "lots");
    EXPECT_EQ(f.e4Lastname.text(), "a\\b");
    f.a4SaveSettings.execute();
    // Lastname comes before Gold although START_MONEY stands first in the header, so the faults
    // follow the form's order and not the file's.
    EXPECT_EQ(h.dialogs.informations(), Lines{"The settings were not saved.\r\"Lastname" +
                                              quotedRule + "\r\"Gold" + goldRule});
    EXPECT_EQ(readBytes(h.dir.native(headerPath)), header);
    // A line typed into the pane that drops the setting lets the rest be saved.
    f.e4StartGold.setText("100");
    // The new text has no LASTNAME line, so the bad name still in its field is not checked any
    // more. Gold comes from its field, and the typed 1 becomes 100.
    f.m4BuildSettings.setText("#define START_MONEY 1\r\n");
    f.a4SaveSettings.execute();
    EXPECT_EQ(readBytes(h.dir.native(headerPath)), "#define START_MONEY 100\r\n");
}

// The byte order mark FF FE, then "[e]" and a line break in two bytes each: 2 + 5 * 2 = 12. The
// length is passed because the string would otherwise end at the first zero byte.
const std::string utf16EngineIni = std::string("\xFF\xFE[\0e\0]\0\r\0\n\0", 12);

// One way to make a target unwritable, with the single error it must bring. headerWritten tells
// whether the save got past the header, that is, whether engine.ini is the file that fails.
struct FailingTarget {
    const char* name;
    std::function<void(FormHarness&)> spoil;
    std::string error;
    bool headerWritten;
};

TEST(SaveSettings, AFileThatCannotBeCreatedStopsTheSaveThereAndTouchesNothingElse) {
    const FailingTarget cases[] = {
        {"read-only header", [](FormHarness& h) { h.dir.makeReadOnly(headerPath); },
         "Cannot create file program\\BuildSettings.h", false},
        {"header is a directory",
         [](FormHarness& h) {
             std::filesystem::remove(h.dir.native(headerPath));
             h.dir.mkdir(headerPath);
         },
         "Cannot create file program\\BuildSettings.h", false},
        {"no program directory",
         [](FormHarness& h) { std::filesystem::remove_all(h.dir.native("game/program")); },
         "Cannot create file program\\BuildSettings.h", false},
        {"read-only engine.ini", [](FormHarness& h) { h.dir.makeReadOnly("game/engine.ini"); },
         "Cannot create file engine.ini", true},
        {"UTF-16 engine.ini",
         [](FormHarness& h) { h.dir.write("game/engine.ini", utf16EngineIni); },
         "Cannot save file engine.ini: it is UTF-16 text, which this tool shows but never "
         "rewrites",
         true},
#ifndef _WIN32 // Windows has no named pipes in the file system
        {"engine.ini is a pipe",
         [](FormHarness& h) {
             std::filesystem::remove(h.dir.native("game/engine.ini"));
             // ASSERT_EQ returns from this lambda only, not from the test.
             ASSERT_EQ(::mkfifo(h.dir.native("game/engine.ini").c_str(), 0644), 0);
         },
         "Cannot create file engine.ini", true},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        startOnDemoGame(h);
        // Spoilt after start-up, so the form has read sound files and the failure belongs to the
        // save alone.
        c.spoil(h);
        const std::string ini = h.dir.native("game/engine.ini");
        // The pipe must not be read: opening one with no writer at the other end would block the
        // test. Its row checks further down that it is still a pipe.
        const bool iniIsFile = std::filesystem::is_regular_file(ini);
        const std::string iniBefore = iniIsFile ? readBytes(ini) : "";
        const bool headerIsFile = std::filesystem::is_regular_file(h.dir.native(headerPath));
        const auto headerBefore = headerIsFile ? readBytes(h.dir.native(headerPath)) : "";
        h.form->e4Firstname.setText("Jack");
        h.form->cb4Debug.setChecked(true);
        ASSERT_TRUE(h.form->ConfigChanged());
        h.form->a4SaveSettings.execute();
        EXPECT_EQ(h.dialogs.errors(), Lines{shown(c.error)});
        // The mark stays even where the header was written, since Debug has not reached engine.ini
        // yet.
        EXPECT_TRUE(h.form->ConfigChanged());
        if (iniIsFile) {
            EXPECT_EQ(readBytes(ini), iniBefore);
        } else {
            EXPECT_TRUE(std::filesystem::is_fifo(ini));
        }
        if (c.headerWritten) {
            EXPECT_NE(readBytes(h.dir.native(headerPath)).find("\"Jack\""), std::string::npos);
            EXPECT_NE(h.form->m4BuildSettings.text().find("\"Jack\""), std::string::npos);
        } else if (headerIsFile) {
            EXPECT_EQ(readBytes(h.dir.native(headerPath)), headerBefore);
        }
        // Nothing else appeared in the game directory: no temporary file is left behind.
        std::set<std::string> names;
        // Walks the folders inside as well, because a temporary file might be left next to either
        // target.
        for (const auto& e : std::filesystem::recursive_directory_iterator(h.dir.native("game"))) {
            names.insert(e.path().lexically_relative(h.dir.native("game")).generic_string());
        }
        std::set<std::string> expected = {"engine.exe", "engine.ini"};
        // The name BuildSettings.h is expected whether it is a file or the directory put in its
        // place. In the row that removed the program folder, the two names above are the whole
        // list.
        if (std::filesystem::exists(h.dir.native("game/program"))) {
            expected.insert({"program", "program/BuildSettings.h"});
        }
        EXPECT_EQ(names, expected);
    }
}

TEST(SaveSettings, AUtf16EngineIniIsShownButNoSaveRewritesIt) {
    // Every way a save is started: the header is written as for any engine.ini that cannot
    // be, and engine.ini stays as it was, with the reason shown.
    struct Case {
        const char* name;
        // Also the expected state of the mark afterwards: the failed save neither clears it nor
        // sets it where nothing was edited.
        bool edited;
        std::function<void(FormHarness&)> save;
    };
    const Case cases[] = {
        {"Save settings, nothing edited", false,
         [](FormHarness& h) { h.form->a4SaveSettings.execute(); }},
        {"Save settings", true, [](FormHarness& h) { h.form->a4SaveSettings.execute(); }},
        {"Exit, Yes", true,
         [](FormHarness& h) {
             h.dialogs.choose(Dialogs::Button::Yes);
             h.form->a4Exit.execute();
         }},
        {"Start game, Yes", true,
         [](FormHarness& h) {
             h.dialogs.answer(true);
             h.form->a4StartGame.execute();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        FakeProcessStarter game;
        // In place before anything can be started, so that no row launches a real process.
        h.processes.standIn = &game;
        startOnDemoGame(h, demoHeader, utf16EngineIni);
        ASSERT_TRUE(h.form->GameFound());
        EXPECT_FALSE(h.form->m4EngineIni.text().empty()); // shown, for reading
        int quits = 0;
        QObject::connect(h.form.get(), &TMainForm::quit, [&quits] { ++quits; });
        if (c.edited) {
            h.form->e4Firstname.setText("Jack");
            // Toggled instead of set to a fixed value, so it is a change whatever was read from
            // the UTF-16 text.
            h.form->cb4Debug.setChecked(!h.form->cb4Debug.checked());
        }
        c.save(h);
        EXPECT_EQ(h.dialogs.errors(),
                  Lines{"Cannot save file engine.ini: it is UTF-16 text, which this tool shows "
                        "but never rewrites"});
        EXPECT_EQ(readBytes(h.dir.native("game/engine.ini")), utf16EngineIni);
        if (c.edited) {
            EXPECT_NE(readBytes(h.dir.native(headerPath)).find("\"Jack\""), std::string::npos);
        } else {
            EXPECT_EQ(readBytes(h.dir.native(headerPath)), demoHeader);
        }
        EXPECT_EQ(h.form->ConfigChanged(), c.edited);
        // Yes to saving is meant to be followed by quitting or by the game. After a failed save
        // neither may happen, or the unsaved edits would be lost or the game would run without
        // them.
        EXPECT_EQ(quits, 0);
        EXPECT_FALSE(h.form->quitRequested());
        EXPECT_TRUE(game.requests.empty());
    }
}

TEST(SaveSettings, KeepsTheFilesPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits";
#else
    FormHarness h;
    startOnDemoGame(h);
    ::chmod(h.dir.native(headerPath).c_str(), 0640);
    h.form->e4Firstname.setText("Jack");
    h.form->a4SaveSettings.execute();
    struct stat st {};
    ASSERT_EQ(::stat(h.dir.native(headerPath).c_str(), &st), 0);
    // st_mode also holds the file's type, and the mask leaves just the permission bits with
    // setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
}

} // namespace
