#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

/// Lets the user type a whole number only: digits with an optional leading minus. A text the
/// program put into the box (a header's value as it stands) is shown whatever it holds, and
/// the user may still delete from it, so that it can be mended by hand.
class WholeNumberValidator final : public QValidator {
    Q_OBJECT

public:
    /// Becomes the box's validator; the box owns it.
    explicit WholeNumberValidator(QLineEdit* box);

    State validate(QString& input, int& position) const override;

private:
    // The box's text before the change under validation: the box already holds the new one.
    QString accepted_;
};
