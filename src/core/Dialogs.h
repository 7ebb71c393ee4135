#pragma once

#include <string>

/// The modal boxes the tool shows. Texts are 8-bit; a "\r" in them is a line break.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// A question with Yes and No; true only for Yes.
    virtual bool confirm(const std::string& text, bool warning) = 0;
    /// An information box with an OK button.
    virtual void inform(const std::string& text) = 0;
    /// The error box of the top-level error handler.
    virtual void showError(const std::string& text) = 0;
};
