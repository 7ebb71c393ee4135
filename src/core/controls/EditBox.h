#pragma once

#include <QObject>

#include <string>

/// A one-line text box (or any single text the window shows, such as the status bar).
/// Raises changed() when its text really changes.
class EditBox : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::string& text() const noexcept { return text_; }
    void setText(std::string text);

    bool enabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void changed();
    void stateChanged();

private:
    std::string text_;
    bool enabled_ = true;
};
