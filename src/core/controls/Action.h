#pragma once

#include <QObject>

#include <string>

/// An action of the window: what a menu entry, a tool bar button or a shortcut runs.
/// Menu entries and buttons that show it follow its caption and state.
class Action : public QObject {
    Q_OBJECT

public:
    struct Design {
        std::string name;
        std::string caption;
        int tag = 0;
        std::string shortcut; // "Ctrl+M", "Alt+F4", or empty
        std::string hint;     // "short|long", or empty
        bool enabled = true;
        bool checkable = false;
    };

    /// An action without a design yet.
    Action();
    explicit Action(Design design, QObject* parent = nullptr);

    /// Gives the action its design before anything shows it (the form's table of actions).
    void setDesign(Design design);

    const std::string& name() const noexcept { return design_.name; }
    const std::string& caption() const noexcept { return design_.caption; }
    int tag() const noexcept { return design_.tag; }
    const std::string& shortcut() const noexcept { return design_.shortcut; }
    const std::string& hint() const noexcept { return design_.hint; }
    bool checkable() const noexcept { return design_.checkable; }

    bool enabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled);
    bool checked() const noexcept { return checked_; }
    void setChecked(bool checked);

    /// The user chose the action: a disabled action does nothing; a check action flips its
    /// mark first; then triggered() runs the operation.
    void execute();

signals:
    void triggered();
    void stateChanged();

private:
    Design design_;
    bool enabled_;
    bool checked_ = false;
};
