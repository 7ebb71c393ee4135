// Shows a text pane of a million lines and reports how long the window takes:
//   quorrel_pane_bench [lines] [wrap]
// "wrap" measures a pane whose long lines wrap (the documentation pane).
// After the pane is shown it measures how long the process keeps the processor busy (the
// goal: idle, under 5% of a core over half a second, within 5 s) and how long Ctrl+End
// takes to reach the end and paint it (the goal: 0.5 s).
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "core/controls/Pane.h"
#include "ui/PaneView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs the event loop for a while, as the window would sit after showing the pane.
void runLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Seconds after which the process used less than 5% of a core over half a second; a
// negative value when it was still busy after the limit.
double secondsUntilIdle(double limit) {
    QElapsedTimer timer;
    timer.start();
    while (seconds(timer) < limit) {
        const double before = processorSeconds();
        const double start = seconds(timer);
        runLoop(500);
        const double busy = (processorSeconds() - before) / (seconds(timer) - start);
        if (busy < 0.05) {
            return start;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const long lines = argc > 1 ? std::stol(argv[1]) : 1000000;
    const bool wrap = argc > 2 && std::string(argv[2]) == "wrap";

    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 60);
    for (long i = 0; i < lines; ++i) {
        text += "13.12.2004 14:05:09 line " + std::to_string(i) +
                " of the protocol, with \xe4\xf6\xfc\xa0 bytes\r\n";
    }
    Pane pane;
    pane.setText(text);
    const auto guard = [](const std::function<void()>& handler) { handler(); };
    PaneView view(pane, PaneLook{wrap ? 12 : 11, wrap, !wrap}, guard);
    view.resize(800, 600);

    QElapsedTimer timer;
    timer.start();
    view.show();
    const double filled = seconds(timer);
    settle();
    const double events = seconds(timer);
    view.repaint();
    const double show = seconds(timer);
    std::printf("show: text in %.2f s, events done at %.2f s, painted at %.2f s\n", filled, events,
                show);
    const bool intact = view.bytes() == pane.text();

    const double idle = secondsUntilIdle(30);
    view.setFocus();
    timer.restart();
    const double processorBefore = processorSeconds();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &press);
    const double moved = seconds(timer);
    view.repaint();
    const double toEnd = seconds(timer);
    // On a machine shared with other work the processor time is the steadier figure.
    const double toEndProcessor = processorSeconds() - processorBefore;
    const bool atEnd = view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) ==
                       view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (idle < 0) {
        std::printf("after showing: still busy after 30 s\n");
    } else {
        std::printf("after showing: idle within %.1f s\n", idle);
    }
    std::printf("Ctrl+End: at the end in %.3f s (key %.3f s; %.3f s processor time) (%s), "
                "wrapping %s\n",
                toEnd, moved, toEndProcessor, atEnd ? "reached" : "NOT reached",
                view.wrapping() ? "on" : "off");

    // An operation that adds 50,000 lines: the view catches up once, with the tail only.
    timer.restart();
    for (int i = 0; i < 50000; ++i) {
        pane.addLine("appended line " + std::to_string(i));
    }
    const double add = seconds(timer);
    timer.restart();
    settle();
    view.repaint();
    const double catchUp = seconds(timer);

    std::printf("pane of %ld lines (%.1f MB%s): shown in %.2f s, bytes intact: %s\n", lines,
                static_cast<double>(text.size()) / 1e6, wrap ? ", wrapped" : "", show,
                intact ? "yes" : "NO");
    std::printf("50000 appended lines: model %.3f s, view caught up in %.3f s, intact: %s\n", add,
                catchUp, view.bytes() == pane.text() ? "yes" : "NO");
    return intact && atEnd ? 0 : 1;
}
