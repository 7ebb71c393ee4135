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

    /// Places the widget (made a child of the page) at its design rectangle; a widget that
    /// fits its content is never narrower than its content needs.
    void place(QWidget* widget, QRect design, bool widensWithPage = false,
               bool fitsContent = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QWidget* widget;
        QRect design;
        bool widens;
        bool fits;
    };
    void layoutChildren();

    int designWidth_;
    std::vector<Placed> placed_;
};
