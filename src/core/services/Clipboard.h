#pragma once

#include <string>

/// The system's clipboard as the form uses it: a text for another program to paste.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// Puts the text (the tool's 8-bit text, CR LF line ends) on the clipboard.
    virtual void setText(const std::string& text) = 0;
};
