/*
 * Gives a layout the set width as both preferred and maximum size and zero as the minimum, so the
 * gap can shrink but not grow.
 */
#include "ui/ToolBarSpacer.h"

#include <algorithm>

ToolBarSpacer::ToolBarSpacer(int height, QWidget* parent) : QWidget(parent), height_(height) {
    setObjectName(QStringLiteral("p4Separator"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ToolBarSpacer::setDesignWidth(int width) {
    // A negative width counts as no gap.
    width_ = std::max(width, 0);
    setMaximumWidth(width_);
    updateGeometry();
}

QSize ToolBarSpacer::sizeHint() const {
    return {width_, height_};
}

QSize ToolBarSpacer::minimumSizeHint() const {
    return {0, 0};
}
