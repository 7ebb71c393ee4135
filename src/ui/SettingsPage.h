#pragma once

#include "ui/BoundControls.h"
#include "ui/DesignPage.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class TMainForm;

/// The Settings page: the build settings and the start location as the form holds them.
class SettingsPage : public DesignPage {
    Q_OBJECT

public:
    explicit SettingsPage(TMainForm& form, QWidget* parent = nullptr);

    /// Runs later whenever a model of the page changes.
    void connectChanges(const std::function<void()>& later);
    void refresh();

private:
    void label(const char* caption, int top, int height);
    void check(CheckBox& model, const char* name, const char* caption, int top, int width,
               bool widens = false);
    void edit(EditBox& model, const char* name, int top);
    /// Makes the label placed last the control's label, also for screen readers.
    void labelled(QWidget* control);

    TMainForm& form_;
    BoundControls controls_;
    QComboBox* startLocation_ = nullptr;
    QLabel* lastLabel_ = nullptr;
    std::vector<std::string> shownLocations_;
};
