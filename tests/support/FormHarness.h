#pragma once

#include "core/form/TMainForm.h"
#include "core/services/SystemProcessStarter.h"
#include "platform/CodePage.h"
#include "support/FakeProgress.h"
#include "support/FixedClock.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "util/FileSet.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// A form on a temporary tree: the tool's executable lives in "app/" (the file itself need
/// not exist), with dialogs that answer from a script and a clock that stands still.
/// Programs start as the system starts them unless a test gives a stand-in; the window's
/// event handling during a wait is counted and can be given to the test.
/// The current directory is restored afterwards, since the form changes it.
class FormHarness {
public:
    explicit FormHarness(std::vector<std::string> arguments = {},
                         std::string executable = "app/Quorrel.exe")
        : FormHarness(std::make_shared<TempDir>(), std::move(arguments), std::move(executable)) {}

    /// A second form on the tree of the first, as a second window of the same copy: the same
    /// executable (unless told otherwise), the same tool files and game, dialogs of its own.
    struct SameTreeAs {
        const FormHarness& first;
    };
    explicit FormHarness(SameTreeAs same, std::vector<std::string> arguments = {},
                         std::string executable = "app/Quorrel.exe")
        : FormHarness(same.first.tree_, std::move(arguments), std::move(executable)) {}

    FormHarness(const FormHarness&) = delete;
    FormHarness& operator=(const FormHarness&) = delete;
    ~FormHarness() {
        form.reset();
        std::error_code ec;
        std::filesystem::current_path(savedDirectory_, ec);
    }

    /// A new start of the tool on the same folder and services: the form is made afresh, as
    /// by a new run of the program. The test runs its start-up.
    void restart() {
        form.reset();
        std::error_code ec;
        std::filesystem::current_path(savedDirectory_, ec);
        form = std::make_unique<TMainForm>(environment_);
    }

private:
    FormHarness(std::shared_ptr<TempDir> tree, std::vector<std::string> arguments,
                std::string executable)
        : tree_(std::move(tree)), dir(*tree_), savedDirectory_(std::filesystem::current_path()) {
        dir.mkdir("app");
        FormEnvironment env;
        env.executablePath = dir.tool(executable);
        env.arguments = std::move(arguments);
        env.dialogs = &dialogs;
        env.clock = &clock;
        env.shell = &shell;
        env.locale = platform::LocaleFormat{};
        env.processes = &processes;
        env.progress = &progress;
        env.clipboard = &clipboard;
        env.saveSteps = [this](platform::SaveStep step) {
            if (onSaveStep) {
                onSaveStep(step);
            }
        };
        env.processEvents = [this] {
            ++eventTurns;
            if (onEvents) {
                onEvents();
            }
        };
        environment_ = env;
        form = std::make_unique<TMainForm>(std::move(env));
    }

    /// Shared by the forms of one tree; it goes with the last of them.
    std::shared_ptr<TempDir> tree_;

public:
    /// The time stamp that the fixed clock gives protocol lines.
    std::string stamp() const { return "13.12.2004 14:05:09"; }

    /// The lines of the protocol pane.
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        for (const auto line : form->m4Log.lines()) {
            lines.emplace_back(line);
        }
        return lines;
    }

    /// The protocol's first lines on a start that reads the configuration file and finds
    /// neither the documentation nor the hash file, up to the name of the location file.
    std::vector<std::string> startupLines() const {
        return {stamp() + " Quorrel started",
                " Read primary configuration file: ",
                "    " + toolFile("quorrel.ini"),
                " Log file is : ",
                "    " + dir.tool("app") + "\\Quorrel.log",
                " Read documentation file :",
                "    " + toolFile("quorrel.txt"),
                "       Warning: documentation file not found",
                " Read hash file :",
                "    " + toolFile("quorrel.crc"),
                "       Warning: hash file not found",
                " Read location file :",
                "    " + toolFile("quorrel.loc")};
    }

    /// The path the tool names one of its own files by, beside its executable ("quorrel.ini"):
    /// where letter case makes no difference to a name the whole path is lower-cased.
    std::string toolFile(const std::string& name) const {
        const std::string path = dir.tool("app") + "\\" + name;
        return caseSensitiveFileSystem() ? path : platform::lowerCase(path);
    }

    /// Writes the tool's configuration file ("app/quorrel.ini").
    void writeConfig(const std::string& body) const { dir.write("app/quorrel.ini", body); }

    /// A complete game directory under the given name.
    std::string makeGame(const std::string& name = "game",
                         const std::string& header = "#define FIRSTNAME \"Jan\"\r\n") const {
        dir.write(name + "/engine.exe", "MZ");
        dir.write(name + "/engine.ini", "[engine]\r\ntracefilesoff = 1\r\n");
        dir.write(name + "/program/BuildSettings.h", header);
        return dir.tool(name);
    }

    /// Routes starts to the stand-in when one is set, else to the system.
    class Processes final : public ProcessStarter {
    public:
        Started start(const platform::ProcessStart& request) override {
            return standIn != nullptr ? standIn->start(request) : system.start(request);
        }
        ProcessStarter* standIn = nullptr;
        SystemProcessStarter system;
    };

    TempDir& dir;
    ScriptedDialogs dialogs;
    FixedClock clock;
    Processes processes;
    /// How often the form let the window handle its events.
    int eventTurns = 0;
    /// What the window does when it handles its events.
    std::function<void()> onEvents;
    /// What happens at each step of a rewrite in place the form makes.
    std::function<void(platform::SaveStep)> onSaveStep;
    RecordingShell shell;
    FakeProgress progress;
    /// Keeps what the form copied, the last text first.
    class RecordingClipboard final : public Clipboard {
    public:
        void setText(const std::string& text) override { texts.insert(texts.begin(), text); }
        std::vector<std::string> texts;
    } clipboard;
    std::unique_ptr<TMainForm> form;

private:
    std::filesystem::path savedDirectory_;
    FormEnvironment environment_;
};
