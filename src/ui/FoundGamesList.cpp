#include "ui/FoundGamesList.h"

#include "core/form/TMainForm.h"
#include "platform/Paths.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// A few rows: the list offers a handful of folders, the tree below stays the main control.
constexpr int visibleRows = 4;

} // namespace

FoundGamesList::FoundGamesList(TMainForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(windowText("Games found on this computer")));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("lb4FoundGames"));
    list_->setAccessibleName(windowText("Games found on this computer"));
    list_->setFixedHeight(list_->fontMetrics().height() * visibleRows + 2 * list_->frameWidth() +
                          4);
    layout->addWidget(list_);
    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("l4FoundGamesNote"));
    note_->setWordWrap(true);
    note_->setVisible(false);
    layout->addWidget(note_);
    // A click or Enter chooses; moving through the list alone does not, so that passing a
    // folder never writes the configuration.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(list_->row(item)); });
    // The search runs beside the window: the list shows that it runs, then what it found.
    connect(&form_, &TMainForm::foundGamesChanged, this, &FoundGamesList::refresh);
    refresh();
}

void FoundGamesList::choose(int row) {
    if (row < 0 || form_.lb4FoundGames.items().empty()) {
        return;
    }
    form_.guard([&] { form_.lb4FoundGames.choose(row); });
}

void FoundGamesList::refresh() {
    setVisible(form_.foundGamesSearched() || form_.foundGamesSearching());
    const auto& items = form_.lb4FoundGames.items();
    QStringList rows;
    for (const std::string& folder : items) {
        rows << toUnicode(platform::shownPath(folder));
    }
    if (items.empty() && form_.foundGamesSearching()) {
        rows << windowText("Searching this computer for the game\x85");
    } else if (items.empty()) {
        rows << windowText("No game was found on this computer: please select its folder in the "
                           "tree below.");
    }
    // Under the list: that a search runs again over the last one's folders, or why the last
    // one did not look everywhere.
    const std::string& stopped = form_.foundGamesStoppedEarly();
    if (form_.foundGamesSearching()) {
        note_->setVisible(!items.empty());
        note_->setText(windowText("Searching this computer again\x85"));
    } else {
        note_->setVisible(!stopped.empty());
        note_->setText(windowText("The search stopped early: %1. A game in a place it did not "
                                  "reach is not listed: select its folder in the tree below.")
                           .arg(messageText(platform::shownPath(stopped))));
    }
    QStringList shown;
    for (int i = 0; i < list_->count(); ++i) {
        shown << list_->item(i)->text();
    }
    if (shown == rows) {
        return;
    }
    list_->clear();
    list_->addItems(rows);
    if (items.empty()) {
        list_->item(0)->setFlags(Qt::NoItemFlags);
    }
}
