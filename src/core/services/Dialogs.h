#pragma once

#include <optional>
#include <string>

/// The modal boxes the tool shows. Texts are 8-bit; a "\r" in them is a line break.
class Dialogs {
public:
    /// A box's buttons, also its answers.
    enum class Button { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    /// A question with Yes and No; true only for Yes. The default button is the one that
    /// Enter chooses: No where a hasty Yes would destroy what cannot be had back.
    virtual bool confirm(const std::string& text, bool warning, Button defaultButton) = 0;
    bool confirm(const std::string& text, bool warning) {
        return confirm(text, warning, Button::Yes);
    }
    /// A question with Yes, No and Cancel; Escape and closing the box mean Cancel.
    virtual Button ask(const std::string& text) = 0;
    /// An information box with an OK button.
    virtual void inform(const std::string& text) = 0;
    /// The error box of the top-level error handler.
    virtual void showError(const std::string& text) = 0;
    /// Asks where to save a file, starting at the suggested path (tool's path form); the
    /// chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> chooseSaveFile(const std::string& title,
                                                      const std::string& suggestedPath) = 0;
    /// Asks for an existing file (an archive), or with folder an existing folder, starting at
    /// the path (tool's path form); the chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string>
    chooseOpenPath(const std::string& title, const std::string& startPath, bool folder) = 0;
};
