#include "ui/FolderTreeView.h"

#include "core/controls/FolderTree.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

FolderTreeView::FolderTreeView(FolderTree& tree, Guard guard, QWidget* parent)
    : QTreeView(parent), tree_(tree), guard_(std::move(guard)) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(&tree_, &FolderTree::focusRequested, this, [this] { takeFocus(); });
    // A folder that is already current but not yet the model's choice is chosen by a click
    // or Enter on it.
    connect(this, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { currentFolderChanged(index); });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { currentFolderChanged(index); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { inView_ = QPersistentModelIndex(); });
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
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { currentFolderChanged(current); });
    // Listing happens in the background; a folder kept in view may move as its parents fill,
    // and again when the model sorts the rows it inserted (after a folder was reported loaded).
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] { keepInView(); });
    connect(
        folders_, &QAbstractItemModel::rowsInserted, this, [this] { keepInView(); },
        Qt::QueuedConnection);
    connect(
        folders_, &QAbstractItemModel::layoutChanged, this, [this] { keepInView(); },
        Qt::QueuedConnection);
    // Where drives are the top items, the tree starts with them; a single tree opens at home.
    if (platform::filesFormOneTree()) {
        openAtHome();
    }
}

void FolderTreeView::openAtHome() {
    const QModelIndex home = folders_->index(QDir::homePath());
    if (!home.isValid()) {
        return;
    }
    // Only the folders on the way to the home folder and the home folder itself are read
    // now; others as the user opens them.
    for (QModelIndex parent = home.parent(); parent.isValid(); parent = parent.parent()) {
        expand(parent);
    }
    expand(home);
    if (tree_.selectedPath().empty()) {
        // The keyboard starts here; only a move or a click of the user's chooses a folder.
        pointing_ = true;
        selectionModel()->setCurrentIndex(home, QItemSelectionModel::NoUpdate);
        pointing_ = false;
    }
    inView_ = home;
    keepInView();
}

void FolderTreeView::keepInView() {
    if (inView_.isValid()) {
        scrollTo(inView_, QAbstractItemView::PositionAtTop);
    }
}

void FolderTreeView::takeFocus() {
    wantsFocus_ = true;
    if (isVisible()) {
        wantsFocus_ = false;
        setFocus(Qt::OtherFocusReason);
    }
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
    const QString native =
        QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(platform::toNative(path))));
    if (path.empty() || native == QDir::cleanPath(currentPath())) {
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
    pointing_ = false;
    inView_ = index;
    keepInView();
}

void FolderTreeView::currentFolderChanged(const QModelIndex& current) {
    if (pointing_ || !current.isValid()) {
        return;
    }
    inView_ = QPersistentModelIndex();
    // A click makes the folder current before it selects it: the row is marked now, so that
    // a box the choice shows does not stand beside the folder chosen before.
    if (!selectionModel()->isSelected(current)) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }
    const std::string native =
        QFile::encodeName(QDir::toNativeSeparators(folders_->filePath(current))).toStdString();
    const std::string path = platform::fromNative(native);
    guard_([&] { tree_.userSelect(path, platform::nameableNative(native)); });
}

void FolderTreeView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    pointAtModel();
    if (wantsFocus_) {
        wantsFocus_ = false;
        setFocus(Qt::OtherFocusReason);
    }
}

void FolderTreeView::focusInEvent(QFocusEvent* event) {
    // Without a current folder the toolkit makes the first one current; that is no choice
    // of the user's.
    pointing_ = true;
    QTreeView::focusInEvent(event);
    pointing_ = false;
    guard_([this] { tree_.setFocus(true); });
    emit focusMoved();
}

void FolderTreeView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    guard_([this] { tree_.setFocus(false); });
    emit focusMoved();
}

void FolderTreeView::keyPressEvent(QKeyEvent* event) {
    inView_ = QPersistentModelIndex();
    QTreeView::keyPressEvent(event);
}

void FolderTreeView::wheelEvent(QWheelEvent* event) {
    inView_ = QPersistentModelIndex();
    QTreeView::wheelEvent(event);
}

void FolderTreeView::mousePressEvent(QMouseEvent* event) {
    inView_ = QPersistentModelIndex();
    // A right click selects the folder under the pointer as a left click does.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            setCurrentIndex(index);
        }
    }
    QTreeView::mousePressEvent(event);
}
