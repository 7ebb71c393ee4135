// The window while the game runs, its mark of unsaved edits and its closing.

#include "support/FakeProcessStarter.h"
#include "support/WindowTest.h"
#include "ui/PaneView.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST_F(WindowTest, PendingEventsAreHandledWhileTheGameRuns) {
    findGame();
    FakeProcessStarter fake;
    harness.processes.standIn = &fake;
    // The game outlasts the first waits, so events get a turn while it runs. Ending at wait 1, as
    // in the next test, leaves no such turn.
    fake.queueEndingAtWait(3);
    std::vector<std::string> protocolWhenHandled;
    // Queued, so it runs not here but when events are next processed. Collecting into a vector
    // also shows that it ran exactly once.
    QMetaObject::invokeMethod(
        qApp, [&] { protocolWhenHandled.emplace_back(form.m4Log.lastLine()); },
        Qt::QueuedConnection);
    bool shownDuringTheWait = false;
    const std::string starting = harness.stamp() + "    Starting game ...";
    harness.onEvents = [&] {
        QCoreApplication::processEvents();
        // The protocol pane has caught up with the line that started the game.
        shownDuringTheWait =
            shownDuringTheWait ||
            window->paneView(form.m4Log)->bytes().find(starting) != std::string::npos;
    };
    // Returns after the game has ended, so what the checks below read was recorded during this
    // call.
    qaction(form.a4StartGame)->trigger();
    EXPECT_EQ(protocolWhenHandled, std::vector<std::string>{starting});
    EXPECT_TRUE(shownDuringTheWait);
    EXPECT_EQ(form.m4Log.lastLine(), harness.stamp() + "    game stopped");
}

TEST_F(WindowTest, AGameThatEndsWithinTheFirstWaitLeavesEventsForLater) {
    findGame();
    FakeProcessStarter fake;
    harness.processes.standIn = &fake;
    harness.onEvents = [] { QCoreApplication::processEvents(); };
    fake.queueEndingAtWait(1);
    std::vector<std::string> protocolWhenHandled;
    QMetaObject::invokeMethod(
        qApp, [&] { protocolWhenHandled.emplace_back(form.m4Log.lastLine()); },
        Qt::QueuedConnection);
    qaction(form.a4StartGame)->trigger();
    // Although onEvents would process events, the queued call is still waiting; settle() then runs
    // it, when "game stopped" is already the last line.
    EXPECT_TRUE(protocolWhenHandled.empty());
    settle();
    EXPECT_EQ(protocolWhenHandled, std::vector<std::string>{harness.stamp() + "    game stopped"});
}

TEST_F(WindowTest, TheTitleMarksUnsavedEdits) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
    findGame();
    form.e4Firstname.setText("Jack");
    settle();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel *"));
    form.a4SaveSettings.execute();
    settle();
    // Makes sure the save itself worked, so that a failure of the next check concerns the title
    // alone.
    ASSERT_FALSE(form.ConfigChanged());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorrel"));
}

TEST_F(WindowTest, ClosingWithNothingChangedClosesAtOnce) {
    findGame();
    // close() returns whether the window accepted the close event.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(harness.dialogs.shown().empty());
    EXPECT_TRUE(form.quitRequested());
}

TEST_F(WindowTest, ClosingWithUnsavedEditsAsksAndCancelKeepsTheWindow) {
    findGame();
    form.e4Firstname.setText("Jack");
    settle();
    // Cancel keeps everything as it was: the window stays, no quit is requested and the edit still
    // counts as unsaved, so the next close must ask again.
    harness.dialogs.choose(Dialogs::Button::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(harness.dialogs.choices().size(), 1u);
    EXPECT_FALSE(form.quitRequested());
    EXPECT_TRUE(form.ConfigChanged());

    // No closes without keeping the edit. The count of choices adds up over both attempts, hence
    // 2.
    harness.dialogs.choose(Dialogs::Button::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(harness.dialogs.choices().size(), 2u);
    EXPECT_TRUE(form.quitRequested());
}
