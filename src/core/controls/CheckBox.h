#pragma once

#include <QObject>

/// A check box. Raises clicked() whenever its state flips, whether the user or the
/// program flips it; setting the state it already has raises nothing.
class CheckBox : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool checked() const noexcept { return checked_; }
    void setChecked(bool checked);

    bool enabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void clicked();
    void stateChanged();

private:
    bool checked_ = false;
    bool enabled_ = true;
};
