#include "support/FormHarness.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMoveEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

std::string describe(const QMargins& m) {
    return std::to_string(m.left()) + "," + std::to_string(m.top()) + "," +
           std::to_string(m.right()) + "," + std::to_string(m.bottom());
}

/// The window under a window manager that the test plays: it frames the window when the
/// test says so, and the screen's free area is the test's.
class ManagedWindow : public MainWindow {
public:
    using MainWindow::MainWindow;

    /// The window manager frames the window anew; the window learns of it as it does from a
    /// real one, by being moved into the frame.
    void frame(const QMargins& margins) {
        margins_ = margins;
        QMoveEvent moved(pos(), pos());
        QCoreApplication::sendEvent(this, &moved);
        settle();
    }

    QRect area{0, 0, 1280, 1024};

    /// The window's outer rectangle, frame included, as the window manager would place it.
    QRect outer() const { return {pos(), size().grownBy(margins_)}; }
    QSize outerMinimum() const { return minimumSize().grownBy(margins_); }

protected:
    QMargins windowFrame() const override { return margins_; }
    QRect availableArea() const override { return area; }

private:
    QMargins margins_;
};

class WindowSizeTest : public ::testing::Test {
protected:
    WindowSizeTest() : window(*harness.form) {}

    void show() {
        harness.form->FormCreate();
        window.show();
        settle();
    }
    void trigger(const Action& action) {
        window.actionFor(action)->trigger();
        settle();
    }

    FormHarness harness;
    ManagedWindow window;
};

// Frames of window managers: none, a thin border with a title bar, a thick one.
const QMargins frames[] = {{0, 0, 0, 0}, {1, 24, 1, 1}, {4, 30, 4, 4}};

TEST_F(WindowSizeTest, AFrameThatArrivesAfterTheFirstShowKeepsTheDesignOuterSize) {
    show();
    ASSERT_EQ(window.outer().size(), QSize(520, 390));
    for (const QMargins& frame : frames) {
        SCOPED_TRACE(describe(frame));
        window.frame(frame);
        EXPECT_EQ(window.outer().size(), QSize(520, 390));
        EXPECT_EQ(window.outerMinimum(), QSize(520, 390));
        EXPECT_TRUE(window.area.contains(window.outer()));
    }
}

TEST_F(WindowSizeTest, SizeActionsGiveExactOuterSizesWithAnyFrame) {
    show();
    for (const QMargins& frame : frames) {
        SCOPED_TRACE(describe(frame));
        window.frame(frame);
        trigger(harness.form->a4DefaultSize);
        EXPECT_EQ(window.outer().size(), QSize(768, 568));
        // The frame changes again (another theme): the size asked for stays the outer size.
        window.frame(frame + QMargins(1, 2, 1, 1));
        EXPECT_EQ(window.outer().size(), QSize(768, 568));
        window.frame(frame);
        trigger(harness.form->a4MinSize);
        EXPECT_EQ(window.outer().size(), QSize(520, 390));
        EXPECT_EQ(window.outerMinimum(), QSize(520, 390));
    }
}

TEST_F(WindowSizeTest, ASizeTheUserChoseStaysWhenTheFrameArrives) {
    show();
    window.resize(700, 500);
    settle();
    window.frame(frames[1]);
    EXPECT_EQ(window.size(), QSize(700, 500));
    // The smallest size is an outer size all the same.
    EXPECT_EQ(window.outerMinimum(), QSize(520, 390));
}

TEST_F(WindowSizeTest, DefaultSizeStaysWithinTheAvailableArea) {
    struct Case {
        const char* name;
        QRect area;
        QPoint at;
        QSize outer;
    };
    const Case cases[] = {
        // A 1280x1024 screen at scale 2 is 640x512 device-independent pixels.
        {"scaled screen", {0, 0, 640, 512}, {0, 0}, {640, 512}},
        {"panel at the top", {0, 30, 640, 482}, {10, 40}, {640, 482}},
        {"room enough, window at the lower right", {0, 0, 1280, 1024}, {1000, 900}, {768, 568}},
        {"second screen", {1280, 0, 1024, 768}, {2000, 500}, {768, 568}},
        // Smaller than the smallest size: the window keeps that, at the area's top left.
        {"tiny screen", {0, 0, 400, 300}, {50, 50}, {520, 390}},
    };
    show();
    window.frame(frames[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.area = c.area;
        window.move(c.at);
        settle();
        trigger(harness.form->a4DefaultSize);
        EXPECT_EQ(window.outer().size(), c.outer);
        if (c.area.width() >= c.outer.width()) {
            EXPECT_TRUE(c.area.contains(window.outer()))
                << window.outer().x() << "," << window.outer().y();
        } else {
            EXPECT_EQ(window.outer().topLeft(), c.area.topLeft());
        }
    }
}

TEST_F(WindowSizeTest, TheFirstShowCentresTheWindowInTheAvailableArea) {
    window.area = QRect(100, 30, 1000, 700);
    show();
    EXPECT_EQ(window.outer(), QRect(100 + (1000 - 520) / 2, 30 + (700 - 390) / 2, 520, 390));
}

} // namespace
