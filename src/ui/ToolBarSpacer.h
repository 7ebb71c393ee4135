#pragma once

#include <QWidget>

/// The blank gap of the tool bar that keeps the Exit button at its right end: as wide as
/// its model says, narrower only while the window shrinks.
class ToolBarSpacer : public QWidget {
    Q_OBJECT

public:
    ToolBarSpacer(int height, QWidget* parent = nullptr);
    void setDesignWidth(int width);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int width_ = 0;
    int height_;
};
