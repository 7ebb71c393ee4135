#pragma once

#include "core/Dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

/// Dialogs that answer from a script and record what was shown: the form's questions in
/// tests and benchmarks, where nobody can be asked.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        enum class Kind { Question, Information, Error } kind;
        std::string text;
        bool warning = false;
    };

    /// Queues the answers of the next questions; with none queued, questions get the default.
    void answer(bool yes) { answers_.push_back(yes); }
    void setDefaultAnswer(bool yes) { defaultAnswer_ = yes; }

    /// Runs while each box is shown, as the user would see the tool then.
    std::function<void(const Shown&)> onShown;

    bool confirm(const std::string& text, bool warning) override {
        show({Shown::Kind::Question, text, warning});
        if (answers_.empty()) {
            return defaultAnswer_;
        }
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }
    void inform(const std::string& text) override { show({Shown::Kind::Information, text}); }
    void showError(const std::string& text) override { show({Shown::Kind::Error, text}); }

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
    bool defaultAnswer_ = false;
    std::vector<Shown> shown_;
};
