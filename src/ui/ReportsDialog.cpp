/*
 * Lists the form's saved reports and runs the form's operations on the chosen one. Each tree item
 * carries its report's path, and a handler fetches that path through chosen() and passes it to the
 * form inside guard. A change of selection or a refill leads to updateButtons, which clears the
 * comparison and sets which buttons can be used. Copying and exporting end by repeating the form's
 * status text in the dialog.
 */
#include "ui/ReportsDialog.h"

#include "core/form/TMainForm.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data under this role, in column 0, holds the report's path; the visible date would not do
// as a key, since several reports can share it.
constexpr int pathRole = Qt::UserRole;
} // namespace

ReportsDialog::ReportsDialog(TMainForm& form, QWidget* parent)
    : QDialog(parent), form_(form), list_(new QTreeWidget), comparison_(new QPlainTextEdit) {
    setObjectName(QStringLiteral("ReportsDialog"));
    setWindowTitle(windowText("Reports"));
    auto* layout = new QVBoxLayout(this);
    list_->setObjectName(QStringLiteral("lb4Reports"));
    list_->setAccessibleName(windowText("Reports"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({windowText("Date"), windowText("Errors"), windowText("Distinct errors"),
                            windowText("Changed files")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list_, 2);

    // Two rows of buttons, so that the dialog fits a narrow screen at twice the scale, in
    // German as in English: what is done with the chosen report, then the comparison, the
    // deletion and Close.
    auto* rows = new QGridLayout;
    layout->addLayout(rows);
    constexpr int perRow = 4;
    int placed = 0;
    // The count placed gives the cell: Compare is the fifth button, so placed is 4 and it goes to
    // row 1, column 0.
    const auto add = [&](const char* name, const char* caption, void (ReportsDialog::*handler)()) {
        auto* b = new QPushButton(windowText(caption));
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, so Enter could otherwise press one of these,
        // Delete included.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        rows->addWidget(b, placed / perRow, placed % perRow);
        ++placed;
        // Close is not added to this list, so it stays usable when no report is chosen.
        buttons_.push_back(b);
    };
    add("Open", "Open", &ReportsDialog::openReport);
    add("CopyMarkdown", "Copy as Markdown", &ReportsDialog::copyMarkdown);
    add("CopyBBCode", "Copy as BBCode", &ReportsDialog::copyBBCode);
    add("ExportHtml", "Export as HTML...", &ReportsDialog::exportHtml);
    add("Compare", "Compare with the one before", &ReportsDialog::compare);
    add("Delete", "Delete...", &ReportsDialog::remove);
    auto* close = new QPushButton(windowText("Close"));
    close->setObjectName(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // After six buttons placed is 6, which puts Close in row 1, column 3, with column 2 left
    // blank.
    rows->addWidget(close, placed / perRow, perRow - 1);

    comparison_->setObjectName(QStringLiteral("m4Comparison"));
    comparison_->setAccessibleName(windowText("Comparison"));
    comparison_->setReadOnly(true);
    comparison_->setPlaceholderText(
        windowText("Compare a report with the one before it to see its new and gone errors."));
    layout->addWidget(comparison_, 1);
    result_ = new QLabel;
    result_->setObjectName(QStringLiteral("l4ReportsResult"));
    result_->setWordWrap(true);
    layout->addWidget(result_);

    connect(list_, &QTreeWidget::itemSelectionChanged, this, &ReportsDialog::updateButtons);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { openReport(); });
    resize(640, 420);
    // This comes last because it reaches updateButtons, which needs the list, the comparison box
    // and the buttons in place.
    refill();
}

// Finds a button by its object name, the first argument of add, not by its translated caption; the
// result is null for an unknown name.
QPushButton* ReportsDialog::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void ReportsDialog::refill() {
    list_->clear();
    std::vector<report::SavedReport> reports;
    form_.guard([&] { reports = form_.savedReports(); });
    for (const report::SavedReport& saved : reports) {
        // A sequence of 2 shows as the date followed by " (2)"; a sequence of 1 leaves the date
        // alone.
        auto* item = new QTreeWidgetItem(
            {toUnicode(saved.date) +
                 (saved.sequence > 1 ? QStringLiteral(" (%1)").arg(saved.sequence) : QString()),
             QString::number(saved.errors), QString::number(saved.distinctErrors),
             QString::number(saved.changedFiles)});
        item->setData(0, pathRole, toUnicode(saved.path));
        list_->addTopLevelItem(item);
    }
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    // Clearing the list need not signal a selection change, so an emptied list relies on this call
    // to disable its buttons.
    updateButtons();
}

std::string ReportsDialog::chosen() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item == nullptr ? std::string() : fromUnicode(item->data(0, pathRole).toString());
}

void ReportsDialog::updateButtons() {
    // A comparison shown belongs to the report it was made for, not to the one chosen now.
    comparison_->clear();
    const bool any = !chosen().empty();
    for (QPushButton* b : buttons_) {
        b->setEnabled(any);
    }
    // The oldest report has none before it.
    if (QPushButton* compareButton = button("Compare"); any) {
        // This must follow the loop, which has just enabled every button. With three reports, rows
        // 0 and 1 pass (1 < 3, 2 < 3), while row 2 fails (3 < 3) and disables Compare.
        compareButton->setEnabled(list_->indexOfTopLevelItem(list_->currentItem()) + 1 <
                                  list_->topLevelItemCount());
    }
}

void ReportsDialog::openReport() {
    const std::string path = chosen();
    bool opened = false;
    // A double click gets here without passing through the Open button, so an empty path is
    // checked for again. The dialog closes only when the form reports success.
    form_.guard([&] { opened = !path.empty() && form_.openSavedReport(path); });
    if (opened) {
        accept();
    }
}

void ReportsDialog::copyMarkdown() {
    const std::string path = chosen();
    form_.guard([&] { form_.copySavedReport(path, report::ShareFormat::Markdown); });
    showResult();
}

void ReportsDialog::copyBBCode() {
    const std::string path = chosen();
    form_.guard([&] { form_.copySavedReport(path, report::ShareFormat::BBCode); });
    showResult();
}

void ReportsDialog::exportHtml() {
    const std::string path = chosen();
    form_.guard([&] { form_.exportSavedReport(path); });
    showResult();
}

// The box covers the window's status bar: what was done is said here too.
void ReportsDialog::showResult() {
    // This reads whatever the status bar holds now, so it has to run after the form's operation.
    result_->setText(messageText(form_.StatusBar.text()));
}

void ReportsDialog::remove() {
    const std::string path = chosen();
    bool removed = false;
    form_.guard([&] { removed = form_.deleteSavedReport(path); });
    if (removed) {
        // Reading the list anew also chooses the first report and clears the comparison; if
        // nothing was deleted, list and selection stay as they are.
        refill();
    }
}

void ReportsDialog::compare() {
    const std::string path = chosen();
    std::string text;
    form_.guard([&] { text = form_.compareWithEarlierReport(path); });
    // An empty result brings the placeholder hint back. The text stays until updateButtons next
    // runs.
    comparison_->setPlainText(messageText(text));
}
