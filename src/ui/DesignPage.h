#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

/// A page whose children sit where the window's design puts them; a child anchored to the
/// right edge keeps its distance to that edge and so widens with the page.
class DesignPage : public QWidget {
    Q_OBJECT

public:
    /// designWidth: the page's width at the window's design size.
    explicit DesignPage(int designWidth, QWidget* parent = nullptr);

    /// Places the widget (made a child of the page) at its design rectangle.
    void place(QWidget* widget, QRect design, bool widensWithPage = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QWidget* widget;
        QRect design;
        bool widens;
    };
    void layoutChildren();

    int designWidth_;
    std::vector<Placed> placed_;
};
