/*
 * Computes each child's geometry afresh from its design rectangle on every placement and resize,
 * so earlier sizes leave no trace.
 */
#include "ui/DesignPage.h"

#include <QResizeEvent>

#include <algorithm>

DesignPage::DesignPage(int designWidth, QWidget* parent)
    : QWidget(parent), designWidth_(designWidth) {}

void DesignPage::place(QWidget* widget, QRect design, bool widensWithPage, bool fitsContent) {
    widget->setParent(this);
    placed_.push_back({widget, design, widensWithPage, fitsContent});
    layoutChildren();
}

void DesignPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void DesignPage::layoutChildren() {
    const int extra = width() - designWidth_;
    for (const Placed& p : placed_) {
        QRect r = p.design;
        if (p.widens) {
            // With a design width of 400, a child 100 wide becomes 150 on a page of 450; on one of
            // 250 it stops at 0, not -50.
            r.setWidth(std::max(p.design.width() + extra, 0));
        }
        if (p.fits) {
            // Applied last, so that the content's width wins over a narrowed page.
            r.setWidth(std::max(r.width(), p.widget->sizeHint().width()));
        }
        p.widget->setGeometry(r);
    }
}
