#include "core/form/Protocol.h"
#include "support/FormHarness.h"
#include "support/ShownPath.h"
#include "util/LineList.h"
#include "util/_4files.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The log file takes each protocol line from the pane's change, one last line at a time: a
// run of lines put into the pane any other way would be missing from the file. So the form
// hands the pane out for reading only, and lines go through addLog, addLogEvent, addLogLines.
static_assert(std::is_same_v<decltype(std::declval<TMainForm&>().m4Log), const Pane&>);

TEST(ProtocolPane, EveryLineAddedThroughTheFormReachesTheLogFileInOrder) {
    FormHarness h;
    h.writeConfig("");
    h.form->FormCreate();
    const std::string log = h.dir.native("app/Quorrel.log");
    const std::string before = readBytes(log);
    ASSERT_EQ(before, h.form->m4Log.savedBytes());
    LineBlock block;
    block.add("    block one");
    block.add("    block two");
    h.form->addLog("    a line");
    h.form->addLogLines(std::move(block));
    h.form->addLogEvent(" an event");
    h.form->addLog("");
    EXPECT_EQ(readBytes(log), h.form->m4Log.savedBytes());
    EXPECT_EQ(readBytes(log).substr(before.size()),
              "    a line\r\n    block one\r\n    block two\r\n" + h.stamp() + " an event\r\n\r\n");
}

Lines numbered(std::size_t count) {
    Lines lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back("    0123abcd : program\\file " + std::to_string(i) + ".c");
    }
    return lines;
}

// What an operation added to a text, with the form's own temporary folder named DIR, so
// that two forms' texts compare.
std::string addedSince(const std::string& text, std::size_t before, const FormHarness& h) {
    std::string added = text.substr(before);
    const std::string dir = h.dir.tool("");
    for (auto at = added.find(dir); at != std::string::npos; at = added.find(dir, at)) {
        added.replace(at, dir.size(), "DIR");
    }
    return added;
}

// A box's text with the test's folder, as the box names it, written DIR.
std::string boxText(const std::string& text, const FormHarness& h) {
    std::string box = text;
    const std::string dir = shown(h.dir.tool(""));
    for (auto at = box.find(dir); at != std::string::npos; at = box.find(dir, at)) {
        box.replace(at, dir.size(), "DIR");
    }
    return box;
}

// A started form whose protocol goes to app/Quorrel.log; it notes where its pane and log
// file stand, so that what an operation adds can be compared.
struct StartedForm {
    FormHarness h;
    std::size_t paneBefore = 0;
    std::size_t fileBefore = 0;
    StartedForm() {
        h.form->FormCreate();
        paneBefore = h.form->m4Log.text().size();
        fileBefore = logFile().size();
    }
    std::string logFile() const { return readBytes(h.dir.native("app/Quorrel.log")); }
    std::string paneAdded() const { return addedSince(h.form->m4Log.text(), paneBefore, h); }
    std::string fileAdded() const { return addedSince(logFile(), fileBefore, h); }
};

TEST(ProtocolBatch, BatchedLinesLeaveThePaneAndTheLogFileAsLinesAddedOneByOne) {
    struct Case {
        const char* name;
        Lines lines;
    };
    const Case cases[] = {
        {"one line", {"    1 : a"}},
        {"empty lines, tabs and high bytes", {"", "\ta\tb\t", "\xe4\xf6\xfc", ""}},
        {"a scan's worth", numbered(10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartedForm single;
        StartedForm batched;
        for (const std::string& line : c.lines) {
            single.h.form->guard([&] { single.h.form->addLog(line); });
        }
        std::size_t changes = 0;
        QObject::connect(&batched.h.form->m4Log, &Pane::changed, [&changes] { ++changes; });
        batched.h.form->guard([&] { batched.h.form->addLogLines(LineBlock(c.lines)); });

        ASSERT_EQ(single.paneAdded(), single.fileAdded());
        EXPECT_TRUE(batched.paneAdded() == single.paneAdded());
        EXPECT_TRUE(batched.fileAdded() == single.fileAdded());
        EXPECT_TRUE(batched.logFile().ends_with(c.lines.back() + "\r\n"));
        // One notification for the whole run, however many lines it has.
        EXPECT_EQ(changes, 1u);
        EXPECT_TRUE(batched.h.dialogs.errors().empty());
    }
}

TEST(ProtocolBatch, TheLogFileHoldsEveryLineThePaneShowsAlsoWhereALineHoldsBreaks) {
    StartedForm form;
    const std::string before = form.logFile();
    const std::string paneBefore = form.h.form->m4Log.text();
    form.h.form->guard([&] {
        form.h.form->addLogLines(LineBlock({"first", "two\nlines", "cr\ronly"}));
    });
    const std::string added = "first\r\ntwo\r\nlines\r\ncr\r\nonly\r\n";
    EXPECT_EQ(form.h.form->m4Log.text(), paneBefore + added);
    EXPECT_EQ(form.logFile(), before + added);
}

TEST(ProtocolBatch, ALogFileThatCannotTakeTheLinesGetsWhatLinesOneByOneGet) {
    const auto started = [](FormHarness& h) {
        h.writeConfig("[Main]\r\nLogFile=" + h.dir.tool("ro.log") + "\r\n");
        h.dir.write("ro.log", "kept\r\n");
        h.dir.makeReadOnly("ro.log");
        h.form->FormCreate();
    };
    FormHarness single;
    FormHarness batched;
    started(single);
    started(batched);
    const std::size_t before = single.form->m4Log.text().size();
    ASSERT_EQ(batched.form->m4Log.text().size(), before);
    const Lines lines = numbered(10);
    single.form->guard([&] {
        for (const std::string& line : lines) {
            single.form->addLog(line);
        }
    });
    batched.form->guard([&] { batched.form->addLogLines(LineBlock(lines)); });

    // The pane holds the lines and the one note that the file misses them, one box tells why.
    EXPECT_EQ(addedSince(batched.form->m4Log.text(), before, batched),
              addedSince(single.form->m4Log.text(), before, single));
    EXPECT_EQ(batched.form->m4Log.lastLine(), lines.back());
    ASSERT_EQ(batched.dialogs.errors().size(), 2u); // start-up's and this operation's
    ASSERT_EQ(single.dialogs.errors().size(), 2u);
    EXPECT_EQ(boxText(batched.dialogs.errors()[1], batched),
              boxText(single.dialogs.errors()[1], single));
    EXPECT_NE(boxText(batched.dialogs.errors()[1], batched).find("DIR"), std::string::npos)
        << batched.dialogs.errors()[1];
    EXPECT_EQ(readBytes(batched.dir.native("ro.log")), "kept\r\n");
}

} // namespace
