/*
 * Builds the page from three parts stacked in one layout: the list of found games, a row with the
 * browse button beside the folder tree, and a strip that shows the selected folder. What the user
 * does in the tree or with the button goes to the form through its guard. The way back is
 * separate: connectChanges has a callback run when a model changes, and refresh copies the models'
 * state into the widgets.
 */
#include "ui/DirectoryPage.h"

#include "core/form/TMainForm.h"
#include "ui/ControlFont.h"
#include "ui/FolderTreeView.h"
#include "ui/FoundGamesList.h"
#include "ui/Translation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The strip's field lines up with the tree: a margin of 4, a label column of at least 114 - 4 =
// 110 and a gap of 4 make 118, the fixed width of the column left of the tree.
constexpr int labelRight = 114;
constexpr int controlLeft = 118;

} // namespace

DirectoryPage::DirectoryPage(TMainForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setFont(controlFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    found_ = new FoundGamesList(form_);
    layout->addWidget(found_);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto* side = new QVBoxLayout;
    side->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(windowText("Select directory here"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    side->addWidget(label);
    // The system's own folder box, for a player who knows where the game is.
    auto* browse = new QPushButton(windowText("Browse..."));
    browse->setObjectName(QStringLiteral("bt4BrowseZorvDirectory"));
    connect(browse, &QPushButton::clicked, this,
            [this] { form_.guard([this] { form_.bt4BrowseZorvDirectoryClick(); }); });
    side->addWidget(browse);
    side->addStretch(1);
    auto* sideWidget = new QWidget;
    sideWidget->setFixedWidth(controlLeft);
    sideWidget->setLayout(side);
    top->addWidget(sideWidget);
    // The tree gets the form's guard as a function, so that it can report choices through it
    // without knowing the form.
    tree_ = new FolderTreeView(form_.stv4ZorvDirectory,
                               [this](const std::function<void()>& h) { form_.guard(h); });
    tree_->setObjectName(QStringLiteral("stv4ZorvDirectory"));
    label->setBuddy(tree_);
    tree_->setAccessibleName(label->text());
    top->addWidget(tree_, 1);
    // The stretch gives spare height to this row, not to the list above or the strip below.
    layout->addLayout(top, 1);

    layout->addWidget(selectedStrip());
}

// The selected folder and whether the game is in it, below the tree. The strip only
// displays: the user cannot change what it shows.
QWidget* DirectoryPage::selectedStrip() {
    auto* strip = new QWidget;
    strip->setFixedHeight(51);
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setColumnMinimumWidth(0, labelRight - 4);
    auto* selectedLabel = new QLabel(windowText("Selected direcory"));
    grid->addWidget(selectedLabel, 0, 0);
    auto* selected = new QLineEdit;
    selectedLabel->setBuddy(selected);
    selected->setAccessibleName(selectedLabel->text());
    selected->setObjectName(QStringLiteral("m4ZorvDirectory"));
    selected->setReadOnly(true);
    selected->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(selected, 0, 1);
    // Bound as a path, so the model's text is turned into the form shown to the user at each
    // refresh.
    controls_.addPath(form_.m4ZorvDirectory, selected);
    grid->addWidget(new QLabel(windowText("Zorv found")), 1, 0);
    auto* found = new QCheckBox(windowText("The selected directory contains the game"));
    found->setObjectName(QStringLiteral("cb4ZorvDirectory"));
    // Mouse and focus are shut out here rather than by disabling the box, because refresh sets its
    // enabled state from the model.
    found->setAttribute(Qt::WA_TransparentForMouseEvents);
    found->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(found, 1, 1);
    controls_.add(form_.cb4ZorvDirectory, found);
    grid->setColumnStretch(1, 1);
    return strip;
}

// Call this once: a second call would connect everything again and run the callback twice for each
// change. It does not run the callback itself, so the first display needs a call of refresh. The
// page is the context of the connections, which end with it.
void DirectoryPage::connectChanges(const std::function<void()>& later) {
    controls_.connectChanges(this, later);
    connect(&form_.stv4ZorvDirectory, &FolderTree::stateChanged, this, later);
    connect(&form_.lb4FoundGames, &ComboBox::stateChanged, this, later);
}

void DirectoryPage::refresh() {
    controls_.refresh();
    // The tree does not report the move to the model's folder as a choice of the user's, so a
    // refresh does not change the selection it shows.
    tree_->refresh();
    found_->refresh();
}
