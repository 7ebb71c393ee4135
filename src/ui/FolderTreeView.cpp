#include "ui/FolderTreeView.h"

#include "core/controls/FolderTree.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>

FolderTreeView::FolderTreeView(FolderTree& tree, Guard guard, QWidget* parent)
    : QTreeView(parent), tree_(tree), guard_(std::move(guard)) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FolderTreeView::ensureModel() {
    if (folders_ != nullptr) {
        return;
    }
    folders_ = new QFileSystemModel(this);
    folders_->setOption(QFileSystemModel::DontWatchForChanges);
    folders_->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    folders_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
    folders_->setReadOnly(true);
    folders_->setRootPath(QString());
    setModel(folders_);
    for (int column = 1; column < folders_->columnCount(); ++column) {
        hideColumn(column);
    }
    // Only the roots' children are read now; deeper folders as the user opens them.
    expand(folders_->index(0, 0));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { currentFolderChanged(current); });
}

QString FolderTreeView::currentPath() const {
    if (folders_ == nullptr || !currentIndex().isValid()) {
        return {};
    }
    return folders_->filePath(currentIndex());
}

void FolderTreeView::refresh() {
    if (isHidden() == tree_.visible()) {
        setVisible(tree_.visible());
    }
    if (isVisible() || folders_ != nullptr) {
        pointAtModel();
    }
}

void FolderTreeView::pointAtModel() {
    ensureModel();
    const std::string& path = tree_.selectedPath();
    const QString native = QFile::decodeName(QByteArray::fromStdString(platform::toNative(path)));
    if (path.empty() || native == currentPath()) {
        return;
    }
    const QModelIndex index = folders_->index(native);
    if (!index.isValid()) {
        return;
    }
    pointing_ = true;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        expand(parent);
    }
    setCurrentIndex(index);
    scrollTo(index);
    pointing_ = false;
}

void FolderTreeView::currentFolderChanged(const QModelIndex& current) {
    if (pointing_ || !current.isValid()) {
        return;
    }
    const std::string path = platform::fromNative(
        QFile::encodeName(QDir::toNativeSeparators(folders_->filePath(current))).toStdString());
    guard_([&] { tree_.userSelect(path); });
}

void FolderTreeView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    pointAtModel();
}

void FolderTreeView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    guard_([this] { tree_.setFocus(true); });
    emit focusMoved();
}

void FolderTreeView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    guard_([this] { tree_.setFocus(false); });
    emit focusMoved();
}

void FolderTreeView::mousePressEvent(QMouseEvent* event) {
    // A right click selects the folder under the pointer as a left click does.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            setCurrentIndex(index);
        }
    }
    QTreeView::mousePressEvent(event);
}
