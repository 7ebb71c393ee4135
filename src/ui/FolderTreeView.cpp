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
#include <QShortcut>

FolderTreeView::FolderTreeView(FolderTree& tree, Guard guard, Choice choice, QWidget* parent)
    : QTreeView(parent), tree_(tree), guard_(std::move(guard)), choice_(choice) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(&tree_, &FolderTree::focusRequested, this, [this] { takeFocus(); });
    // A click, Enter or a double click chooses the folder; moving onto it only makes it current.
    connect(this, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { folderChosen(index); });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { folderChosen(index); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { inView_ = QPersistentModelIndex(); });
    // Anywhere in the window while the tree is shown (a hidden tree's shortcut is off).
    auto* reloadKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reloadKey->setContext(Qt::WindowShortcut);
    connect(reloadKey, &QShortcut::activated, this, [this] { reload(); });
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
    report(current, choice_ == Choice::OnMove);
}

void FolderTreeView::folderChosen(const QModelIndex& index) {
    if (pointing_ || !index.isValid() || index != currentIndex()) {
        return;
    }
    report(index, true);
}

void FolderTreeView::report(const QModelIndex& index, bool chosen) {
    inView_ = QPersistentModelIndex();
    // A click makes the folder current before it selects it: the row is marked now, so that
    // a box the choice shows does not stand beside the folder chosen before.
    if (!selectionModel()->isSelected(index)) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }
    const std::string native =
        QFile::encodeName(QDir::toNativeSeparators(folders_->filePath(index))).toStdString();
    const std::string path = platform::fromNative(native);
    const bool nameable = platform::nameableNative(native);
    guard_([&] {
        if (chosen) {
            tree_.userSelect(path, nameable);
        } else {
            tree_.userBrowse(path, nameable);
        }
    });
}

void FolderTreeView::reload() {
    if (folders_ == nullptr) {
        return;
    }
    // The model lists a folder once; a new model lists every folder afresh. The folders that
    // were open, and the current one, are opened again.
    QStringList opened;
    for (QModelIndex index = folders_->index(0, 0); index.isValid(); index = indexBelow(index)) {
        if (isExpanded(index)) {
            opened.push_back(folders_->filePath(index));
        }
    }
    const QString current = currentPath();
    const bool marked = currentIndex().isValid() && selectionModel()->isSelected(currentIndex());
    QFileSystemModel* old = folders_;
    QItemSelectionModel* oldSelection = selectionModel();
    folders_ = nullptr;
    ensureModel();
    oldSelection->deleteLater();
    old->deleteLater();
    pointing_ = true;
    for (const QString& path : opened) {
        expand(folders_->index(path));
    }
    QModelIndex index;
    if (!current.isEmpty()) {
        index = folders_->index(current);
        if (index.isValid()) {
            selectionModel()->setCurrentIndex(index, marked ? QItemSelectionModel::ClearAndSelect
                                                            : QItemSelectionModel::NoUpdate);
        }
    }
    pointing_ = false;
    // The folder the user was on stays in view while the folders are listed anew.
    inView_ = QPersistentModelIndex(index);
    keepInView();
}

void FolderTreeView::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    // Opened again by the user (not the window coming back from being minimised).
    if (shownBefore_ && !event->spontaneous()) {
        reload();
    }
    shownBefore_ = true;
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
