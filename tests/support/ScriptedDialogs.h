#pragma once

#include "core/services/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Dialogs that answer from a script and record what was shown: the form's questions in
/// tests and benchmarks, where nobody can be asked.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        /// Question: Yes or No; Choice: Yes, No or Cancel.
        enum class Kind { Question, Choice, Information, Error, SaveFile, Folder, OpenPath } kind;
        std::string text;
        bool warning = false;
        /// The button that Enter would choose.
        Button defaultButton = Button::Yes;
    };

    /// Queues the answers of the next questions; with none queued, questions get the default.
    void answer(bool yes) { answers_.push_back(yes); }
    void setDefaultAnswer(bool yes) { defaultAnswer_ = yes; }

    /// Runs while each box is shown, as the user would see the tool then.
    std::function<void(const Shown&)> onShown;

    /// Queues the answers of the next Yes/No/Cancel questions; with none queued, Cancel.
    void choose(Button button) { choices_.push_back(button); }

    using Dialogs::confirm;
    bool confirm(const std::string& text, bool warning, Button defaultButton) override {
        show({Shown::Kind::Question, text, warning, defaultButton});
        if (answers_.empty()) {
            return defaultAnswer_;
        }
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }
    Button ask(const std::string& text) override {
        show({Shown::Kind::Choice, text});
        if (choices_.empty()) {
            return Button::Cancel;
        }
        const Button button = choices_.front();
        choices_.pop_front();
        return button;
    }
    void inform(const std::string& text) override { show({Shown::Kind::Information, text}); }
    void showError(const std::string& text) override { show({Shown::Kind::Error, text}); }
    /// The save-file box records its suggested path as its text and answers with the path
    /// queued by saveAs(), or as cancelled when none is queued.
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override {
        (void)title;
        show({Shown::Kind::SaveFile, suggestedPath});
        if (savePaths_.empty()) {
            return std::nullopt;
        }
        std::string path = savePaths_.front();
        savePaths_.pop_front();
        return path;
    }
    void saveAs(std::string path) { savePaths_.push_back(std::move(path)); }
    /// The folder box records its start folder as its text and answers with the folder queued
    /// by chooseFolderAnswer(), or as cancelled when none is queued.
    std::optional<Folder> chooseFolder(const std::string& title,
                                       const std::string& startFolder) override {
        (void)title;
        show({Shown::Kind::Folder, startFolder});
        if (folders_.empty()) {
            return std::nullopt;
        }
        Folder folder = folders_.front();
        folders_.pop_front();
        return folder;
    }
    void chooseFolderAnswer(std::string path, bool nameable = true) {
        folders_.push_back({std::move(path), nameable});
    }
    /// The open box records its title as its text and answers with the path queued by
    /// openAs(), or as cancelled when none is queued.
    std::optional<std::string> chooseOpenPath(const std::string& title, const std::string&,
                                              bool) override {
        show({Shown::Kind::OpenPath, title});
        if (openPaths_.empty()) {
            return std::nullopt;
        }
        std::string path = openPaths_.front();
        openPaths_.pop_front();
        return path;
    }
    void openAs(std::string path) { openPaths_.push_back(std::move(path)); }

    const std::vector<Shown>& shown() const noexcept { return shown_; }
    std::vector<std::string> texts(Shown::Kind kind) const {
        std::vector<std::string> result;
        for (const auto& s : shown_) {
            if (s.kind == kind) {
                result.push_back(s.text);
            }
        }
        return result;
    }
    std::vector<std::string> errors() const { return texts(Shown::Kind::Error); }
    std::vector<std::string> questions() const { return texts(Shown::Kind::Question); }
    std::vector<std::string> choices() const { return texts(Shown::Kind::Choice); }
    std::vector<std::string> informations() const { return texts(Shown::Kind::Information); }
    void forget() { shown_.clear(); }

private:
    void show(Shown shown) {
        shown_.push_back(shown);
        if (onShown) {
            // A copy: what the hook does may show further boxes.
            onShown(shown);
        }
    }

    std::deque<bool> answers_;
    std::deque<Button> choices_;
    std::deque<std::string> savePaths_;
    std::deque<Folder> folders_;
    std::deque<std::string> openPaths_;
    bool defaultAnswer_ = false;
    std::vector<Shown> shown_;
};
