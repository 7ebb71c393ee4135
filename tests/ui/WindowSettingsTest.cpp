// The settings page: where its boxes sit and how typing, choosing and ticking reach the model.

#include "support/WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Checks the settings page against a table of positions and states, then follows input from its
// boxes into the form and values from the form back into the boxes. Widgets are found by their Qt
// object names. Typing and clicking are checked at once because they reach the model directly,
// while values set in the model need settle() before the widget shows them. Choosing a start
// location and ticking the localized box also set off further steps, seen in other boxes, the log,
// the dialogs and the shell.
TEST_F(WindowTest, SettingsControlsSitRightOfTheirLabelsWithTheirInitialStates) {
    struct Row {
        const char* name;
        int top;
        bool enabled;
    };
    const Row rows[] = {{"cb4Euro", 7, true},
                        {"cb4EuroFiles", 30, false},
                        {"cb4Debug", 53, true},
                        {"e4Firstname", 77, true},
                        {"e4Lastname", 101, true},
                        {"e4StartGold", 125, true},
                        {"cb4StartLocation", 149, true},
                        {"cb4changeStartlocation", 177, false},
                        {"e4StartLocation", 202, false},
                        {"e4StartHarbour", 226, false}};
    for (const Row& row : rows) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(row.name));
        // Stops at a missing widget before it is used; the row's name tells which one it was.
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_EQ(widget->geometry().left(), 118) << row.name;
        EXPECT_EQ(widget->geometry().top(), row.top) << row.name;
        EXPECT_EQ(widget->isEnabled(), row.enabled) << row.name;
    }
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4Debug")->isChecked());
    EXPECT_FALSE(window->findChild<QCheckBox*>("cb4Euro")->isChecked());
    EXPECT_FALSE(window->findChild<QComboBox*>("cb4StartLocation")->isEditable());
}

TEST_F(WindowTest, TypedTextInABoxReachesTheModelIn8Bit) {
    activate();
    auto* box = window->findChild<QLineEdit*>("e4Firstname");
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("J"));
    // The umlaut is sent as a key event that carries its own text. The model must hold it as the
    // one byte \xf6, so the name has four bytes.
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Odiaeresis, Qt::NoModifier,
                     QStringLiteral("\u00f6"));
    QCoreApplication::sendEvent(box, &umlaut);
    QTest::keyClicks(box, QStringLiteral("rn"));
    EXPECT_EQ(form.e4Firstname.text(), "J\xf6rn");

    // The way back: a byte set in the model must appear as the Unicode character in the box.
    form.e4Lastname.setText("M\xfcller");
    settle();
    EXPECT_EQ(window->findChild<QLineEdit*>("e4Lastname")->text(), QStringLiteral("M\u00fcller"));
}

TEST_F(WindowTest, GoldBoxTakesAWholeNumberOnlyButShowsAHeadersValueAsItStands) {
    activate();
    auto* box = window->findChild<QLineEdit*>("e4StartGold");
    box->setFocus();
    // Characters are judged one at a time: "a", the space and a minus after digits are refused,
    // which leaves 1234.
    QTest::keyClicks(box, QStringLiteral("12a-3 4"));
    EXPECT_EQ(form.e4StartGold.text(), "1234");
    // With everything selected, the first accepted character replaces the old text. A minus is
    // allowed in front, the "x" is refused, and 5 completes -5.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("-x5"));
    EXPECT_EQ(form.e4StartGold.text(), "-5");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("--"));
    // A lone minus is the start of a number, so it is accepted and reaches the model as it stands.
    EXPECT_EQ(form.e4StartGold.text(), "-");

    // A value read from a header is shown whole; the user can delete from it, not add to it.
    form.e4StartGold.setText("lots");
    settle();
    EXPECT_EQ(box->text(), QStringLiteral("lots"));
    box->setFocus();
    // Moves the cursor to the end without selecting, so that typing would append.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("lots"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(form.e4StartGold.text(), "lot");
    // Even the digit is refused, since "lot9" would still be no number. Replacing the whole text,
    // as below, is the way out.
    QTest::keyClicks(box, QStringLiteral("x9"));
    EXPECT_EQ(form.e4StartGold.text(), "lot");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("250"));
    EXPECT_EQ(form.e4StartGold.text(), "250");
}

TEST_F(WindowTest, ClickedCheckBoxReachesTheModel) {
    auto* box = window->findChild<QCheckBox*>("cb4Euro");
    // click() toggles the box and sends its signals before it returns, so no settle() is needed.
    box->click();
    EXPECT_TRUE(form.cb4Euro.checked());
}

TEST_F(WindowTest, ChoosingAStartLocationReachesTheModel) {
    form.cb4StartLocation.setItems({"Harbour", "Fort", "Village"});
    settle();
    auto* box = window->findChild<QComboBox*>("cb4StartLocation");
    ASSERT_EQ(box->count(), 3);
    int selections = 0;
    QObject::connect(&form.cb4StartLocation, &ComboBox::selected, [&] { ++selections; });
    // Setting the index in code does not send activated(), which Qt keeps for the user's choice;
    // the test therefore sends it. One selection in all shows that the form does not count the
    // step twice.
    box->setCurrentIndex(2);
    emit box->activated(2); // as the user's choice
    EXPECT_EQ(form.cb4StartLocation.itemIndex(), 2);
    EXPECT_EQ(selections, 1);
}

TEST_F(WindowTest, ChoosingAStartLocationFillsBothBoxesInTheWindow) {
    findGame();
    // Three lines give three entries. The leading space stays in the list's text but not in the
    // box for the location.
    form.m4Locations.setText("Oxbay\r\n Oxbay_port\r\n Tutorial_Deck\r\n");
    form.a4InitialiseLocationList.execute();
    settle();
    auto* box = window->findChild<QComboBox*>("cb4StartLocation");
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QStringLiteral(" Oxbay_port"));
    // The entry is already current, so this changes nothing; choosing it again must still fill
    // both boxes and tick the check box.
    box->setCurrentIndex(1);
    emit box->activated(1); // the user's choice of the entry shown
    settle();
    EXPECT_EQ(window->findChild<QLineEdit*>("e4StartLocation")->text(),
              QStringLiteral("Oxbay_port"));
    EXPECT_EQ(window->findChild<QLineEdit*>("e4StartHarbour")->text(), QStringLiteral("Oxbay"));
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4changeStartlocation")->isChecked());
    EXPECT_EQ(harness.log().back(), "    Starting location for new games set to \"Oxbay_port\"");
}

TEST_F(WindowTest, TickingTheLocalizedBoxAsksAndOpensTheBatchFileOnYes) {
    findGame();
    harness.dir.write("RunMe.bat", "@echo off\r\n");
    // Set before the click, because the question is asked as a result of it.
    harness.dialogs.answer(true);
    window->findChild<QCheckBox*>("cb4Euro")->click();
    settle();
    ASSERT_EQ(harness.dialogs.questions().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // question and leaves the rest open.
    EXPECT_EQ(harness.dialogs.questions()[0].rfind("Localized versions of Zorv", 0), 0u);
    ASSERT_EQ(harness.shell.requests.size(), 1u);
    EXPECT_EQ(harness.shell.requests[0].file, ".\\RunMe.bat");
    // Yes also ticks the second box, which the user cannot tick at the start because it is
    // disabled.
    EXPECT_TRUE(window->findChild<QCheckBox*>("cb4EuroFiles")->isChecked());
}
