/*
 * Looks up the tool's source texts in the Qt translators of the chosen language. Captions take the
 * short way: windowText makes one lookup of the whole text. Composed messages go through
 * messageText, which cuts them into lines; each line is looked up whole and, failing that, matched
 * against the patterns built from the table below. The shared state sits in function-local
 * statics: the compiled patterns, made once and independent of the language, and the translators
 * in force, which installLanguage replaces.
 */
#include "ui/Translation.h"

#include "ui/Unicode.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// Every composed message of the window with what it carries put as %1, %2, %3. A message
// is translated line by line; a line that none of them matches (a path, a number) is
// shown as the tool made it.
const char* const patternSources[] = {
    QT_TRANSLATE_NOOP("Quorrel", "Cannot create file %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Cannot open file %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Cannot open file %1: it is not a regular file"),
    QT_TRANSLATE_NOOP("Quorrel",
                      "Cannot save file %1: it is UTF-16 text, which this tool shows but never "
                      "rewrites"),
    QT_TRANSLATE_NOOP("Quorrel", "Stream write error: %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Unable to write to %1"),
    QT_TRANSLATE_NOOP("Quorrel", "I/O error %1 (%2): %3"),
    QT_TRANSLATE_NOOP("Quorrel", "'%1' is not a valid integer value"),
    QT_TRANSLATE_NOOP("Quorrel",
                      "\"%1\" must not contain a double quote (\"), a backslash (\\) or a line "
                      "break."),
    QT_TRANSLATE_NOOP("Quorrel",
                      "You have no rights to write in the folder %1. Run Quorrel once as "
                      "administrator (root), or give your user write rights to that folder "
                      "(chown or chmod), and save again."),
    QT_TRANSLATE_NOOP("Quorrel",
                      "You have no rights to write in the folder %1 (a folder under Program "
                      "Files needs an administrator's). Run Quorrel once as administrator "
                      "(right-click it, Run as administrator), or give your account write "
                      "rights to that folder (its Properties, Security), and save again."),
    QT_TRANSLATE_NOOP("Quorrel",
                      "The game was not started: %1 is a Windows program, and the program that "
                      "runs Windows programs here, \"%2\", was not found."),
    QT_TRANSLATE_NOOP("Quorrel", "%1 was changed on disk since it was read, and its pane was "
                                 "changed here too."),
    QT_TRANSLATE_NOOP("Quorrel", "\"%1\" was changed in %2 on disk since it was read, to \"%3\", "
                                 "and here too, to \"%4\"."),
    QT_TRANSLATE_NOOP("Quorrel", "The path leads through %1, which is a file, not a folder. Move "
                                 "that file away or choose another place, and try again."),
    QT_TRANSLATE_NOOP("Quorrel", "The path leads through %1, which is a file, not a folder. %2 "
                                 "names it: set %3 to a folder (or leave it unset for the usual "
                                 "one) and start Quorrel again."),
    QT_TRANSLATE_NOOP("Quorrel", "Cannot save file %1: it has to be rewritten where it is, and "
                                 "that is done only with a copy of its old content, which could "
                                 "not be read"),
    QT_TRANSLATE_NOOP("Quorrel", "Cannot save file %1: it has to be rewritten where it is, and "
                                 "that is done only with a copy of its old content, for which "
                                 "neither its folder nor the tool's took a file"),
    QT_TRANSLATE_NOOP("Quorrel",
                      "You have no rights to write in the folder %1 of your home: it belongs to "
                      "%2, not to you (%3), as a program run as root leaves it. Make it yours "
                      "again with: sudo chown -R %4 %5, then save again; running Quorrel as root "
                      "would only leave more such files."),
    QT_TRANSLATE_NOOP("Quorrel",
                      "You have no rights to write in the folder %1 of your home: it is yours, "
                      "but its permissions (%2) do not let you write in it. Allow it with: chmod "
                      "u+rwx %3, then save again."),
    QT_TRANSLATE_NOOP("Quorrel",
                      "You have no rights to write in the folder %1 of your home: it is yours and "
                      "its permissions (%2) allow writing, so the file system refuses it (mounted "
                      "read-only, or an attribute such as chattr +i). Check it with: lsattr -d %3 "
                      "and findmnt -T %4."),
    QT_TRANSLATE_NOOP("Quorrel", "Settings saved: %1 and %2 in %3"),
    QT_TRANSLATE_NOOP("Quorrel", "Hash table restored from %1"),
    QT_TRANSLATE_NOOP("Quorrel", "The repair cannot use %1:"),
    QT_TRANSLATE_NOOP("Quorrel", "Nothing to repair from %1."),
    QT_TRANSLATE_NOOP("Quorrel", "Repair the game's files from %1?"),
    QT_TRANSLATE_NOOP("Quorrel", "Put back the files that the repair kept in %1 replaced, and "
                                 "remove the files it added?"),
    QT_TRANSLATE_NOOP("Quorrel", "%1 restored, %2 added, %3 kept, %4 unchanged, %5 bad in source, "
                                 "%6 not repaired"),
    QT_TRANSLATE_NOOP("Quorrel", "%1 put back, %2 removed, %3 left as they are"),
    QT_TRANSLATE_NOOP("Quorrel", "... and %1 more"),
    QT_TRANSLATE_NOOP("Quorrel", "Local hashes generated: %1 files in %2"),
    QT_TRANSLATE_NOOP("Quorrel", "Local hashes generated: %1 file in %2"),
    QT_TRANSLATE_NOOP("Quorrel", "Build hashes generated: %1 files in %2"),
    QT_TRANSLATE_NOOP("Quorrel", "Build hashes generated: %1 file in %2"),
    QT_TRANSLATE_NOOP("Quorrel", "Local hashes generated: %1 files in %2; %3 folders could not be "
                                 "read (see the Protocol page)"),
    QT_TRANSLATE_NOOP("Quorrel", "Local hashes generated: %1 files in %2; %3 folder could not be "
                                 "read (see the Protocol page)"),
    QT_TRANSLATE_NOOP("Quorrel", "Build hashes generated: %1 files in %2; %3 folders could not be "
                                 "read (see the Protocol page)"),
    QT_TRANSLATE_NOOP("Quorrel", "Build hashes generated: %1 files in %2; %3 folder could not be "
                                 "read (see the Protocol page)"),
    QT_TRANSLATE_NOOP("Quorrel", "game running: %1 errors so far, %2 distinct"),
    QT_TRANSLATE_NOOP("Quorrel", "game running: %1 error so far, %2 distinct"),
    QT_TRANSLATE_NOOP("Quorrel", "it ran for %1 second, the longest it runs"),
    QT_TRANSLATE_NOOP("Quorrel", "it ran for %1 seconds, the longest it runs"),
    QT_TRANSLATE_NOOP("Quorrel", "it looked at %1 folder entries, the most it looks at"),
    QT_TRANSLATE_NOOP("Quorrel", "Report saved: %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Report shown: %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Report exported: %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Report copied for a forum post (%1): paste it where you ask "
                                 "for help"),
    QT_TRANSLATE_NOOP("Quorrel", "Delete the report %1?"),
    QT_TRANSLATE_NOOP("Quorrel", "Compared with the report of %1:"),
    QT_TRANSLATE_NOOP("Quorrel", "New errors: %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Gone errors: %1"),
    QT_TRANSLATE_NOOP("Quorrel", "Changed counts: %1"),
    QT_TRANSLATE_NOOP("Quorrel", "%1 files\n%2"),
    QT_TRANSLATE_NOOP("Quorrel", "%1 of %2 files\n%3"),
};

struct Pattern {
    QString source;
    QRegularExpression match;
};

// Compiles the table on the first call and hands out the same list afterwards. The expressions
// come from the source texts, not from translations, so a change of language leaves them valid.
const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> compiled = [] {
        std::vector<Pattern> list;
        for (const char* source : patternSources) {
            const QString text = QString::fromUtf8(source);
            // Escaping comes first, so that brackets and dots of the message match literally. It
            // also turns "%1" into "\%1", which is why the loop searches for the marker with a
            // backslash: in "I/O error %1 (%2): %3" the part "\(\%2\)" becomes "\((.+?)\)".
            QString expression = QRegularExpression::escape(text);
            for (const char* number : {"1", "2", "3", "4", "5", "6"}) {
                // Captures are counted by their place in the expression, not by the marker's
                // number, so a source text must use %1, %2 and so on once each and in rising
                // order. A marker above %6 would stay literal. A capture needs at least one
                // character: "Report saved: " with nothing after it matches no pattern.
                expression.replace(QStringLiteral("\\%") + QLatin1String(number),
                                   QStringLiteral("(.+?)"));
            }
            // The anchors make the pattern cover the whole line. They also stretch the last lazy
            // capture to the end of the line; without the dollar sign it would stop after one
            // character.
            list.push_back(
                {text, QRegularExpression(QLatin1Char('^') + expression + QLatin1Char('$'))});
        }
        return list;
    }();
    return compiled;
}

QString lookUp(const QString& source) {
    // translate() returns the source text itself when no installed translator knows it, and
    // lineText relies on that to tell a hit from a miss.
    return QCoreApplication::translate(translationContext, source.toUtf8().constData());
}

// What a pattern carries may be a text of the window itself (a field's label).
QString argumentText(const QString& argument) {
    return lookUp(argument);
}

// Translates one line, given without its break: the exact text first, then the patterns, else the
// line itself. "Build hashes generated: 12 files in 0:03", with no entry of its own, matches
// "Build hashes generated: %1 files in %2"; the captures "12" and "0:03" then go into that
// pattern's translation.
QString lineText(const QString& line) {
    if (line.trimmed().isEmpty()) {
        return line;
    }
    if (QString exact = lookUp(line); exact != line) {
        return exact;
    }
    // The first match in table order decides, so the place of a new pattern in the table matters.
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch found = pattern.match.match(line);
        if (!found.hasMatch()) {
            continue;
        }
        // Each number put in at its place in one pass, so that a "%2" inside what the first
        // one puts in stays as it is.
        const QString translated = lookUp(pattern.source);
        QString out;
        for (qsizetype at = 0; at < translated.size(); ++at) {
            // Reads a single digit after the percent sign; -1 stands for a non-digit and for the
            // end of the text. A lone percent sign, or a marker numbered above the captures, is
            // copied as it is. Since the number picks the capture, a translation may put %2 before
            // %1.
            const int number = at + 1 < translated.size() ? translated[at + 1].digitValue() : -1;
            if (translated[at] == QLatin1Char('%') && number >= 1 &&
                number <= found.lastCapturedIndex()) {
                out += argumentText(found.captured(number));
                // Skips the digit as well, or "%1" would leave a stray "1" behind the value.
                ++at;
            } else {
                out += translated[at];
            }
        }
        return out;
    }
    return line;
}

// The translators in force, replaced as a whole when the language changes.
std::vector<std::unique_ptr<QTranslator>>& installed() {
    // Owns the translators: installTranslator() takes no ownership, so each must live here as long
    // as it is in force.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

} // namespace

std::string languageKey(Language language) {
    switch (language) {
    case Language::English:
        return "en";
    case Language::German:
        return "de";
    case Language::System:
        break;
    }
    return "system";
}

// The comparison is byte-exact: "DE" is an unknown key and gives System.
Language languageOfKey(std::string_view key) {
    if (key == "en") {
        return Language::English;
    }
    if (key == "de") {
        return Language::German;
    }
    return Language::System;
}

Language effectiveLanguage(Language choice) {
    if (choice != Language::System) {
        return choice;
    }
    // QLocale() is the default locale, the system's unless the program has set another. The
    // territory does not count: de_AT gives German, while fr_FR gives English. System is never
    // returned, so callers have two languages to handle.
    return QLocale().language() == QLocale::German ? Language::German : Language::English;
}

void installLanguage(QCoreApplication& app, Language choice) {
    // Runs before loading, so that a text missing from the new files is not still found in those
    // of the previous language. On a first call the list is empty.
    for (const auto& translator : installed()) {
        QCoreApplication::removeTranslator(translator.get());
    }
    installed().clear();
    const Language language = effectiveLanguage(choice);
    // English still has a translation: the few texts of the window that are German.
    const QString name = language == Language::German ? QStringLiteral("de") : QStringLiteral("en");
    const QStringList files = {QStringLiteral(":/i18n/quorrel_") + name + QStringLiteral(".qm"),
                               QStringLiteral(":/i18n/qtbase_") + name + QStringLiteral(".qm")};
    for (const QString& file : files) {
        auto translator = std::make_unique<QTranslator>();
        // A file that cannot be loaded is skipped without an error: its translator is destroyed at
        // the end of the round, and the texts it would cover appear as their sources.
        if (translator->load(file)) {
            QCoreApplication::installTranslator(translator.get());
            installed().push_back(std::move(translator));
        }
    }
    (void)app;
}

// Looks the text up in one piece, with neither line splitting nor patterns, so a text with values
// put in belongs in messageText.
QString windowText(std::string_view sourceBytes) {
    const QString source = toUnicode(sourceBytes);
    // A blank caption (the tool bar's placeholder) has nothing to translate.
    return source.trimmed().isEmpty() ? source : lookUp(source);
}

// Copies each line break as it stands, so CR LF, a lone CR and a lone LF come out as they went in.
// For "a", CR LF, "b" the first line ends at 1, the break takes 2, and the next line begins at 3.
QString messageText(std::string_view sourceBytes) {
    const QString text = toUnicode(sourceBytes);
    QString out;
    out.reserve(text.size());
    qsizetype begin = 0;
    // begin may equal the size: an empty text, or one that ends in a break, has a last empty line,
    // which lineText returns unchanged before the loop breaks off.
    while (begin <= text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != QLatin1Char('\r') &&
               text[end] != QLatin1Char('\n')) {
            ++end;
        }
        out += lineText(text.mid(begin, end - begin));
        if (end >= text.size()) {
            break;
        }
        // The line end as the tool wrote it.
        const qsizetype breakSize = text[end] == QLatin1Char('\r') && end + 1 < text.size() &&
                                            text[end + 1] == QLatin1Char('\n')
                                        ? 2
                                        : 1;
        out += text.mid(end, breakSize);
        begin = end + breakSize;
    }
    return out;
}

// Lists the lookup keys as lineText uses them, markers included and in table order. The first call
// also compiles the patterns if no message has done so yet.
const QStringList& messagePatterns() {
    static const QStringList list = [] {
        QStringList sources;
        for (const Pattern& pattern : patterns()) {
            sources << pattern.source;
        }
        return sources;
    }();
    return list;
}
