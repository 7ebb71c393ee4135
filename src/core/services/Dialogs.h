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

    /// A folder the user chose; not nameable when a name on its path holds a character that
    /// the tool's paths take for a separator.
    struct Folder {
        std::string path;
        bool nameable = true;
    };
    /// Asks for a folder in the system's folder box, starting at the given folder (tool's path
    /// form, empty for the system's choice); nothing when the user cancelled.
    virtual std::optional<Folder> chooseFolder(const std::string& title,
                                               const std::string& startFolder) = 0;
    /// Asks for an existing file (an archive), or with folder an existing folder, starting at
    /// the path (tool's path form); the chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string>
    chooseOpenPath(const std::string& title, const std::string& startPath, bool folder) = 0;
};
