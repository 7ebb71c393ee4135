/*
 * Builds the row of tool buttons from the form's actions, which actionFor_ turns into QActions.
 * The constructor places the items from left to right and notes which action gets which picture;
 * the icons are drawn at the end and again when the palette changes. Later changes in the form
 * reach the bar through refresh(), which swaps the hash table button's action and sets the
 * spacer's width. The bar reports its own width through widthChanged.
 */
#include "ui/ToolBar.h"

#include "core/form/TMainForm.h"
#include "core/form/WindowDesign.h"
#include "ui/ControlFont.h"
#include "ui/ToolBarIcon.h"
#include "ui/ToolBarSpacer.h"
#include "ui/Translation.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVariant>

#include <algorithm>

namespace {

// The button height of 36 plus the layout's margins of 3 above and below makes 42.
constexpr int toolBarHeight = 42;
constexpr int buttonWidth = window_design::toolBarButtonWidth;
constexpr int buttonHeight = 36;
constexpr int separatorWidth = 8;

} // namespace

ToolBar::ToolBar(TMainForm& form, ActionFor actionFor, QWidget* parent)
    : QFrame(parent), form_(form), actionFor_(std::move(actionFor)) {
    setObjectName(QStringLiteral("ToolBar"));
    setFixedHeight(toolBarHeight);
    // Captions such as "Generate report" fit the buttons in the small control font.
    setFont(controlFont());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);

    // Only notes the picture; the icon itself is set by paintPictures().
    const auto picture = [this](const Action& model, QStyle::StandardPixmap p) {
        QAction* action = actionFor_(model);
        pictures_.push_back({action, p});
        return action;
    };
    addButton(picture(form_.a4StartGame, QStyle::SP_MediaPlay), "ToolButton1");
    addButton(picture(form_.a4Analyse, QStyle::SP_FileDialogDetailedView), "ToolButton2");
    addSeparator();
    addButton(picture(form_.a4SaveSettings, QStyle::SP_DialogSaveButton), "ToolButton4");
    addSeparator();
    // The picture belongs to this action, not to the button, which may show a different action now
    // or after a refresh.
    picture(form_.a4GenerateBuildHashTable, QStyle::SP_BrowserReload);
    hashTable_ =
        addButton(actionFor_(*form_.tb4GenerateBuildHashTable), "tb4GenerateBuildHashTable");
    spacer_ = new ToolBarSpacer(buttonHeight);
    layout->addWidget(spacer_);
    items_.push_back(spacer_);
    addButton(picture(form_.a4Exit, QStyle::SP_DialogCloseButton), "ToolButton8");
    // Room left over goes to the right of Exit, so the gap before it is left to the spacer's own
    // width.
    layout->addStretch(1);
    paintPictures();
}

QWidget* ToolBar::spacer() const noexcept {
    return spacer_;
}

QToolButton* ToolBar::addButton(QAction* action, const char* name) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(buttonWidth, buttonHeight);
    // Buttons never take the focus: "Gen. hashes" is chosen while the folder tree keeps it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setDefaultAction(action);
    // Lets eventFilter() see the button's tool tip events.
    b->installEventFilter(this);
    layout()->addWidget(b);
    // A translated caption longer than the design's width widens its button rather than
    // being cut; the button has the tool bar's font once it is placed there.
    if (action->text() != action->property(sourceTextProperty).toString()) {
        const int captionWidth = b->fontMetrics().horizontalAdvance(action->text()) + 12;
        // Only the width is replaced; the height stays fixed. A caption 12 or less below
        // buttonWidth already widens the button, as 12 is added for its edges.
        b->setFixedWidth(std::max(buttonWidth, captionWidth));
    }
    items_.push_back(b);
    return b;
}

void ToolBar::addSeparator() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(separatorWidth, buttonHeight);
    layout()->addWidget(line);
    items_.push_back(line);
}

// Icons are chosen to stand out from the palette's button colour, so a new palette needs them
// drawn afresh.
void ToolBar::paintPictures() {
    for (const Picture& p : pictures_) {
        p.action->setIcon(toolBarIcon(p.picture, palette()));
    }
}

void ToolBar::refresh() {
    QAction* shown = actionFor_(*form_.tb4GenerateBuildHashTable);
    if (hashTable_->defaultAction() != shown) {
        // setDefaultAction adds the new action to the button's list but leaves the old one there,
        // so that is taken out first.
        hashTable_->removeAction(hashTable_->defaultAction());
        hashTable_->setDefaultAction(shown);
    }
    spacer_->setDesignWidth(form_.p4Separator.width());
}

void ToolBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    emit widthChanged(width());
}

void ToolBar::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        paintPictures();
    }
}

bool ToolBar::eventFilter(QObject* watched, QEvent* event) {
    // No tool bar button carries a hint of its own.
    if (event->type() == QEvent::ToolTip && watched != this) {
        // A tool button takes over its default action's tool tip; returning true stops the event
        // before the button can show it.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
