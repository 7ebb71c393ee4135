/*
 * Checks the dialog that lists saved reports: order, comparison, copying, deleting, opening and
 * layout. The fixture finds the game and writes two report files before a test body runs, and each
 * test builds its dialog after that, so the list holds both. The tests press buttons by name and
 * read the result from the list, the clipboard, the disk or the main window.
 */
#include "ui/ReportsDialog.h"
#include "support/WindowTest.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <set>

namespace {

// Builds a report with one error entry for program\a.c. Only the message and the count vary, so
// two reports differ in nothing else. Lines end in CR LF, and each heading stands between two
// rules of 59 dashes.
std::string savedReport(const std::string& error, int count) {
    const std::string sep(59, '-');
    std::string text = sep + "\r\nError summary\r\n" + sep + "\r\nFile ....: program\\a.c\r\n" +
                       "Line ....: 1\r\nType ....: T\r\nError ...: " + error +
                       "\r\nCount ...: " + std::to_string(count) +
                       "\r\nStatus ..: File is newer as the file from build\r\n";
    for (const char* log : {"Error.log", "Compile.log", "System.log"}) {
        text += sep + "\r\n" + log + "\r\n" + sep + "\r\n\r\n";
    }
    return text;
}

// The two reports are a day apart at the same hour; "old" has the count 2 and "new" the count 1.
class ReportsWindow : public WindowTest {
protected:
    ReportsWindow() {
        findGame();
        harness.dir.write("reports/2027-01-01-10-00-00.txt", savedReport("old", 2));
        harness.dir.write("reports/2027-01-02-10-00-00.txt", savedReport("new", 1));
    }
};

} // namespace

TEST_F(ReportsWindow, ListsTheReportsNewestFirstAndComparesOneWithTheOneBefore) {
    ReportsDialog dialog(form, window.get());
    QTreeWidget* list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The name 2027-01-02-10-00-00.txt shows as a date and a time.
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("2027-01-02 10:00:00"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("1"));

    // No row is chosen first: the dialog opens on the newest, whose error counts as added against
    // the older report.
    dialog.button("Compare")->click();
    EXPECT_TRUE(
        dialog.comparison()->toPlainText().contains(QStringLiteral("+ program\\a.c (1): new")))
        << dialog.comparison()->toPlainText().toStdString();
    // The oldest has nothing before it.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_FALSE(dialog.button("Compare")->isEnabled());
}

TEST_F(ReportsWindow, CopiesOpensAndDeletesTheChosenReport) {
    ReportsDialog dialog(form, window.get());
    dialog.button("CopyBBCode")->click();
    ASSERT_EQ(harness.clipboard.texts.size(), 1U);
    EXPECT_TRUE(harness.clipboard.texts[0].starts_with("[b]Quorrel report[/b]"));

    // The answer is queued first, since click() runs the handler before it returns.
    harness.dialogs.answer(true);
    dialog.button("Delete")->click();
    ASSERT_EQ(dialog.list()->topLevelItemCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(harness.dir.path() / "reports/2027-01-02-10-00-00.txt"));

    // The remaining report is chosen by itself after the deletion, so Open works at once.
    dialog.button("Open")->click();
    settle();
    EXPECT_EQ(form.m4Report.text(), savedReport("old", 2));
    EXPECT_EQ(window->pageControl()->currentWidget()->objectName(), QStringLiteral("ts4Report"));
}

TEST_F(ReportsWindow, TheReportPageOffersWhatAPlayerDoesWithAReport) {
    for (const char* name : {"ts4Report_a4CopyReportMarkdown", "ts4Report_a4CopyReportBBCode",
                             "ts4Report_a4ExportReportHtml", "ts4Report_a4Reports"}) {
        auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
}

TEST_F(ReportsWindow, AComparisonShownGoesWhenAnotherReportIsChosen) {
    ReportsDialog dialog(form, window.get());
    dialog.button("Compare")->click();
    ASSERT_FALSE(dialog.comparison()->toPlainText().isEmpty());
    QTreeWidget* list = dialog.list();
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(dialog.comparison()->toPlainText().isEmpty())
        << dialog.comparison()->toPlainText().toStdString();
}

TEST_F(ReportsWindow, TheButtonsTakeTwoRowsSoThatTheDialogFitsANarrowScreen) {
    ReportsDialog dialog(form, window.get());
    dialog.show();
    settle();
    std::set<int> rows;
    int oneRow = 0;
    for (const char* name :
         {"Open", "CopyMarkdown", "CopyBBCode", "ExportHtml", "Compare", "Delete", "Close"}) {
        QPushButton* button = dialog.button(name);
        ASSERT_NE(button, nullptr) << name;
        // The set keeps each distinct top edge once, so its size is the number of rows; the edges
        // are real only after show() and settle().
        rows.insert(button->geometry().top());
        oneRow += button->sizeHint().width();
    }
    EXPECT_EQ(rows.size(), 2U);
    // Seven buttons side by side made the dialog wider than a screen of 1600 pixels at twice
    // the scale; two rows need little more than half of that.
    EXPECT_LT(dialog.minimumSizeHint().width(), oneRow * 3 / 4);
}
