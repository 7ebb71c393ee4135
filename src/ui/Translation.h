#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

class QCoreApplication;

// The window in the player's language. The tool's texts are its English (and a few German)
// source texts; they are looked up in the translation of the language chosen, at the one
// place where they meet a widget. What machines or other players read (the protocol, its
// log, reports, tables, the command line) never passes through here.

/// The languages the window can show; System follows the user's locale.
enum class Language { System, English, German };

/// The value kept in the configuration ("system", "en", "de") and back; an unknown value
/// is System.
std::string languageKey(Language language);
Language languageOfKey(std::string_view key);

/// The language the window shows for a choice: System becomes the locale's language when a
/// translation of it exists, else English.
Language effectiveLanguage(Language choice);

/// Puts the translations of the language into force for the application: the tool's own
/// and Qt's (its buttons and standard boxes). Call before the window is made. Replaces the
/// translations a previous call put in force.
void installLanguage(QCoreApplication& app, Language choice);

/// A fixed text of the window (a caption, a hint, a label) as the chosen language says it.
QString windowText(std::string_view sourceBytes);

/// A text that the tool composes, a message in a box or the status bar: each of its lines
/// translated as a whole, or through the message patterns where it carries names or
/// numbers ("Report saved: %1"). A line that is none of these (a path) stays as it is.
QString messageText(std::string_view sourceBytes);

/// The patterns of composed messages, "%1" … standing for what is put in; the test of the
/// translations checks that each has one.
const QStringList& messagePatterns();

/// The property of a widget's action that keeps its caption as the tool wrote it, before
/// translation.
inline constexpr const char* sourceTextProperty = "quorrelSourceText";

/// The context of the tool's texts in the translation files.
inline constexpr const char* translationContext = "Quorrel";
