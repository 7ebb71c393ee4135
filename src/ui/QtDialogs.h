/*
 * Declares the Qt implementation of the Dialogs interface: callers exchange plain strings and
 * optionals with it, while the one widget it needs is the parent set beforehand.
 */
#pragma once

#include "core/services/Dialogs.h"

class QWidget;

/// The tool's boxes as Qt message boxes over the main window.
class QtDialogs final : public Dialogs {
public:
    // Only the pointer is kept; the object doesn't own the widget.
    void setParent(QWidget* parent) { parent_ = parent; }

    using Dialogs::confirm;
    // Without the using line above, this override would hide the base's other confirm overloads.
    bool confirm(const std::string& text, bool warning, Button defaultButton) override;
    Button ask(const std::string& text) override;
    void inform(const std::string& text) override;
    void showError(const std::string& text) override;
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override;
    std::optional<Folder> chooseFolder(const std::string& title,
                                       const std::string& startFolder) override;
    std::optional<std::string> chooseOpenPath(const std::string& title,
                                              const std::string& startPath, bool folder) override;

private:
    QWidget* parent_ = nullptr;
};
