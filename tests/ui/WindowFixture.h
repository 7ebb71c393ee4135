#pragma once

#include "support/FakeProcessStarter.h"
#include "support/FormHarness.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Lets the event loop deliver what is pending: the view's batched updates.
inline void settleWindow() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

inline std::string latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

/// How the tool is started.
enum class Start {
    /// Without a configuration file.
    First,
    /// With a configuration whose game is the complete game directory "game".
    WithGame,
};

/// The window on a form in a temporary tree, started as the player starts it, the game's
/// processes played by a stand-in.
class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(Start start, std::vector<std::string> arguments = {})
        : harness(std::move(arguments)), form(*harness.form) {
        if (start == Start::WithGame) {
            game = harness.makeGame("game");
            harness.writeConfig("[Zorv]\r\nZorvDirectory=" + game + "\r\n");
        }
        harness.processes.standIn = &fake;
        window = std::make_unique<MainWindow>(form);
        form.FormCreate();
        window->show();
        settleWindow();
    }

    QAction* qaction(const Action& a) const { return window->actionFor(a); }
    std::string status() const { return latin1(window->statusPanel()->text()); }

    FormHarness harness;
    TMainForm& form;
    FakeProcessStarter fake;
    /// The game directory of a start WithGame, without a separator at its end.
    std::string game;
    std::unique_ptr<MainWindow> window;
};
