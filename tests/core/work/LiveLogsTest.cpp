/*
 * Checks how growing log files reach the panes, at three levels. The Tail tests poll one file by
 * hand and compare its pane, the count test polls three logs together and checks the error totals,
 * and the form tests start a fake game and watch panes, status bar and protocol. In each, the logs
 * of the last run are in place before following begins, because they mark the state from which a
 * change is recognised. The form test and the fake game work in lockstep through a folder of go
 * files.
 */
#include "core/work/LiveLogs.h"
#include "core/work/LogTail.h"
#include "platform/Paths.h"

#include "support/DemoGame.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Binary mode keeps the bytes as given, so a lone \r or \n can be written on Windows too. The
// temporary stream closes at the end of the statement, so the next poll finds the bytes in the
// file.
void appendBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// --- One log followed into its pane ---------------------------------------------------------

class Tail : public ::testing::Test {
protected:
    // File and pane hold the same text when begin() is called, as after loading the last run's
    // logs. What is in the file at that moment counts as old.
    void SetUp() override {
        path = dir.write("error.log", "last run 1\r\nlast run 2\r\n");
        pane.setText("last run 1\r\nlast run 2\r\n");
        tail.begin();
    }

    // The order matters: tail is initialised from dir and pane, so both must be declared before
    // it, and they are destroyed after it.
    TempDir dir;
    std::string path;
    Pane pane;
    LogTail tail{platform::fromNative(dir.native("error.log")), pane};
};

TEST_F(Tail, TheLastRunsLogStaysUntilTheFileChanges) {
    EXPECT_FALSE(tail.poll(1024));
    EXPECT_FALSE(tail.following());
    EXPECT_EQ(pane.text(), "last run 1\r\nlast run 2\r\n");
    // Deleted: nothing to show yet, and nothing is taken away.
    std::filesystem::remove(path);
    EXPECT_FALSE(tail.poll(1024));
    EXPECT_EQ(pane.text(), "last run 1\r\nlast run 2\r\n");
}

TEST_F(Tail, AppendsWholeLinesOnlyAndHoldsTheRest) {
    appendBytes(path, "new 1\r\nnew");
    tail.poll(1024);
    // Appended to the file the game kept: the pane shows the file from its start.
    EXPECT_TRUE(tail.following());
    EXPECT_EQ(pane.text(), "last run 1\r\nlast run 2\r\nnew 1\r\n");
    // The \r may be the first half of a line break, so "new 2" still counts as unfinished and the
    // pane stays as it is.
    appendBytes(path, " 2\r");
    tail.poll(1024);
    EXPECT_EQ(pane.text(), "last run 1\r\nlast run 2\r\nnew 1\r\n");
    // The \n completes the break begun in the last write. "new 3" ends in a bare \n, yet the pane
    // shows it with \r\n.
    appendBytes(path, "\nnew 3\n");
    tail.poll(1024);
    EXPECT_EQ(pane.text(), "last run 1\r\nlast run 2\r\nnew 1\r\nnew 2\r\nnew 3\r\n");
}

TEST_F(Tail, ALogWrittenAnewIsFollowedFromItsStart) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> rewrite;
        const char* shown;
    };
    const Case cases[] = {
        {"shortened in place",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << "short\r\n"; },
         "short\r\n"},
        {"deleted and made anew",
         [](const std::string& p) {
             // Removed first, so that a new file is made instead of the old one being cut to zero
             // length.
             std::filesystem::remove(p);
             std::ofstream(p, std::ios::binary) << "anew\r\n";
         },
         "anew\r\n"},
        {"rewritten in place, longer, its start changed",
         [](const std::string& p) {
             // Six lines of 9 bytes make 54, more than the 24 there before. By size alone this
             // would pass for an append; the changed start gives it away.
             std::ofstream(p, std::ios::binary) << "other 1\r\nother 2\r\nother 3\r\nother 4\r\n"
                                                   "other 5\r\nother 6\r\n";
         },
         "other 1\r\nother 2\r\nother 3\r\nother 4\r\nother 5\r\nother 6\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings file and pane to a known state before the rewrite under test. On the first pass
        // this is a rewrite to the very same length, 24 bytes, so the size cannot reveal it.
        std::ofstream(path, std::ios::binary) << "this run 1\r\nthis run 2\r\n";
        tail.poll(1024);
        ASSERT_EQ(pane.text(), "this run 1\r\nthis run 2\r\n");
        c.rewrite(path);
        tail.poll(1024);
        EXPECT_EQ(pane.text(), c.shown);
    }
}

TEST_F(Tail, ALargeGrowthIsTakenInRunsOfTheBudget) {
    std::string big;
    for (int i = 0; i < 20000; ++i) {
        big += "line " + std::to_string(i) + "\r\n";
    }
    // Replaces the fixture's log instead of appending, so the first look also has to drop the old
    // text from the pane.
    std::ofstream(path, std::ios::binary) << big;
    constexpr std::size_t budget = 16 * 1024;
    int looks = 0;
    int changes = 0;
    QObject::connect(&pane, &Pane::changed, [&] { ++changes; });
    // Zero although the pane still shows the last run, because the first look starts the text
    // afresh.
    std::size_t shownBefore = 0;
    bool more = true;
    while (more) {
        more = tail.poll(budget);
        ++looks;
        // At most the budget, and the end of a line that the look before held back.
        ASSERT_LE(pane.text().size(), shownBefore + budget + std::string("line 19999\r\n").size());
        shownBefore = pane.text().size();
        // Ends the test if poll() keeps reporting more without getting to the end.
        ASSERT_LT(looks, 1000);
    }
    EXPECT_EQ(pane.text(), big);
    // The size divided by the budget, rounded up: 228890 bytes at 16384 a look make 14. The look
    // that takes the last bytes must already return false, or there would be one too many.
    EXPECT_EQ(looks, static_cast<int>((big.size() + budget - 1) / budget));
    // One change per look (and one for the restart): the views catch up in runs.
    EXPECT_LE(changes, looks + 1);
}

// --- The three logs and the running count -----------------------------------------------------

TEST(LiveLogsCount, CountsEntriesAndDistinctErrorsAndSaysWhenItIsBehind) {
    TempDir dir;
    // Written before begin(), so this entry belongs to the last run and must not enter the count.
    dir.write("error.log", "RUNTIME error - file: old.c; line: 1\r\nlast run\r\n");
    Pane errors;
    Pane compile;
    Pane system;
    LiveLogs logs(errors, compile, system);
    logs.begin(platform::fromNative(dir.native()));
    EXPECT_FALSE(logs.poll());
    EXPECT_FALSE(logs.counting());
    // More than one look takes: three distinct entries over and over.
    std::string flood;
    std::size_t entries = 0;
    // Stops at the first size above two budgets, at most one entry beyond it. Two looks therefore
    // cannot take it all and a third must. The line numbers run 0, 1, 2 and over again, which
    // gives the three distinct errors.
    while (flood.size() <= 2 * LiveLogs::budget) {
        flood += "RUNTIME error - file: a.c; line: " + std::to_string(entries % 3) +
                 "\r\nno such quest\r\n";
        ++entries;
    }
    dir.write("error.log", flood);
    EXPECT_TRUE(logs.poll());
    EXPECT_TRUE(logs.counting());
    EXPECT_TRUE(logs.behind());
    // One look has taken part of the flood, so the count must still be short of the total.
    EXPECT_LT(logs.errors(), entries);
    // Starts at 1 for the poll above; the limit of 10 keeps a log that does not catch up from
    // hanging the test.
    int looks = 1;
    while (logs.behind() && looks < 10) {
        logs.poll();
        ++looks;
    }
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(errors.text(), flood);
    EXPECT_EQ(logs.errors(), entries);
    EXPECT_EQ(logs.distinctErrors(), 3u);
    // Written anew: the count starts again.
    dir.write("error.log", "COMPILE error - file: b.c; line: 2\r\nworse\r\n");
    // True here although one look is enough for so short a log: it tells of news, unlike LogTail's
    // poll(), where true asks for another look. What is left to read is told by behind().
    EXPECT_TRUE(logs.poll());
    EXPECT_EQ(logs.errors(), 1u);
    EXPECT_EQ(logs.distinctErrors(), 1u);
    logs.end();
    EXPECT_FALSE(logs.counting());
}

// --- The form while the game runs ----------------------------------------------------------

class LiveLogsForm : public ::testing::Test {
protected:
    // Makes a Qt application if the test program has none yet. QCoreApplication keeps references
    // to argc and argv, so these are static like the application itself and outlive this function.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "quorrel_live_logs_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    void SetUp() override {
        startOnDemoGame(h);
        // copy_file without options fails on an existing target, so the demo's own program has to
        // go first.
        std::filesystem::remove(h.dir.native("game/engine.exe"));
        std::filesystem::copy_file(QUORREL_FAKE_GAME, h.dir.native("game/engine.exe"));
        h.dir.write("game/error.log", "RUNTIME error - file: old.c; line: 9\r\nlast run\r\n");
        h.dir.write("game/compile.log", "last run compiled\r\n");
        h.dir.write("game/system.log", "last run system\r\n");
        // Puts the last run's logs into the panes, so the tests can tell old text from what the
        // fake game writes.
        h.form->LoadLogFiles();
    }

    // The protocol lines that came after the first `before` ones. The protocol must not have
    // become shorter since that count was taken.
    Lines added(std::size_t before) const {
        const Lines all = h.log();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    FormHarness h;
};

TEST_F(LiveLogsForm, ThePanesFollowTheLogsWhileTheGameRunsAndTheEndIsReported) {
    struct Step {
        const char* name;
        std::string error;
        std::string compile;
        std::string system;
        std::string status;
    };
    const std::vector<Step> steps{
        {"written anew, an entry's second line without its break",
         "RUNTIME error - file: a.c; line: 1\r\n", "Compiling a.c\r\nCompiling b.c\r\n",
         "system line 1\r\nsystem line 2\r\n", "game running: 0 errors so far, 0 distinct"},
        {"lines appended",
         "RUNTIME error - file: a.c; line: 1\r\nbad\r\nRUNTIME error - file: a.c; line: 1\r\n"
         "bad\r\nCOMPILE error - file: b.c; line: 2\r\nworse\r\n",
         "Compiling a.c\r\nCompiling b.c\r\n", "system line 1\r\nsystem line 2\r\n",
         "game running: 3 errors so far, 2 distinct"},
        {"one log deleted and made anew, one shortened",
         "RUNTIME error - file: a.c; line: 1\r\nbad\r\nRUNTIME error - file: a.c; line: 1\r\n"
         "bad\r\nCOMPILE error - file: b.c; line: 2\r\nworse\r\n",
         "Compiling c.c\r\n", "new system\r\n", "game running: 3 errors so far, 2 distinct"},
        {"the error log written anew, longer",
         "RUNTIME error - file: a.c; line: 1\r\nother\r\nRUNTIME error - file: a.c; line: 1\r\n"
         "other\r\nRUNTIME error - file: c.c; line: 3\r\nthird\r\nRUNTIME error - file: c.c; "
         "line: 3\r\nthird\r\n",
         "Compiling c.c\r\n", "new system\r\n", "game running: 4 errors so far, 2 distinct"},
    };
    h.dir.mkdir("go");
    // Set before the start, as a program gets its environment when it is launched.
    const ScopedEnv live("QUORREL_FAKE_GAME_LIVE", h.dir.native("go"));
    const ScopedEnv exitCode("QUORREL_FAKE_GAME_EXIT", "3");
    std::size_t reached = 0;
    h.onEvents = [&] {
        QCoreApplication::processEvents();
        // All steps are seen; without this return the index below would run past the end.
        if (reached == steps.size()) {
            return;
        }
        const Step& s = steps[reached];
        // All four must match at the same time. The logs may be caught up at different moments, so
        // a partial match just waits for the next call.
        if (h.form->m4ErrorLog.text() == s.error && h.form->m4CompileLog.text() == s.compile &&
            h.form->m4SystemLog.text() == s.system && h.form->StatusBar.text() == s.status) {
            // Counted up first, so the first step seen writes go-1 and the last go-4.
            ++reached;
            h.dir.write("go/go-" + std::to_string(reached), "");
        }
    };
    const std::size_t before = h.log().size();
    h.form->a4StartGame.execute();
    EXPECT_EQ(reached, steps.size())
        << "stuck at: " << steps[std::min(reached, steps.size() - 1)].name
        << "\nerror.log pane: " << h.form->m4ErrorLog.text()
        << "\nstatus: " << h.form->StatusBar.text();
    EXPECT_FALSE(h.form->gameRunning());
    // Afterwards the logs are loaded whole, the report made, and the protocol tells how the
    // game ended.
    EXPECT_EQ(h.form->m4ErrorLog.text(), steps.back().error);
    const Lines lines = added(before);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], h.stamp() + "    Starting game ...");
    EXPECT_EQ(lines[1], h.stamp() + "    game ended with exit code 3");
    EXPECT_EQ(lines[2], "    loading logs ...");
    EXPECT_EQ(lines.back(), h.stamp() + "    game stopped");
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    EXPECT_EQ(h.form->StatusBar.text().rfind("Report saved: ", 0), 0u);
}

TEST_F(LiveLogsForm, TheProtocolAndTheReportSayHowTheGameEnded) {
    struct Case {
        const char* name;
        const char* exitCode;
        const char* crash;
        std::string line;
        std::string heading; // empty: the report of a normal end
    };
#ifdef _WIN32
    // The same crash is reported by exception code on Windows and by signal elsewhere, so the
    // expected texts differ.
    const std::string crashLine = "    game crashed with exception code 0xC0000005";
    const std::string crashHeading =
        "The game did not end normally: it crashed with exception code 0xC0000005.";
#else
    const std::string crashLine = "    game ended by signal 6 (SIGABRT)";
    const std::string crashHeading =
        "The game did not end normally: it ended by signal 6 (SIGABRT).";
#endif
    const Case cases[] = {
        {"exit code 0", "0", nullptr, "    game ended with exit code 0", ""},
        {"exit code 3", "3", nullptr, "    game ended with exit code 3",
         "The game did not end normally: it ended with exit code 3."},
        {"a crash", nullptr, "1", crashLine, crashHeading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv exitCode("QUORREL_FAKE_GAME_EXIT",
                                 c.exitCode != nullptr ? std::optional<std::string>(c.exitCode)
                                                       : std::nullopt);
        const ScopedEnv crash("QUORREL_FAKE_GAME_CRASH", c.crash != nullptr
                                                             ? std::optional<std::string>(c.crash)
                                                             : std::nullopt);
        // Taken anew on each pass, since the protocol goes on growing from case to case.
        const std::size_t before = h.log().size();
        h.form->a4StartGame.execute();
        const Lines lines = added(before);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], h.stamp() + c.line);
        // Copied now, because the analysis below fills the same pane again.
        const std::string afterTheGame = h.form->m4Report.text();
        // The same logs reported again, with no game just ended: the normal report.
        h.form->a4Analyse.execute();
        std::string normal = h.form->m4Report.text();
        if (c.heading.empty()) {
            EXPECT_EQ(afterTheGame, normal);
        } else {
            // Finds the start of the third line, just after the second line break. For
            // "A\r\nB\r\nC" the breaks are at 1 and 4, so the heading goes in at 6, before C.
            // Apart from that line the two reports must be equal.
            const std::size_t second = normal.find("\r\n", normal.find("\r\n") + 2) + 2;
            normal.insert(second, c.heading + "\r\n");
            EXPECT_EQ(afterTheGame, normal);
        }
    }
}

} // namespace
