#pragma once

#include "core/services/Dialogs.h"

class QWidget;

/// The tool's boxes as Qt message boxes over the main window.
class QtDialogs final : public Dialogs {
public:
    void setParent(QWidget* parent) { parent_ = parent; }

    using Dialogs::confirm;
    bool confirm(const std::string& text, bool warning, Button defaultButton) override;
    Button ask(const std::string& text) override;
    void inform(const std::string& text) override;
    void showError(const std::string& text) override;

private:
    QWidget* parent_ = nullptr;
};
