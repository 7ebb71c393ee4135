/*
 * Limits a line edit to digits after an optional minus, yet lets text that already breaks this
 * rule be shortened. accepted_ follows the box's text through textChanged, and validate measures a
 * refused input against it.
 */
#include "ui/WholeNumberValidator.h"

#include <QLineEdit>

namespace {

// Empty text and a lone "-" pass too; validate rates them Intermediate.
bool isWholeNumberSoFar(const QString& text) {
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

/// Whether shorter is longer with some characters deleted.
bool isDeletionFrom(const QString& shorter, const QString& longer) {
    if (shorter.size() >= longer.size()) {
        return false;
    }
    // Finds "1x" in "12x" by matching "1", skipping "2" and matching "x", so j ends at 2.
    qsizetype j = 0;
    for (qsizetype i = 0; i < longer.size() && j < shorter.size(); ++i) {
        if (longer[i] == shorter[j]) {
            ++j;
        }
    }
    return j == shorter.size();
}

} // namespace

WholeNumberValidator::WholeNumberValidator(QLineEdit* box) : QValidator(box) {
    accepted_ = box->text();
    box->setValidator(this);
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

QValidator::State WholeNumberValidator::validate(QString& input, int& /*position*/) const {
    if (isWholeNumberSoFar(input)) {
        const bool complete = !input.isEmpty() && input != QLatin1String("-");
        return complete ? Acceptable : Intermediate;
    }
    // With "12ab" in the box, "1ab" may stay but "12abc" is refused.
    return isDeletionFrom(input, accepted_) ? Intermediate : Invalid;
}
