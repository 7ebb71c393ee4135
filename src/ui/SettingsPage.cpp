/*
 * Lays out the build settings at fixed design positions and ties each control to its model in the
 * form. User input goes to the model at once, inside guard; the way back is refresh(), which
 * copies the models into the controls. Check boxes and edit boxes are handled through controls_,
 * while the start location's combo box is filled and selected here. During construction label()
 * must come before the control it names, because labelled() uses up the label placed last.
 */
#include "ui/SettingsPage.h"

#include "core/form/TMainForm.h"
#include "ui/ControlFont.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"
#include "ui/WholeNumberValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The width of a page of the page control at the window's design size.
constexpr int designPageWidth = 504;
constexpr int labelRight = 114;
// Labels end at 114 and controls begin at 118, which leaves a gap of 4 between them.
constexpr int controlLeft = 118;

} // namespace

SettingsPage::SettingsPage(TMainForm& form, QWidget* parent)
    : DesignPage(designPageWidth, parent), form_(form) {
    setFont(controlFont());
    label("Zorv version", 7, 17);
    check(form_.cb4Euro, "cb4Euro",
          "This has to be checked for localized (european) versions of Zorv", 7, 379);
    // No label precedes this box: the one before it has already been used up, so labelled()
    // returns early and the box goes by its own caption.
    check(form_.cb4EuroFiles, "cb4EuroFiles",
          "Localized Files already copied into the build directories", 30, 307);
    label("Debug mode", 53, 17);
    check(form_.cb4Debug, "cb4Debug", "Enable this if you want to generate error reports", 53, 363,
          true);
    label("Firstname", 77, 21);
    edit(form_.e4Firstname, "e4Firstname", 77);
    label("Lastname", 101, 21);
    edit(form_.e4Lastname, "e4Lastname", 101);
    label("Gold", 125, 21);
    edit(form_.e4StartGold, "e4StartGold", 125);
    // Fetched before the next edit() call, which would add another box to controls_.
    QLineEdit* gold = controls_.lastEdit();
    new WholeNumberValidator(gold);
    // A refused key would otherwise vanish without a trace: the status bar says what the box
    // takes (a tool tip would close with the key's release).
    connect(gold, &QLineEdit::inputRejected, this,
            [this] { form_.guard([this] { form_.e4StartGoldRejected(); }); });
    label("New games start here", 149, 21);
    startLocation_ = new QComboBox;
    startLocation_->setObjectName(QStringLiteral("cb4StartLocation"));
    startLocation_->setEditable(false);
    place(startLocation_, QRect(controlLeft, 149, 200, 21), true);
    labelled(startLocation_);
    // The activated signal comes only from the user's choice, so the setCurrentIndex in refresh()
    // is not sent back to the model.
    connect(startLocation_, &QComboBox::activated, this,
            [this](int index) { form_.guard([&] { form_.cb4StartLocation.choose(index); }); });
    label("Global switch", 177, 17);
    check(form_.cb4changeStartlocation, "cb4changeStartlocation", "Enable start location", 177,
          117);
    label("Your character is here", 202, 21);
    edit(form_.e4StartLocation, "e4StartLocation", 202);
    label("Your ship is here", 226, 21);
    edit(form_.e4StartHarbour, "e4StartHarbour", 226);
}

void SettingsPage::label(const char* caption, int top, int height) {
    auto* l = new QLabel(windowText(caption));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(l, QRect(0, top, labelRight, height));
    lastLabel_ = l;
}

void SettingsPage::labelled(QWidget* control) {
    if (lastLabel_ == nullptr) {
        return;
    }
    lastLabel_->setBuddy(control);
    // A check box's own caption says what it does; the label says what it is.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // A screen reader thus gets "Debug mode" as the name and the box's longer caption as the
        // description.
        box->setAccessibleDescription(box->text());
    }
    control->setAccessibleName(lastLabel_->text());
    // Forgetting the label keeps it from naming a second control that has none of its own.
    lastLabel_ = nullptr;
}

void SettingsPage::check(CheckBox& model, const char* name, const char* caption, int top, int width,
                         bool widens) {
    auto* box = new QCheckBox(windowText(caption));
    box->setObjectName(QString::fromLatin1(name));
    // A caption longer in the stand-in font than in the design's font is not cut off.
    place(box, QRect(controlLeft, top, width, 17), widens, true);
    labelled(box);
    // The clicked signal is not sent when code calls setChecked, so showing the model's state
    // doesn't write it back. The model is captured by reference and must outlive this connection.
    connect(box, &QCheckBox::clicked, this,
            [this, &model](bool checked) { form_.guard([&] { model.setChecked(checked); }); });
    controls_.add(model, box);
}

void SettingsPage::edit(EditBox& model, const char* name, int top) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    place(box, QRect(controlLeft, top, 200, 21));
    labelled(box);
    // Likewise textEdited reports typing but not setText, which keeps a refresh from looking like
    // input.
    connect(box, &QLineEdit::textEdited, this, [this, &model](const QString& typed) {
        form_.guard([&] { model.setText(fromUnicode(typed)); });
    });
    controls_.add(model, box);
}

void SettingsPage::connectChanges(const std::function<void()>& later) {
    controls_.connectChanges(this, later);
    // The combo box is not in controls_, so its model needs a connection of its own.
    connect(&form_.cb4StartLocation, &ComboBox::stateChanged, this, later);
}

void SettingsPage::refresh() {
    controls_.refresh();
    const ComboBox& locations = form_.cb4StartLocation;
    // The items are rebuilt only when they differ from those last shown; otherwise a refresh just
    // sets the index.
    if (locations.items() != shownLocations_) {
        shownLocations_ = locations.items();
        startLocation_->clear();
        QStringList items;
        items.reserve(static_cast<qsizetype>(shownLocations_.size()));
        for (const std::string& item : shownLocations_) {
            items.push_back(toUnicode(item));
        }
        startLocation_->addItems(items);
    }
    // Set after the refill, because clear() and addItems() change the current index themselves.
    startLocation_->setCurrentIndex(locations.itemIndex());
}
