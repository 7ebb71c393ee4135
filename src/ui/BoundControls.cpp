#include "ui/BoundControls.h"

#include "core/controls/CheckBox.h"
#include "core/controls/EditBox.h"
#include "platform/Paths.h"
#include "ui/Unicode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QValidator>

void BoundControls::add(CheckBox& model, QCheckBox* widget) {
    checks_.push_back({&model, widget});
}

void BoundControls::add(EditBox& model, QLineEdit* widget) {
    edits_.push_back({&model, widget});
}

void BoundControls::addPath(EditBox& model, QLineEdit* widget) {
    edits_.push_back({&model, widget, true});
}

void BoundControls::connectChanges(QObject* context, const std::function<void()>& later) const {
    for (const CheckBinding& b : checks_) {
        QObject::connect(b.model, &CheckBox::stateChanged, context, later);
    }
    for (const EditBinding& b : edits_) {
        QObject::connect(b.model, &EditBox::changed, context, later);
        QObject::connect(b.model, &EditBox::stateChanged, context, later);
    }
}

void BoundControls::refresh() const {
    for (const CheckBinding& b : checks_) {
        b.widget->setChecked(b.model->checked());
        b.widget->setEnabled(b.model->enabled());
    }
    for (const EditBinding& b : edits_) {
        const QString shown =
            toUnicode(b.path ? platform::shownPath(b.model->text()) : b.model->text());
        if (b.widget->text() != shown) {
            // The program's text is shown as it stands, whatever the box lets the user type;
            // without the validator the box also counts it as valid, so that the user's next
            // keystroke is checked on its own.
            const QValidator* validator = b.widget->validator();
            b.widget->setValidator(nullptr);
            b.widget->setText(shown);
            b.widget->setValidator(validator);
        }
        b.widget->setEnabled(b.model->enabled());
    }
}
