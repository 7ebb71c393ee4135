/*
 * Checks that the window, its menus and its messages come out in the language in force. A fixture
 * installs a compiled translation first and builds the form and the window after it, since texts
 * are looked up while the window is being built. The translator also notes each text it lacks,
 * which lets one test look for gaps over the whole window. Messages go through messageText, which
 * keeps the paths and numbers they carry, and the last tests cover the language keys and the
 * stored choice.
 */
#include "support/WindowTest.h"
#include "ui/ReportsDialog.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace {

// A translator that notes every text of the tool it was asked for and does not have.
class RecordingTranslator : public QTranslator {
public:
    // Qt calls this for each lookup, and an empty result means that no translation was found.
    // Texts of other contexts, such as Qt's own, are left out of the set.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        QString found = QTranslator::translate(context, sourceText, disambiguation, n);
        if (found.isEmpty() && qstrcmp(context, translationContext) == 0) {
            missing.insert(QString::fromUtf8(sourceText));
        }
        return found;
    }
    // Mutable because translate() is const and still has to note what it misses.
    mutable QSet<QString> missing;
};

// The window built while a translation is in force, as the program builds it.
class TranslatedWindow : public ::testing::Test {
protected:
    explicit TranslatedWindow(const char* language = "de") {
        EXPECT_TRUE(
            translator.load(QStringLiteral(":/i18n/quorrel_%1.qm").arg(QLatin1String(language))));
        QCoreApplication::installTranslator(&translator);
        harness = std::make_unique<FormHarness>(std::vector<std::string>{"system"});
        harness->writeConfig("[Zorv]\r\nZorvDirectory=" + harness->dir.tool("no-game") + "\r\n");
        window = std::make_unique<MainWindow>(*harness->form);
        harness->form->FormCreate();
        window->show();
        settle();
    }
    // The window goes before the harness because it was built on the harness's form; the
    // translator is taken out last, while it still exists.
    ~TranslatedWindow() override {
        window.reset();
        harness.reset();
        QCoreApplication::removeTranslator(&translator);
    }

    // Gives the text up to the first tab, or all of it where there is no tab.
    QString caption(const Action& action) const {
        return window->actionFor(action)->text().section(QLatin1Char('\t'), 0, 0);
    }

    RecordingTranslator translator;
    std::unique_ptr<FormHarness> harness;
    std::unique_ptr<MainWindow> window;
};

class EnglishWindow : public TranslatedWindow {
protected:
    EnglishWindow() : TranslatedWindow("en") {}
};

// A QSet has no fixed order, so sorting makes the failure text the same from run to run.
QString sorted(const QSet<QString>& texts) {
    QStringList list(texts.begin(), texts.end());
    list.sort();
    return list.join(QStringLiteral("\n"));
}

} // namespace

TEST_F(TranslatedWindow, EveryTextOfTheWindowHasAGermanTranslation) {
    // The dialog is built only so that its texts are looked up too.
    ReportsDialog reports(*harness->form, window.get());
    // Messages appear only in certain situations, so their patterns are looked up by hand; the
    // result is dropped, as the lookup itself notes a missing one.
    for (const QString& pattern : messagePatterns()) {
        QCoreApplication::translate(translationContext, pattern.toUtf8().constData());
    }
    EXPECT_TRUE(translator.missing.isEmpty()) << "without a German translation:\n"
                                              << sorted(translator.missing).toStdString();
}

TEST_F(TranslatedWindow, MenusCaptionsAndPagesShowInGerman) {
    TMainForm& form = *harness->form;
    EXPECT_EQ(caption(form.a4Exit), QStringLiteral("B&eenden"));
    EXPECT_EQ(caption(form.a4Analyse), QStringLiteral("Bericht &erstellen"));
    EXPECT_EQ(window->menus().front()->title(), QStringLiteral("&Datei"));
    QStringList pages;
    for (int i = 0; i < window->pageControl()->count(); ++i) {
        pages << window->pageControl()->tabText(i);
    }
    EXPECT_TRUE(pages.contains(QStringLiteral("Einstellungen"))) << pages.join(u',').toStdString();
}

TEST_F(TranslatedWindow, MessagesAreTranslatedLineByLineWithWhatTheyCarryKept) {
    EXPECT_EQ(messageText("Cannot create file \\tmp\\a b\\quorrel.crc"),
              QStringLiteral("Die Datei \\tmp\\a b\\quorrel.crc kann nicht angelegt werden"));
    // A line that is none of the window's texts, a path, stays; the line ends stay too.
    EXPECT_EQ(messageText("There is no saved build hash table to restore:\r\\tmp\\x.crc_org\r\r"
                          "Zorv found!"),
              QStringLiteral("Es gibt keine gespeicherte Build-Hashtabelle zum "
                             "Wiederherstellen:\r\\tmp\\x.crc_org\r\rZorv gefunden!"));
    // What a message carries is translated where it is a text of the window.
    EXPECT_EQ(messageText("\"Firstname\" must not contain a double quote (\"), a backslash (\\) "
                          "or a line break."),
              QStringLiteral("\"Vorname\" darf kein doppeltes Anführungszeichen (\"), keinen "
                             "Backslash (\\) und keinen Zeilenumbruch enthalten."));
    // The %1 here is plain text of the message, not a place to fill in.
    EXPECT_EQ(messageText("an unknown %1 text"), QStringLiteral("an unknown %1 text"));
    // Six parts, each at its place, and a part that itself holds "%2" stays as it is.
    EXPECT_EQ(messageText("1 restored, 2 added, 3 kept, 4 unchanged, 5 bad in source, 6 not "
                          "repaired"),
              QString::fromUtf8("1 wiederhergestellt, 2 hinzugefügt, 3 behalten, 4 unverändert, 5 "
                                "in der Quelle fehlerhaft, 6 nicht repariert"));
    EXPECT_EQ(messageText("Report saved: \\tmp\\100%2.txt"),
              QStringLiteral("Bericht gespeichert: \\tmp\\100%2.txt"));
}

// The source texts are in two languages: "&Minimale Größe" needs the English file, while "E&xit"
// is English already.
TEST_F(EnglishWindow, TheGermanTextsOfTheWindowShowInEnglish) {
    TMainForm& form = *harness->form;
    EXPECT_EQ(caption(form.a4MinSize), QStringLiteral("&Minimum size"));
    EXPECT_EQ(window->menus().front()->menuAction()->statusTip(),
              QStringLiteral("Loading and saving the configuration, ending the program"));
    EXPECT_EQ(caption(form.a4Exit), QStringLiteral("E&xit"));
}

TEST(Languages, KeysNameTheLanguagesBothWays) {
    for (const Language language : {Language::System, Language::English, Language::German}) {
        EXPECT_EQ(languageOfKey(languageKey(language)), language);
    }
    // An unknown key falls back to System.
    EXPECT_EQ(languageOfKey("fr"), Language::System);
    EXPECT_EQ(effectiveLanguage(Language::German), Language::German);
}

TEST_F(TranslatedWindow, TheLanguageChosenIsKeptForTheNextStart) {
    QMenu* languages = window->findChild<QMenu*>(QStringLiteral("mi4Language"));
    ASSERT_NE(languages, nullptr);
    QAction* german = window->findChild<QAction*>(QStringLiteral("a4Language_de"));
    ASSERT_NE(german, nullptr);
    // The fixture installs German directly and stores no choice, so the entry starts unchecked
    // although the window is German.
    EXPECT_FALSE(german->isChecked());
    german->trigger();
    EXPECT_EQ(harness->form->windowSetting("Language"), "de");
    EXPECT_EQ(harness->dialogs.informations().size(), 1U);
}
