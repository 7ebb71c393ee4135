/*
 * Asks and informs the user through modal Qt dialogs and returns the answers in the program's own
 * types. Message texts pass through boxText, titles and filters through windowText. Paths go out
 * through platform::toNative and QFile::decodeName and come back through QFile::encodeName and
 * platform::fromNative, so callers see only the program's form. Each dialog blocks its caller
 * until it is closed, while events are still handled, and a cancelled chooser gives nullopt.
 */
#include "ui/QtDialogs.h"

#include "ui/Translation.h"
#include "ui/Unicode.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QString boxText(const std::string& text) {
    QString t = messageText(text);
    // The pairs go first: with single CRs replaced first, "a\r\nb" would become "a\n\nb" and show
    // an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
} // namespace

bool QtDialogs::confirm(const std::string& text, bool warning, Button defaultButton) {
    const auto icon = warning ? QMessageBox::Warning : QMessageBox::Question;
    QMessageBox box(icon, QStringLiteral("Quorrel"), boxText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    // Enter presses the default button. Any value other than Button::No, Cancel included, makes
    // that Yes.
    box.setDefaultButton(defaultButton == Button::No ? QMessageBox::No : QMessageBox::Yes);
    // Only Yes confirms; every other way out of the box counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

Dialogs::Button QtDialogs::ask(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quorrel"), boxText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the box's own close button give Cancel: only a clear choice ends the tool.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    default:
        return Button::Cancel;
    }
}

void QtDialogs::inform(const std::string& text) {
    QMessageBox::information(parent_, QStringLiteral("Quorrel"), boxText(text));
}

void QtDialogs::showError(const std::string& text) {
    QMessageBox::critical(parent_, QStringLiteral("Quorrel"), boxText(text));
}

std::optional<std::string> QtDialogs::chooseSaveFile(const std::string& title,
                                                     const std::string& suggestedPath) {
    const QString suggested =
        QFile::decodeName(QByteArray::fromStdString(platform::toNative(suggestedPath)));
    // The suggested name's ending, in any case, picks the first filter: "a.HTML" offers HTML
    // files, "a.htm" text files.
    const bool html = suggested.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
    const QString chosen =
        QFileDialog::getSaveFileName(parent_, windowText(title), suggested,
                                     html ? windowText("HTML files (*.html);;All files (*)")
                                          : windowText("Text files (*.txt);;All files (*)"));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return platform::fromNative(QFile::encodeName(chosen).toStdString());
}

std::optional<Dialogs::Folder> QtDialogs::chooseFolder(const std::string& title,
                                                       const std::string& startFolder) {
    // An empty start folder is not converted as a path; the null string leaves the starting place
    // to Qt.
    const QString start =
        startFolder.empty()
            ? QString()
            : QFile::decodeName(QByteArray::fromStdString(platform::toNative(startFolder)));
    const QString chosen = QFileDialog::getExistingDirectory(parent_, windowText(title), start);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    // Qt returns forward slashes on every platform, so the separators are made native before both
    // calls. nameableNative gets these native bytes, not the converted path.
    const std::string native = QFile::encodeName(QDir::toNativeSeparators(chosen)).toStdString();
    return Folder{platform::fromNative(native), platform::nameableNative(native)};
}

std::optional<std::string> QtDialogs::chooseOpenPath(const std::string& title,
                                                     const std::string& startPath, bool folder) {
    const QString start =
        QFile::decodeName(QByteArray::fromStdString(platform::toNative(startPath)));
    // The caller decides beforehand between folder and file, since each chooser returns only its
    // own kind. "All files" lets the user pick any ending, so the result need not be an archive.
    const QString chosen =
        folder
            ? QFileDialog::getExistingDirectory(parent_, windowText(title), start)
            : QFileDialog::getOpenFileName(
                  parent_, windowText(title), start,
                  windowText(
                      "Archives (*.zip *.7z *.tar *.tar.gz *.tgz *.tar.xz *.txz);;All files (*)"));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return platform::fromNative(QFile::encodeName(chosen).toStdString());
}
