<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Quorrel</name>
    <message>
        <source>&amp;Minimale Größe</source>
        <translation>&amp;Minimum size</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Einstellen der Größe des Programmfensters und von Einzelnen Fensterelementen</source>
        <translation>Setting the size of the program window and of single parts of the window</translation>
    </message>
    <message>
        <source>Laden und Speichern der Konfiguration, Beenden des Programms</source>
        <translation>Loading and saving the configuration, ending the program</translation>
    </message>
    <message>
        <source>Protokoll aller bisher ausgeführten Funktionen</source>
        <translation>Protocol of all functions run so far</translation>
    </message>
</context>
</TS>
