/*
 * Stacks the report pane over a repair offer whose visibility follows one action of the form. A
 * click runs that action, and each state change it signals makes the page read its enabled state
 * again.
 */
#include "ui/ReportPage.h"

#include "core/form/TMainForm.h"
#include "ui/Translation.h"
#include "ui/Unicode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReportPage::ReportPage(TMainForm& form, QWidget* pane, QWidget* parent)
    : QWidget(parent), form_(form), repair_(new QPushButton) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(pane, 1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 4, 2);
    row->addWidget(new QLabel(windowText("Some game files are not the build's.")), 1);
    repair_->setObjectName(QStringLiteral("bt4RepairFromReport"));
    repair_->setText(windowText(form_.a4RepairFromReport.caption()));
    row->addWidget(repair_);
    offer_ = new QWidget;
    // The label and the button become children of offer_ here, so hiding that one widget hides the
    // whole row.
    offer_->setLayout(row);
    layout->addWidget(offer_);
    connect(repair_, &QPushButton::clicked, this,
            [this] { form_.guard([this] { form_.a4RepairFromReport.execute(); }); });
    connect(&form_.a4RepairFromReport, &Action::stateChanged, this, [this] { follow(); });
    // The signal tells only of later changes, so the state at construction is read once by hand.
    follow();
}

void ReportPage::follow() {
    // Shown only while it can be taken: an offer that does nothing would mislead.
    offer_->setVisible(form_.a4RepairFromReport.enabled());
    repair_->setEnabled(form_.a4RepairFromReport.enabled());
}
