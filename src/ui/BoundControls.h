#pragma once

#include <QObject>

#include <functional>
#include <vector>

class CheckBox;
class EditBox;
class QCheckBox;
class QLineEdit;

/// Check boxes and edit boxes bound to their models: the widgets show the models, and the
/// models tell when the widgets must catch up.
class BoundControls {
public:
    void add(CheckBox& model, QCheckBox* widget);
    void add(EditBox& model, QLineEdit* widget);
    /// An edit box that shows a path of the tool's: named as the system names it.
    void addPath(EditBox& model, QLineEdit* widget);
    QLineEdit* lastEdit() const { return edits_.back().widget; }

    /// Runs later whenever a bound model changes.
    void connectChanges(QObject* context, const std::function<void()>& later) const;
    /// Brings every widget in line with its model.
    void refresh() const;

private:
    struct CheckBinding {
        CheckBox* model;
        QCheckBox* widget;
    };
    struct EditBinding {
        EditBox* model;
        QLineEdit* widget;
        bool path = false;
    };
    std::vector<CheckBinding> checks_;
    std::vector<EditBinding> edits_;
};
