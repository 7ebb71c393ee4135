#pragma once

#include <QObject>

/// A plain element of the layout whose visibility and width the program sets (the
/// splitter of the Hashes page, the tool bar's spacer).
class Panel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool visible() const noexcept { return visible_; }
    void setVisible(bool visible) {
        if (visible != visible_) {
            visible_ = visible;
            emit stateChanged();
        }
    }
    int width() const noexcept { return width_; }
    void setWidth(int width) {
        if (width != width_) {
            width_ = width;
            emit stateChanged();
        }
    }

signals:
    void stateChanged();

private:
    bool visible_ = true;
    int width_ = 0;
};
