// The Report page's offer of a repair.

#include "hashes/FileChecksum.h"
#include "support/WindowTest.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST_F(WindowTest, TheReportPageOffersARepairWhileAnAuditShowsFilesNotTheBuilds) {
    findGame();
    auto* button = window->findChild<QPushButton*>(QStringLiteral("bt4RepairFromReport"));
    ASSERT_NE(button, nullptr);
    // A widget on a hidden page is not visible either, so the page is opened first to make the
    // check below speak for the button itself.
    form.PageControl.setActiveIndex(form.PageControl.indexOf("ts4Report"));
    settle();
    EXPECT_FALSE(button->isVisible());

    // The file holds "changed" and the row carries the checksum of "the build's", so the audit
    // finds one file that differs.
    harness.dir.write("program/a.c", "changed");
    form.m4Hashes.setText("program\\a.c\t" + hashes::checksumText("the build's") +
                          "\t1\t1980.01.01 00:00:00\r\n");
    settle();
    form.a4AuditGameFiles.execute();
    settle();
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(bytes(button->text()), "Repair...");

    // The button runs the repair: its first question, which the script cancels.
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // Stops here when nothing was asked, as the next line reads element 0.
    ASSERT_EQ(harness.dialogs.choices().size(), 1u);
    EXPECT_NE(harness.dialogs.choices()[0].find("Repair the game's files"), std::string::npos);
    EXPECT_TRUE(button->isVisible());
}

} // namespace
