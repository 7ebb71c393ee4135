/*
 * Lays the folder tree beside the hash table and keeps the splitter and the form's model of the
 * tree in step, in both directions. A drag of the handle writes the new width to the model, while
 * refresh() carries the model's width and visibility to the widgets. The width last applied is
 * remembered, so neither direction answers its own change.
 */
#include "ui/HashesPage.h"

#include "core/form/TMainForm.h"
#include "ui/FolderTreeView.h"
#include "ui/PaneView.h"
#include "ui/Translation.h"

#include <algorithm>

HashesPage::HashesPage(TMainForm& form, PaneView* table, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), form_(form),
      tree_(new FolderTreeView(
          form.stv4Codebase, [&form](const std::function<void()>& h) { form.guard(h); },
          // The build's folder is the one the tree is on.
          FolderTreeView::Choice::OnMove)) {
    setObjectName(QStringLiteral("sp4Hashes"));
    setHandleWidth(8);
    setChildrenCollapsible(false);
    tree_->setObjectName(QStringLiteral("stv4Codebase"));
    tree_->setAccessibleName(windowText("Folder of the build"));
    addWidget(tree_);
    addWidget(table);
    setStretchFactor(1, 1);
    tree_->hide();
    connect(this, &QSplitter::splitterMoved, this, [this] {
        const int width = sizes().value(0);
        // Noted before the model is told: the refresh that follows the model's change then finds
        // the width already applied and leaves the handle alone.
        appliedTreeWidth_ = width;
        form_.guard([&] { form_.stv4Codebase.setWidth(width); });
    });
    connect(table, &QsciScintillaBase::SCN_DOUBLECLICK, this, [this] {
        form_.ts4HashesWidth = this->width();
        emit tableDoubleClicked();
    });
}

void HashesPage::connectChanges(const std::function<void()>& later) {
    connect(&form_.sp4Hashes, &Panel::stateChanged, this, later);
    connect(&form_.stv4Codebase, &FolderTree::stateChanged, this, later);
    connect(tree_, &FolderTreeView::focusMoved, this, later);
}

void HashesPage::refresh() {
    const FolderTree& model = form_.stv4Codebase;
    if (model.visible() && model.width() != appliedTreeWidth_) {
        appliedTreeWidth_ = model.width();
        // The table gets what the tree and the handle leave: 808 wide with a handle of 8 and a
        // tree of 200 gives 600, and never less than 0.
        const int total = width() - handleWidth();
        tree_->setVisible(true);
        setSizes({model.width(), std::max(total - model.width(), 0)});
    }
    if (!model.visible()) {
        tree_->setVisible(false);
        // Forgetting the width makes the tree's next showing pass the test above, even at an
        // unchanged width.
        appliedTreeWidth_ = -1;
    }
    tree_->refresh();
}

void HashesPage::widthChanged() {
    // The tree keeps its width when the page is first laid out or resized.
    form_.ts4HashesWidth = width();
    appliedTreeWidth_ = -1;
    refresh();
}

void HashesPage::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    widthChanged();
}

void HashesPage::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    widthChanged();
}
