#include "ui/QtDialogs.h"

#include "ui/Unicode.h"

#include <QMessageBox>

namespace {
QString boxText(const std::string& text) {
    QString t = toUnicode(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
} // namespace

bool QtDialogs::confirm(const std::string& text, bool warning) {
    const auto icon = warning ? QMessageBox::Warning : QMessageBox::Question;
    QMessageBox box(icon, QStringLiteral("Quorrel"), boxText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::inform(const std::string& text) {
    QMessageBox::information(parent_, QStringLiteral("Quorrel"), boxText(text));
}

void QtDialogs::showError(const std::string& text) {
    QMessageBox::critical(parent_, QStringLiteral("Quorrel"), boxText(text));
}
