#pragma once

#include "core/services/Clipboard.h"

/// The system's clipboard through Qt: the text in Unicode, with the line ends of the system.
class QtClipboard final : public Clipboard {
public:
    void setText(const std::string& text) override;
};
