<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Quorrel</name>
    <message>
        <source> - game running, the report follows when it ends</source>
        <translation> - Spiel läuft, der Bericht folgt, wenn es endet</translation>
    </message>
    <message>
        <source>"%1" must not contain a double quote ("), a backslash (\) or a line break.</source>
        <translation>"%1" darf kein doppeltes Anführungszeichen ("), keinen Backslash (\) und keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>"%1" was changed in %2 on disk since it was read, to "%3", and here too, to "%4".</source>
        <translation>"%1" wurde in %2 auf der Festplatte geändert, seit es gelesen wurde, zu "%3", und auch hier, zu "%4".</translation>
    </message>
    <message>
        <source>"Gold" must be a whole number: digits only, with an optional leading minus sign.</source>
        <translation>"Gold" muss eine ganze Zahl sein: nur Ziffern, wahlweise mit einem Minuszeichen davor.</translation>
    </message>
    <message>
        <source>%1 files
%2</source>
        <translation>%1 Dateien
%2</translation>
    </message>
    <message>
        <source>%1 of %2 files
%3</source>
        <translation>%1 von %2 Dateien
%3</translation>
    </message>
    <message>
        <source>%1 put back, %2 removed, %3 left as they are</source>
        <translation>%1 zurückgelegt, %2 entfernt, %3 gelassen, wie sie sind</translation>
    </message>
    <message>
        <source>%1 restored, %2 added, %3 kept, %4 unchanged, %5 bad in source, %6 not repaired</source>
        <translation>%1 wiederhergestellt, %2 hinzugefügt, %3 behalten, %4 unverändert, %5 in der Quelle fehlerhaft, %6 nicht repariert</translation>
    </message>
    <message>
        <source>%1 was changed on disk since it was read, and its pane was changed here too.</source>
        <translation>%1 wurde auf der Festplatte geändert, seit es gelesen wurde, und sein Fenster wurde auch hier geändert.</translation>
    </message>
    <message>
        <source>&amp;Default size</source>
        <translation>&amp;Standardgröße</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Generate report</source>
        <translation>Bericht &amp;erstellen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Load configuration</source>
        <translation>Konfiguration &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Minimale Größe</source>
        <translation>&amp;Minimale Größe</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Protocol</source>
        <translation>&amp;Protokoll</translation>
    </message>
    <message>
        <source>&amp;Save configuration</source>
        <translation>Konfiguration &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value</source>
        <translation>'%1' ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>A whole drive cannot be the folder of the build:</source>
        <translation>Ein ganzes Laufwerk kann nicht der Ordner des Builds sein:</translation>
    </message>
    <message>
        <source>About Quorrel</source>
        <translation>Über Quorrel</translation>
    </message>
    <message>
        <source>Advanced mode</source>
        <translation>Erweiterter Modus</translation>
    </message>
    <message>
        <source>Archives (*.zip *.7z *.tar *.tar.gz *.tgz *.tar.xz *.txz);;All files (*)</source>
        <translation>Archive (*.zip *.7z *.tar *.tar.gz *.tgz *.tar.xz *.txz);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Audit game files</source>
        <translation>Spieldateien prüfen</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Build hashes generated: %1 file in %2</source>
        <translation>Build-Hashes erzeugt: %1 Datei in %2</translation>
    </message>
    <message>
        <source>Build hashes generated: %1 files in %2</source>
        <translation>Build-Hashes erzeugt: %1 Dateien in %2</translation>
    </message>
    <message>
        <source>Build hashes generated: %1 files in %2; %3 folder could not be read (see the Protocol page)</source>
        <translation>Build-Hashes erzeugt: %1 Dateien in %2; %3 Ordner konnte nicht gelesen werden (siehe die Seite Protokoll)</translation>
    </message>
    <message>
        <source>Build hashes generated: %1 files in %2; %3 folders could not be read (see the Protocol page)</source>
        <translation>Build-Hashes erzeugt: %1 Dateien in %2; %3 Ordner konnten nicht gelesen werden (siehe die Seite Protokoll)</translation>
    </message>
    <message>
        <source>BuildSettings.h</source>
        <translation>BuildSettings.h</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Die Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot open file %1: it is not a regular file</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Cannot save file %1: it has to be rewritten where it is, and that is done only with a copy of its old content, for which neither its folder nor the tool's took a file</source>
        <translation>Die Datei %1 kann nicht gespeichert werden: sie muss an ihrem Ort neu geschrieben werden, und das geschieht nur mit einer Kopie ihres alten Inhalts, für die weder ihr Ordner noch der des Programms eine Datei annahm</translation>
    </message>
    <message>
        <source>Cannot save file %1: it has to be rewritten where it is, and that is done only with a copy of its old content, which could not be read</source>
        <translation>Die Datei %1 kann nicht gespeichert werden: sie muss an ihrem Ort neu geschrieben werden, und das geschieht nur mit einer Kopie ihres alten Inhalts, der nicht gelesen werden konnte</translation>
    </message>
    <message>
        <source>Cannot save file %1: it is UTF-16 text, which this tool shows but never rewrites</source>
        <translation>Die Datei %1 kann nicht gespeichert werden: sie ist UTF-16-Text, den dieses Programm anzeigt, aber nie neu schreibt</translation>
    </message>
    <message>
        <source>Changed counts: %1</source>
        <translation>Geänderte Anzahlen: %1</translation>
    </message>
    <message>
        <source>Changed files</source>
        <translation>Geänderte Dateien</translation>
    </message>
    <message>
        <source>Choose the folder where the game is installed (the folder that holds engine.exe).</source>
        <translation>Wählen Sie den Ordner, in dem das Spiel installiert ist (den Ordner mit engine.exe).</translation>
    </message>
    <message>
        <source>Choose the folder where the game is installed with File -&gt; Select Zorv directory.</source>
        <translation>Wählen Sie den Ordner, in dem das Spiel installiert ist, mit Datei -&gt; Zorv-Ordner wählen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Compare a report with the one before it to see its new and gone errors.</source>
        <translation>Vergleichen Sie einen Bericht mit dem vorigen, um seine neuen und verschwundenen Fehler zu sehen.</translation>
    </message>
    <message>
        <source>Compare with the one before</source>
        <translation>Mit dem vorigen vergleichen</translation>
    </message>
    <message>
        <source>Compared with the report of %1:</source>
        <translation>Verglichen mit dem Bericht vom %1:</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Vergleich</translation>
    </message>
    <message>
        <source>Copy as BBCode</source>
        <translation>Als BBCode kopieren</translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation>Als Markdown kopieren</translation>
    </message>
    <message>
        <source>Copy localized files</source>
        <translation>Lokalisierte Dateien kopieren</translation>
    </message>
    <message>
        <source>Copy report for a forum post</source>
        <translation>Bericht für einen Forenbeitrag kopieren</translation>
    </message>
    <message>
        <source>Copyright 2026 The Quorrel developers. The Quorrel developers keep all rights to this program. It may be installed and used as it is distributed. Qt is used under the GNU Lesser General Public License, version 3.</source>
        <translation>Copyright 2026 Die Quorrel-Entwickler. Die Quorrel-Entwickler behalten alle Rechte an diesem Programm. Es darf so, wie es verteilt wird, installiert und benutzt werden. Qt wird unter der GNU Lesser General Public License, Version 3, benutzt.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>Debug-Modus</translation>
    </message>
    <message>
        <source>Delete the report %1?</source>
        <translation>Den Bericht %1 löschen?</translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation>Löschen...</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Distinct errors</source>
        <translation>Verschiedene Fehler</translation>
    </message>
    <message>
        <source>Do you really want to create a new build hash table?</source>
        <translation>Wollen Sie wirklich eine neue Build-Hashtabelle anlegen?</translation>
    </message>
    <message>
        <source>Do you really want to create a new hash table?</source>
        <translation>Wollen Sie wirklich eine neue Hashtabelle anlegen?</translation>
    </message>
    <message>
        <source>Do you want to start the game with the changed configuration?</source>
        <translation>Wollen Sie das Spiel mit der geänderten Konfiguration starten?</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>Edit -&gt; Generate local hashes makes one.</source>
        <translation>Bearbeiten -&gt; Lokale Hashes erzeugen legt eine an.</translation>
    </message>
    <message>
        <source>Edit -&gt; Generate report makes one.</source>
        <translation>Bearbeiten -&gt; Bericht erstellen erstellt einen.</translation>
    </message>
    <message>
        <source>Einstellen der Größe des Programmfensters und von Einzelnen Fensterelementen</source>
        <translation>Einstellen der Größe des Programmfensters und von einzelnen Fensterelementen</translation>
    </message>
    <message>
        <source>Enable start location</source>
        <translation>Startort aktivieren</translation>
    </message>
    <message>
        <source>Enable this if you want to generate error reports</source>
        <translation>Einschalten, um Fehlerberichte zu erzeugen</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Export as HTML...</source>
        <translation>Als HTML exportieren...</translation>
    </message>
    <message>
        <source>Export report as HTML</source>
        <translation>Bericht als HTML exportieren</translation>
    </message>
    <message>
        <source>Export report as HTML...</source>
        <translation>Bericht als HTML exportieren...</translation>
    </message>
    <message>
        <source>Firstname</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Folder holding a copy of the build</source>
        <translation>Ordner mit einer Kopie des Builds</translation>
    </message>
    <message>
        <source>Folder of the build</source>
        <translation>Ordner des Builds</translation>
    </message>
    <message>
        <source>Games found on this computer</source>
        <translation>Auf diesem Computer gefundene Spiele</translation>
    </message>
    <message>
        <source>Gen. hashes</source>
        <translation>Hashes erz.</translation>
    </message>
    <message>
        <source>Generate local hashes</source>
        <translation>Lokale Hashes erzeugen</translation>
    </message>
    <message>
        <source>Global switch</source>
        <translation>Hauptschalter</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>Gold takes a whole number only: digits, with a minus sign in front for a debt.</source>
        <translation>Gold nimmt nur eine ganze Zahl: Ziffern, mit einem Minuszeichen davor für Schulden.</translation>
    </message>
    <message>
        <source>Gone errors: %1</source>
        <translation>Verschwundene Fehler: %1</translation>
    </message>
    <message>
        <source>HTML files (*.html);;All files (*)</source>
        <translation>HTML-Dateien (*.html);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Hash scan cancelled: the hash table is unchanged</source>
        <translation>Hash-Scan abgebrochen: die Hashtabelle ist unverändert</translation>
    </message>
    <message>
        <source>Hash table not restored: there is no saved build hash table</source>
        <translation>Hashtabelle nicht wiederhergestellt: es gibt keine gespeicherte Build-Hashtabelle</translation>
    </message>
    <message>
        <source>Hash table restored from %1</source>
        <translation>Hashtabelle wiederhergestellt aus %1</translation>
    </message>
    <message>
        <source>Hashes</source>
        <translation>Hashes</translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation>Hi&amp;lfe</translation>
    </message>
    <message>
        <source>I/O error %1 (%2): %3</source>
        <translation>Ein-/Ausgabefehler %1 (%2): %3</translation>
    </message>
    <message>
        <source>Initialise locations</source>
        <translation>Orte einlesen</translation>
    </message>
    <message>
        <source>Install Wine, or name the program that runs Windows programs in the configuration file</source>
        <translation>Installieren Sie Wine oder nennen Sie das Programm, das Windows-Programme ausführt, in der Konfigurationsdatei</translation>
    </message>
    <message>
        <source>It cannot be had back.</source>
        <translation>Er lässt sich nicht zurückholen.</translation>
    </message>
    <message>
        <source>It is not a program this system can run, or running it was refused (is it a complete copy of the game, and may you run it?).</source>
        <translation>Es ist kein Programm, das dieses System ausführen kann, oder die Ausführung wurde verweigert (ist es eine vollständige Kopie des Spiels, und dürfen Sie es ausführen?).</translation>
    </message>
    <message>
        <source>Laden und Speichern der Konfiguration, Beenden des Programms</source>
        <translation>Laden und Speichern der Konfiguration, Beenden des Programms</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Lastname</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Local hashes generated: %1 file in %2</source>
        <translation>Lokale Hashes erzeugt: %1 Datei in %2</translation>
    </message>
    <message>
        <source>Local hashes generated: %1 files in %2</source>
        <translation>Lokale Hashes erzeugt: %1 Dateien in %2</translation>
    </message>
    <message>
        <source>Local hashes generated: %1 files in %2; %3 folder could not be read (see the Protocol page)</source>
        <translation>Lokale Hashes erzeugt: %1 Dateien in %2; %3 Ordner konnte nicht gelesen werden (siehe die Seite Protokoll)</translation>
    </message>
    <message>
        <source>Local hashes generated: %1 files in %2; %3 folders could not be read (see the Protocol page)</source>
        <translation>Lokale Hashes erzeugt: %1 Dateien in %2; %3 Ordner konnten nicht gelesen werden (siehe die Seite Protokoll)</translation>
    </message>
    <message>
        <source>Localized Files already copied into the build directories</source>
        <translation>Lokalisierte Dateien sind bereits in die Build-Ordner kopiert</translation>
    </message>
    <message>
        <source>Localized versions of Zorv have some files like pictures or sounds in different directories as it is necessary for this build. Shall I copy all localized files to the proper directories?</source>
        <translation>Lokalisierte Versionen von Zorv haben einige Dateien wie Bilder oder Klänge in anderen Ordnern, als dieser Build sie braucht. Soll ich alle lokalisierten Dateien in die richtigen Ordner kopieren?</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>New errors: %1</source>
        <translation>Neue Fehler: %1</translation>
    </message>
    <message>
        <source>New games start here</source>
        <translation>Start neuer Spiele</translation>
    </message>
    <message>
        <source>No game was found on this computer: please select its folder in the tree below.</source>
        <translation>Auf diesem Computer wurde kein Spiel gefunden: bitte wählen Sie seinen Ordner im Baum unten.</translation>
    </message>
    <message>
        <source>No program to run it was found. Install Wine, or name the program that runs Windows programs in</source>
        <translation>Es wurde kein Programm gefunden, das es ausführt. Installieren Sie Wine oder nennen Sie das Programm, das Windows-Programme ausführt, in</translation>
    </message>
    <message>
        <source>No report has been saved yet: there is no folder</source>
        <translation>Es wurde noch kein Bericht gespeichert: es gibt keinen Ordner</translation>
    </message>
    <message>
        <source>No report was made: the game's logs are those of an earlier run.</source>
        <translation>Es wurde kein Bericht erstellt: die Protokolle des Spiels stammen von einem früheren Lauf.</translation>
    </message>
    <message>
        <source>No: choose a folder that holds a copy of the build.</source>
        <translation>Nein: einen Ordner mit einer Kopie des Builds wählen.</translation>
    </message>
    <message>
        <source>Nothing to repair from %1.</source>
        <translation>Aus %1 ist nichts zu reparieren.</translation>
    </message>
    <message>
        <source>Nothing was copied: RunMe.bat could not be run.</source>
        <translation>Nichts wurde kopiert: RunMe.bat konnte nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Nothing was copied: the game folder holds no RunMe.bat.</source>
        <translation>Nichts wurde kopiert: der Spielordner enthält keine RunMe.bat.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open reports folder</source>
        <translation>Berichtsordner öffnen</translation>
    </message>
    <message>
        <source>Please choose the folder where Zorv is installed.</source>
        <translation>Bitte wählen Sie den Ordner, in dem Zorv installiert ist.</translation>
    </message>
    <message>
        <source>Please select the directory where Zorv is installed.</source>
        <translation>Bitte wählen Sie den Ordner, in dem Zorv installiert ist.</translation>
    </message>
    <message>
        <source>Please select the folder of the build first.</source>
        <translation>Bitte wählen Sie zuerst den Ordner des Builds.</translation>
    </message>
    <message>
        <source>Please select the folder of the build.</source>
        <translation>Bitte wählen Sie den Ordner des Builds.</translation>
    </message>
    <message>
        <source>Protokoll aller bisher ausgeführten Funktionen</source>
        <translation>Protokoll aller bisher ausgeführten Funktionen</translation>
    </message>
    <message>
        <source>Put back the files that the repair kept in %1 replaced, and remove the files it added?</source>
        <translation>Die Dateien zurücklegen, die die Reparatur mit der Sicherung in %1 ersetzt hat, und die Dateien entfernen, die sie hinzugefügt hat?</translation>
    </message>
    <message>
        <source>Qt %1 (built with Qt %2)</source>
        <translation>Qt %1 (erstellt mit Qt %2)</translation>
    </message>
    <message>
        <source>Quorrel keeps its files (configuration, hash tables, locations, protocol) in</source>
        <translation>Quorrel bewahrt seine Dateien (Konfiguration, Hashtabellen, Orte, Protokoll) auf in</translation>
    </message>
    <message>
        <source>Quorrel shows its window in the language chosen when it starts next.</source>
        <translation>Quorrel zeigt sein Fenster in der gewählten Sprache, wenn es das nächste Mal startet.</translation>
    </message>
    <message>
        <source>Read settings</source>
        <translation>Einstellungen lesen</translation>
    </message>
    <message>
        <source>Repair game files...</source>
        <translation>Spieldateien reparieren...</translation>
    </message>
    <message>
        <source>Repair the game's files from %1?</source>
        <translation>Die Dateien des Spiels aus %1 reparieren?</translation>
    </message>
    <message>
        <source>Repair the game's files from the build's archive?</source>
        <translation>Die Dateien des Spiels aus dem Archiv des Builds reparieren?</translation>
    </message>
    <message>
        <source>Repair...</source>
        <translation>Reparieren...</translation>
    </message>
    <message>
        <source>Replace the file with the pane's text? No keeps the file as it is on disk and applies only the settings.</source>
        <translation>Die Datei durch den Text des Fensters ersetzen? Nein behält die Datei, wie sie auf der Festplatte ist, und übernimmt nur die Einstellungen.</translation>
    </message>
    <message>
        <source>Replace the file with the pane's text? No keeps the file as it is on disk and reads it into the pane.</source>
        <translation>Die Datei durch den Text des Fensters ersetzen? Nein behält die Datei, wie sie auf der Festplatte ist, und liest sie in das Fenster.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Report copied for a forum post (%1): paste it where you ask for help</source>
        <translation>Bericht für einen Forenbeitrag kopiert (%1): fügen Sie ihn dort ein, wo Sie um Hilfe bitten</translation>
    </message>
    <message>
        <source>Report exported: %1</source>
        <translation>Bericht exportiert: %1</translation>
    </message>
    <message>
        <source>Report saved: %1</source>
        <translation>Bericht gespeichert: %1</translation>
    </message>
    <message>
        <source>Report shown: %1</source>
        <translation>Bericht angezeigt: %1</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Reports...</source>
        <translation>Berichte...</translation>
    </message>
    <message>
        <source>Resize the program window to the default size (Suitable for screen resolution of 1024x768 and above)</source>
        <translation>Das Programmfenster auf die Standardgröße bringen (für Bildschirmauflösungen ab 1024x768)</translation>
    </message>
    <message>
        <source>Resize the program window to the minimum size (Suitable for screen resolution of 800x600)</source>
        <translation>Das Programmfenster auf die kleinste Größe bringen (für eine Bildschirmauflösung von 800x600)</translation>
    </message>
    <message>
        <source>Resize to default size</source>
        <translation>Auf Standardgröße bringen</translation>
    </message>
    <message>
        <source>Resize to minimum size</source>
        <translation>Auf kleinste Größe bringen</translation>
    </message>
    <message>
        <source>Restore hash table</source>
        <translation>Hashtabelle wiederherstellen</translation>
    </message>
    <message>
        <source>Save changed configuration?</source>
        <translation>Geänderte Konfiguration speichern?</translation>
    </message>
    <message>
        <source>Save report as...</source>
        <translation>Bericht speichern unter...</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Save this window's value? No keeps the value in the file and shows it here.</source>
        <translation>Den Wert dieses Fensters speichern? Nein behält den Wert in der Datei und zeigt ihn hier.</translation>
    </message>
    <message>
        <source>Searching this computer again…</source>
        <translation>Dieser Computer wird erneut durchsucht…</translation>
    </message>
    <message>
        <source>Searching this computer for the game…</source>
        <translation>Dieser Computer wird nach dem Spiel durchsucht…</translation>
    </message>
    <message>
        <source>Select Zorv directory</source>
        <translation>Zorv-Ordner wählen</translation>
    </message>
    <message>
        <source>Select directory here</source>
        <translation>Ordner hier wählen</translation>
    </message>
    <message>
        <source>Select the directory where Zorv is installed</source>
        <translation>Wählen Sie den Ordner, in dem Zorv installiert ist</translation>
    </message>
    <message>
        <source>Selected direcory</source>
        <translation>Gewählter Ordner</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Settings saved: %1 and %2 in %3</source>
        <translation>Einstellungen gespeichert: %1 und %2 in %3</translation>
    </message>
    <message>
        <source>Some files could not be repaired; the report says which and why.</source>
        <translation>Einige Dateien konnten nicht repariert werden; der Bericht sagt, welche und warum.</translation>
    </message>
    <message>
        <source>Some files were not put back; the report says which and why.</source>
        <translation>Einige Dateien wurden nicht zurückgelegt; der Bericht sagt, welche und warum.</translation>
    </message>
    <message>
        <source>Some game files are not the build's.</source>
        <translation>Einige Spieldateien sind nicht mehr die des Builds.</translation>
    </message>
    <message>
        <source>Start game </source>
        <translation>Spiel starten </translation>
    </message>
    <message>
        <source>Stop waiting for it and quit? The game runs on, and no report is made of this run.</source>
        <translation>Nicht mehr darauf warten und beenden? Das Spiel läuft weiter, und von diesem Lauf wird kein Bericht erstellt.</translation>
    </message>
    <message>
        <source>Stream write error: %1</source>
        <translation>Schreibfehler: %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The build hash table is saved when build hash values are generated: choose Options -&gt; Advanced mode, then on the System page's Hashes tab double-click the table, choose the build's folder in the tree and press Gen. hashes.</source>
        <translation>Die Build-Hashtabelle wird gespeichert, wenn Build-Hashwerte erzeugt werden: wählen Sie Optionen -&gt; Erweiterter Modus, doppelklicken Sie dann auf der Seite System im Reiter Hashes auf die Tabelle, wählen Sie den Ordner des Builds im Baum und drücken Sie Hashes erz.</translation>
    </message>
    <message>
        <source>The build hash table is saved when build hash values are generated: double-click the table on the Hashes page, choose the build's folder in the tree and press Gen. hashes.</source>
        <translation>Die Build-Hashtabelle wird gespeichert, wenn Build-Hashwerte erzeugt werden: doppelklicken Sie auf die Tabelle der Seite Hashes, wählen Sie den Ordner des Builds im Baum und drücken Sie Hashes erz.</translation>
    </message>
    <message>
        <source>The build hash table is saved when build hash values are generated: on the System page's Hashes tab double-click the table, choose the build's folder in the tree and press Gen. hashes.</source>
        <translation>Die Build-Hashtabelle wird gespeichert, wenn Build-Hashwerte erzeugt werden: doppelklicken Sie auf der Seite System im Reiter Hashes auf die Tabelle, wählen Sie den Ordner des Builds im Baum und drücken Sie Hashes erz.</translation>
    </message>
    <message>
        <source>The build's archive</source>
        <translation>Das Archiv des Builds</translation>
    </message>
    <message>
        <source>The configuration was changed.</source>
        <translation>Die Konfiguration wurde geändert.</translation>
    </message>
    <message>
        <source>The files listed as kept are protected and stay as they are.</source>
        <translation>Die als behalten aufgeführten Dateien sind geschützt und bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>The folder could not be opened: no file manager was found.</source>
        <translation>Der Ordner konnte nicht geöffnet werden: es wurde kein Dateimanager gefunden.</translation>
    </message>
    <message>
        <source>The game is running. The report follows when it ends.</source>
        <translation>Das Spiel läuft. Der Bericht folgt, wenn es endet.</translation>
    </message>
    <message>
        <source>The game is still running.</source>
        <translation>Das Spiel läuft noch.</translation>
    </message>
    <message>
        <source>The game was not started: %1 is a Windows program, and the program that runs Windows programs here, "%2", was not found.</source>
        <translation>Das Spiel wurde nicht gestartet: %1 ist ein Windows-Programm, und das Programm, das hier Windows-Programme ausführt, "%2", wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The game was not started: the system could not run</source>
        <translation>Das Spiel wurde nicht gestartet: das System konnte nicht ausführen</translation>
    </message>
    <message>
        <source>The game was not started: there is no</source>
        <translation>Das Spiel wurde nicht gestartet: es gibt kein</translation>
    </message>
    <message>
        <source>The game's folder cannot change while the game is running.</source>
        <translation>Der Ordner des Spiels kann sich nicht ändern, während das Spiel läuft.</translation>
    </message>
    <message>
        <source>The hash table was reloaded from</source>
        <translation>Die Hashtabelle wurde neu geladen aus</translation>
    </message>
    <message>
        <source>The last check of the Zorv directory failed. Please select the Zorv directory.</source>
        <translation>Die letzte Prüfung des Zorv-Ordners ist fehlgeschlagen. Bitte wählen Sie den Zorv-Ordner.</translation>
    </message>
    <message>
        <source>The localized files are marked as copied once it has run.</source>
        <translation>Die lokalisierten Dateien werden als kopiert markiert, sobald es gelaufen ist.</translation>
    </message>
    <message>
        <source>The path leads through %1, which is a file, not a folder. %2 names it: set %3 to a folder (or leave it unset for the usual one) and start Quorrel again.</source>
        <translation>Der Pfad führt durch %1, das eine Datei ist, kein Ordner. %2 nennt sie: setzen Sie %3 auf einen Ordner (oder lassen Sie es für den üblichen ungesetzt) und starten Sie Quorrel erneut.</translation>
    </message>
    <message>
        <source>The path leads through %1, which is a file, not a folder. Move that file away or choose another place, and try again.</source>
        <translation>Der Pfad führt durch %1, das eine Datei ist, kein Ordner. Verschieben Sie diese Datei oder wählen Sie einen anderen Ort, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The repair cannot use %1:</source>
        <translation>Die Reparatur kann %1 nicht verwenden:</translation>
    </message>
    <message>
        <source>The report as one HTML file that any browser opens</source>
        <translation>Der Bericht als eine HTML-Datei, die jeder Browser öffnet</translation>
    </message>
    <message>
        <source>The report could not be deleted:</source>
        <translation>Der Bericht konnte nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>The report could not be read:</source>
        <translation>Der Bericht konnte nicht gelesen werden:</translation>
    </message>
    <message>
        <source>The report's errors and the ends of the logs as BBCode for classic forums, on the clipboard, your home folder left out</source>
        <translation>Die Fehler des Berichts und die Enden der Protokolle als BBCode für klassische Foren in der Zwischenablage, ohne Ihren Benutzerordner</translation>
    </message>
    <message>
        <source>The report's errors and the ends of the logs as Markdown, on the clipboard, your home folder left out</source>
        <translation>Die Fehler des Berichts und die Enden der Protokolle als Markdown in der Zwischenablage, ohne Ihren Benutzerordner</translation>
    </message>
    <message>
        <source>The report's errors and the ends of the logs, on the clipboard, your home folder left out</source>
        <translation>Die Fehler des Berichts und die Enden der Protokolle in der Zwischenablage, ohne Ihren Benutzerordner</translation>
    </message>
    <message>
        <source>The reports folder could not be opened: no file manager was found.</source>
        <translation>Der Berichtsordner konnte nicht geöffnet werden: es wurde kein Dateimanager gefunden.</translation>
    </message>
    <message>
        <source>The reports saved for this game: open, copy, export, delete or compare</source>
        <translation>Die für dieses Spiel gespeicherten Berichte: öffnen, kopieren, exportieren, löschen oder vergleichen</translation>
    </message>
    <message>
        <source>The search stopped early: %1. A game in a place it did not reach is not listed: select its folder in the tree below.</source>
        <translation>Die Suche hat früh aufgehört: %1. Ein Spiel an einem Ort, den sie nicht erreicht hat, fehlt in der Liste: wählen Sie seinen Ordner im Baum unten.</translation>
    </message>
    <message>
        <source>The selected directory contains the game</source>
        <translation>Der gewählte Ordner enthält das Spiel</translation>
    </message>
    <message>
        <source>The settings were not saved.</source>
        <translation>Die Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>There is no earlier report of this game to compare with.</source>
        <translation>Es gibt keinen früheren Bericht dieses Spiels zum Vergleichen.</translation>
    </message>
    <message>
        <source>There is no hash table either:</source>
        <translation>Es gibt auch keine Hashtabelle:</translation>
    </message>
    <message>
        <source>There is no repair to undo: the game's backups folder holds none.</source>
        <translation>Es gibt keine Reparatur zum Rückgängigmachen: der Sicherungsordner des Spiels enthält keine.</translation>
    </message>
    <message>
        <source>There is no report to save yet: Edit -&gt; Generate report makes one.</source>
        <translation>Es gibt noch keinen Bericht zum Speichern: Bearbeiten -&gt; Bericht erstellen erstellt einen.</translation>
    </message>
    <message>
        <source>There is no report to share yet: Edit -&gt; Generate report makes one.</source>
        <translation>Es gibt noch keinen Bericht zum Weitergeben: Bearbeiten -&gt; Bericht erstellen erstellt einen.</translation>
    </message>
    <message>
        <source>There is no saved build hash table to restore:</source>
        <translation>Es gibt keine gespeicherte Build-Hashtabelle zum Wiederherstellen:</translation>
    </message>
    <message>
        <source>This folder cannot be chosen: a name on its path holds a backslash (\), which this tool takes for a separator, so that its path would name another folder.</source>
        <translation>Dieser Ordner kann nicht gewählt werden: ein Name auf seinem Pfad enthält einen Backslash (\), den dieses Programm als Trenner liest, sodass sein Pfad einen anderen Ordner nennen würde.</translation>
    </message>
    <message>
        <source>This folder does not hold engine.exe, the game's program:</source>
        <translation>Dieser Ordner enthält keine engine.exe, das Programm des Spiels:</translation>
    </message>
    <message>
        <source>This has to be checked for localized (european) versions of Zorv</source>
        <translation>Für lokalisierte (europäische) Versionen von Zorv ankreuzen</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Undo last repair</source>
        <translation>Letzte Reparatur rückgängig machen</translation>
    </message>
    <message>
        <source>Yes: choose the archive (.zip, .7z, .tar, .tar.gz, .tar.xz).</source>
        <translation>Ja: das Archiv wählen (.zip, .7z, .tar, .tar.gz, .tar.xz).</translation>
    </message>
    <message>
        <source>You have no rights to write in the folder %1 (a folder under Program Files needs an administrator's). Run Quorrel once as administrator (right-click it, Run as administrator), or give your account write rights to that folder (its Properties, Security), and save again.</source>
        <translation>Sie haben keine Schreibrechte im Ordner %1 (ein Ordner unter Programme braucht die eines Administrators). Starten Sie Quorrel einmal als Administrator (Rechtsklick, Als Administrator ausführen) oder geben Sie Ihrem Konto Schreibrechte für diesen Ordner (seine Eigenschaften, Sicherheit) und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>You have no rights to write in the folder %1 of your home: it belongs to %2, not to you (%3), as a program run as root leaves it. Make it yours again with: sudo chown -R %4 %5, then save again; running Quorrel as root would only leave more such files.</source>
        <translation>Sie haben keine Schreibrechte im Ordner %1 Ihres Benutzerordners: er gehört %2, nicht Ihnen (%3), wie ein als root gestartetes Programm ihn hinterlässt. Machen Sie ihn wieder zu Ihrem mit: sudo chown -R %4 %5, und speichern Sie erneut; Quorrel als root zu starten, hinterließe nur mehr solcher Dateien.</translation>
    </message>
    <message>
        <source>You have no rights to write in the folder %1 of your home: it is yours and its permissions (%2) allow writing, so the file system refuses it (mounted read-only, or an attribute such as chattr +i). Check it with: lsattr -d %3 and findmnt -T %4.</source>
        <translation>Sie haben keine Schreibrechte im Ordner %1 Ihres Benutzerordners: er gehört Ihnen und seine Rechte (%2) erlauben das Schreiben, also verweigert es das Dateisystem (schreibgeschützt eingehängt oder ein Attribut wie chattr +i). Prüfen Sie es mit: lsattr -d %3 und findmnt -T %4.</translation>
    </message>
    <message>
        <source>You have no rights to write in the folder %1 of your home: it is yours, but its permissions (%2) do not let you write in it. Allow it with: chmod u+rwx %3, then save again.</source>
        <translation>Sie haben keine Schreibrechte im Ordner %1 Ihres Benutzerordners: er gehört Ihnen, aber seine Rechte (%2) lassen Sie nicht darin schreiben. Erlauben Sie es mit: chmod u+rwx %3, und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>You have no rights to write in the folder %1. Run Quorrel once as administrator (root), or give your user write rights to that folder (chown or chmod), and save again.</source>
        <translation>Sie haben keine Schreibrechte im Ordner %1. Starten Sie Quorrel einmal als Administrator (root) oder geben Sie Ihrem Benutzer Schreibrechte für diesen Ordner (chown oder chmod) und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>Your character is here</source>
        <translation>Ihre Figur ist hier</translation>
    </message>
    <message>
        <source>Your ship is here</source>
        <translation>Ihr Schiff ist hier</translation>
    </message>
    <message>
        <source>Zorv found</source>
        <translation>Zorv gefunden</translation>
    </message>
    <message>
        <source>Zorv found!</source>
        <translation>Zorv gefunden!</translation>
    </message>
    <message>
        <source>Zorv version</source>
        <translation>Zorv-Version</translation>
    </message>
    <message>
        <source>ZorvDirectory</source>
        <translation>Zorv-Ordner</translation>
    </message>
    <message>
        <source>compile.log</source>
        <translation>compile.log</translation>
    </message>
    <message>
        <source>engine.ini</source>
        <translation>engine.ini</translation>
    </message>
    <message>
        <source>error.log</source>
        <translation>error.log</translation>
    </message>
    <message>
        <source>game running: %1 error so far, %2 distinct</source>
        <translation>Spiel läuft: bisher %1 Fehler, %2 verschiedene</translation>
    </message>
    <message>
        <source>game running: %1 errors so far, %2 distinct</source>
        <translation>Spiel läuft: bisher %1 Fehler, %2 verschiedene</translation>
    </message>
    <message>
        <source>it looked at %1 folder entries, the most it looks at</source>
        <translation>sie sah %1 Ordnereinträge an, so viele sie höchstens ansieht</translation>
    </message>
    <message>
        <source>it ran for %1 second, the longest it runs</source>
        <translation>sie lief %1 Sekunde, so lange sie höchstens läuft</translation>
    </message>
    <message>
        <source>it ran for %1 seconds, the longest it runs</source>
        <translation>sie lief %1 Sekunden, so lange sie höchstens läuft</translation>
    </message>
    <message>
        <source>system.log</source>
        <translation>system.log</translation>
    </message>
    <message>
        <source>under [Main] as Launcher=&lt;its path&gt;.</source>
        <translation>unter [Main] als Launcher=&lt;sein Pfad&gt;.</translation>
    </message>
</context>
</TS>
