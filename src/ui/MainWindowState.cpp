#include "ui/MainWindow.h"

#include "core/form/TMainForm.h"
#include "core/form/WindowDesign.h"
#include "ui/Contrast.h"
#include "ui/ToolBar.h"
#include "ui/Unicode.h"

#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusTipEvent>
#include <QWindow>

#include <algorithm>
#include <string>

// --- Window events ---------------------------------------------------------------------------

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange) {
        // The desktop's colours changed: the readable ones are made from them afresh.
        const bool handled = QMainWindow::event(event);
        setPalette(readablePalette(QApplication::palette()));
        return handled;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::ActivationChange:
        // The window manager's framing reaches the window as a move (the window now sits
        // inside the frame) or a resize; the frame is measured again after it.
        if (placed_) {
            const bool handled = QMainWindow::event(event);
            checkFrame();
            return handled;
        }
        break;
    default:
        break;
    }
    if (event->type() == QEvent::StatusTip) {
        // The status bar shows the application's current hint through the form.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        form_.guard([&] { form_.ApplicationHint.setText(fromUnicode(tip)); });
        return true;
    }
    return QMainWindow::event(event);
}

QMargins MainWindow::windowFrame() const {
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

QRect MainWindow::availableArea() const {
    const QScreen* s = screen();
    return s != nullptr ? s->availableGeometry() : QRect();
}

void MainWindow::resizeOuter(int width, int height) {
    wantedOuter_ = QSize(width, height);
    applyOuterSize();
    keepInArea();
}

void MainWindow::applyMinimumSize() {
    setMinimumSize(std::max(window_design::minimumWidth - frame_.width(), 0),
                   std::max(window_design::minimumHeight - frame_.height(), 0));
}

void MainWindow::applyOuterSize() {
    QSize outer = wantedOuter_;
    if (const QRect area = availableArea(); area.isValid()) {
        // A large size on a small screen (or at a large scale) would put the window's lower
        // right part, with the Exit button and the status bar, out of reach.
        outer = outer.boundedTo(area.size());
    }
    // The smallest size wins over the area: the window's parts need it.
    resize((outer - frame_).expandedTo(minimumSize()));
    givenInner_ = size();
}

void MainWindow::keepInArea() {
    const QRect area = availableArea();
    if (!area.isValid()) {
        return;
    }
    // The window's position is that of its frame's top left corner.
    const QSize outer = size() + frame_;
    const int left = std::max(std::min(x(), area.right() + 1 - outer.width()), area.left());
    const int top = std::max(std::min(y(), area.bottom() + 1 - outer.height()), area.top());
    if (left != x() || top != y()) {
        move(left, top);
    }
}

void MainWindow::checkFrame() {
    const QMargins margins = windowFrame();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (frame == frame_) {
        return;
    }
    frame_ = frame;
    applyMinimumSize();
    // A window the user has resized (or maximised) since keeps its size.
    if (wantedOuter_.isValid() && size() == givenInner_ &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        applyOuterSize();
        keepInArea();
    }
}

// --- The state kept between starts ---------------------------------------------------------

namespace {

constexpr std::string_view windowSection = "Window";

int storedNumber(const std::string& file, std::string_view key, int fallback) {
    const std::string text = platform::readProfileString(file, windowSection, key, "");
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

QRect MainWindow::storedGeometry() const {
    const std::string& file = form_.ConfigFileName();
    if (file.empty() || !platform::fileExists(file)) {
        return {};
    }
    const QRect stored(storedNumber(file, "Left", 0), storedNumber(file, "Top", 0),
                       storedNumber(file, "Width", 0), storedNumber(file, "Height", 0));
    if (stored.width() <= 0 || stored.height() <= 0) {
        return {};
    }
    // The top of the window, where its title bar is, must lie on a screen the user sees now,
    // or the window could not be moved: a screen may have gone since the last start.
    const QRect titleBar(stored.left(), stored.top() - 30, stored.width(), 60);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = titleBar.intersected(screen->availableGeometry());
        if (seen.width() >= std::min(100, stored.width()) && seen.height() >= 10) {
            return stored;
        }
    }
    return {};
}

void MainWindow::restoreModes() {
    const std::string& file = form_.ConfigFileName();
    if (file.empty() || !platform::fileExists(file)) {
        return;
    }
    form_.guard([&] {
        if (storedNumber(file, "AdvancedMode", 0) == 1 && !form_.a4AdvancedMode.checked()) {
            form_.a4AdvancedMode.execute();
        }
        // The page the player left on, where it is shown; not where start-up chose another.
        const std::string page = platform::readProfileString(file, windowSection, "Page", "");
        const int index = page.empty() ? -1 : form_.PageControl.indexOf(page);
        if (index > 0 && form_.PageControl.activeIndex() == 0 &&
            form_.PageControl.tabVisible(index) && page != "ts4ZorvDirectorySelect") {
            form_.PageControl.setActiveIndex(index);
        }
    });
}

void MainWindow::saveWindowState() {
    const std::string& file = form_.ConfigFileName();
    // Without a configuration the next start is a first start again; the state alone would
    // end that.
    if (file.empty() || !platform::fileExists(file)) {
        return;
    }
    const bool maximized = (windowState() & Qt::WindowMaximized) != 0;
    // The inside of the window, without the frame: a window manager frames the window only
    // after it is shown, so the next start can place only the inside where it was.
    const QRect inner = maximized ? normalGeometry() : geometry();
    const int active = form_.PageControl.activeIndex();
    const std::pair<std::string_view, std::string> values[] = {
        {"Left", std::to_string(inner.left())},
        {"Top", std::to_string(inner.top())},
        {"Width", std::to_string(inner.width())},
        {"Height", std::to_string(inner.height())},
        {"Maximized", maximized ? "1" : "0"},
        {"AdvancedMode", form_.a4AdvancedMode.checked() ? "1" : "0"},
        {"Page", active >= 0 ? form_.PageControl.pages()[static_cast<std::size_t>(active)].name
                             : std::string()},
    };
    try {
        for (const auto& [key, value] : values) {
            if (platform::readProfileString(file, windowSection, key, "") != value) {
                platform::writeProfileString(file, windowSection, key, value);
            }
        }
    } catch (const std::exception& e) {
        // The program ends anyway; the protocol keeps why the window starts as it did.
        form_.guard([&] {
            form_.addLog("    Warning: Window state not saved : " + std::string(e.what()));
        });
    }
}

void MainWindow::placeAtFirstShow() {
    // Outer sizes: the frame is measured now and again whenever it may have changed, since a
    // window manager frames the window only after it is shown.
    const QMargins margins = windowFrame();
    frame_ = QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    applyMinimumSize();
    if (const QRect stored = storedGeometry(); stored.isValid()) {
        // The size the player left it at: the frame, when it comes, is not taken from it.
        wantedOuter_ = QSize();
        QSize size = stored.size().expandedTo(minimumSize());
        if (const QRect area = availableArea(); area.isValid()) {
            size = size.boundedTo(area.size()).expandedTo(minimumSize());
        }
        setGeometry(QRect(stored.topLeft(), size));
        keepInArea();
        if (storedNumber(form_.ConfigFileName(), "Maximized", 0) == 1) {
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        return;
    }
    wantedOuter_ = QSize(window_design::minimumWidth, window_design::minimumHeight);
    applyOuterSize();
    if (const QRect area = availableArea(); area.isValid()) {
        const QSize outer = size() + frame_;
        move(area.left() + std::max((area.width() - outer.width()) / 2, 0),
             area.top() + std::max((area.height() - outer.height()) / 2, 0));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        const int width = toolBar_->width();
        form_.guard([&] { form_.FormShow(width); });
        placeAtFirstShow();
        restoreModes();
        refresh();
    }
    QMainWindow::showEvent(event);
}
