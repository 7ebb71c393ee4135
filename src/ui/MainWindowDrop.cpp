/*
 * Lets a game folder or its engine.exe be dropped anywhere on the window. The application-wide
 * event filter catches drags over the window's child widgets before they see them, and the
 * window's own drag handlers serve the rest. Both ways use the same test of the path and end in
 * dropEvent(), which hands the path to the form.
 */
#include "ui/MainWindow.h"

#include "core/form/TMainForm.h"

#include "platform/Paths.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <string>

namespace {

// The one local file or folder that a drag carries; empty for anything else.
QString droppedPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool takesDrop(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() &&
           (info.isDir() || (info.isFile() && info.fileName().compare(QStringLiteral("engine.exe"),
                                                                      Qt::CaseInsensitive) == 0));
}

} // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The window's own events go on to its handlers below, and widgets of other windows keep their
    // drags.
    if (widget == nullptr || widget == this || !isAncestorOf(widget)) {
        return QMainWindow::eventFilter(watched, event);
    }
    // Holds for the three types let through above: Qt derives the enter and move events from
    // QDropEvent.
    auto* drop = static_cast<QDropEvent*>(event);
    if (!takesDrop(droppedPath(drop->mimeData()))) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::Drop) {
        dropEvent(drop);
    } else {
        drop->acceptProposedAction();
    }
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (takesDrop(droppedPath(event->mimeData()))) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (takesDrop(droppedPath(event->mimeData()))) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedPath(event->mimeData());
    if (!takesDrop(path)) {
        return;
    }
    event->acceptProposedAction();
    // The form gets the path in the file system's encoding; a dropped engine.exe is passed as the
    // file itself, not as its folder.
    const std::string native = QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
    form_.guard([&] {
        form_.chooseGameFolder(platform::fromNative(native), platform::nameableNative(native));
    });
}
