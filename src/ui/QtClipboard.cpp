#include "ui/QtClipboard.h"

#include "ui/Unicode.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::setText(const std::string& text) {
    QString unicode = toUnicode(text);
    // Editors and browsers take LF; they would show a CR as a character of its own.
    unicode.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QGuiApplication::clipboard()->setText(unicode);
}
