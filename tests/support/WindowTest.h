#pragma once

#include "support/FormHarness.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QString>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// Lets the event loop deliver what is pending: the view's batched updates.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

/// A window text in the model's 8-bit form.
inline std::string bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

/// The main window, shown, on a form created on a temporary tree (see FormHarness).
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(std::vector<std::string> arguments = {})
        : harness(std::move(arguments)), form(*harness.form) {
        // A start with a configuration whose game is not there yet: the window as it is
        // before a game is found. The first start, without one, has tests of its own.
        harness.writeConfig("[Zorv]\r\nZorvDirectory=" + harness.dir.tool("no-game-yet") + "\r\n");
        window = std::make_unique<MainWindow>(form);
        form.FormCreate();
        window->show();
        settle();
    }

    void findGame() {
        // What the game actions do then lands in the test's own directory.
        harness.dir.write("engine.exe", "MZ");
        harness.dir.write("engine.ini", "[engine]\r\n");
        harness.dir.write("program/BuildSettings.h", "");
        form.GameDirectory = harness.dir.tool() + "\\";
        form.CheckGameDirectory();
        ASSERT_TRUE(form.GameFound());
        ASSERT_EQ(std::filesystem::current_path(), harness.dir.path());
        settle();
    }

    /// Makes the window the active one so that its shortcuts are live.
    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QAction* qaction(const Action& a) const { return window->actionFor(a); }

    std::vector<std::string> tabCaptions(QTabWidget* tabs) const {
        std::vector<std::string> captions;
        for (int i = 0; i < tabs->count(); ++i) {
            captions.push_back(bytes(tabs->tabText(i)));
        }
        return captions;
    }
    std::vector<bool> tabsVisible(QTabWidget* tabs) const {
        std::vector<bool> visible;
        for (int i = 0; i < tabs->count(); ++i) {
            visible.push_back(tabs->isTabVisible(i));
        }
        return visible;
    }

    FormHarness harness;
    TMainForm& form;
    std::unique_ptr<MainWindow> window;
};

/// The window of a tool started with "system", which shows every page.
class SystemModeWindowTest : public WindowTest {
protected:
    SystemModeWindowTest() : WindowTest({"system"}) {}
};
