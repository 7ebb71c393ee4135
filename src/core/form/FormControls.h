#pragma once

#include "core/controls/Action.h"
#include "core/controls/CheckBox.h"
#include "core/controls/ComboBox.h"
#include "core/controls/EditBox.h"
#include "core/controls/FolderTree.h"
#include "core/controls/PageSet.h"
#include "core/controls/Pane.h"
#include "core/controls/Panel.h"

/// The controls of the one window as models: its panes (but the protocol's, which the form
/// keeps to itself), the boxes of its pages, the pages themselves and the actions. The form
/// holds them and runs their operations; the view binds to each.
struct FormControls {
    FormControls();

    // --- Panes ---------------------------------------------------------------------------
    Pane m4Report;
    Pane m4Doku;
    Pane m4BuildSettings;
    Pane m4EngineIni;
    Pane m4ErrorLog;
    Pane m4CompileLog;
    Pane m4SystemLog;
    Pane m4Locations;
    Pane m4Hashes;

    // --- Settings page -------------------------------------------------------------------
    CheckBox cb4Euro;
    CheckBox cb4EuroFiles;
    CheckBox cb4Debug;
    EditBox e4Firstname;
    EditBox e4Lastname;
    EditBox e4StartGold;
    ComboBox cb4StartLocation;
    CheckBox cb4changeStartlocation;
    EditBox e4StartLocation;
    EditBox e4StartHarbour;

    // --- Directory page ------------------------------------------------------------------
    FolderTree stv4ZorvDirectory;
    EditBox m4ZorvDirectory;
    CheckBox cb4ZorvDirectory;

    // --- Hashes page ---------------------------------------------------------------------
    FolderTree stv4Codebase;
    Panel sp4Hashes;
    /// The width of the page ts4Hashes, as the view keeps it up to date.
    int ts4HashesWidth = 0;

    // --- Games found on this computer ---------------------------------------------------
    /// The folders where the game was found, best first; the user's choice of one is taken
    /// as a choice of that folder in stv4ZorvDirectory.
    ComboBox lb4FoundGames;

    // --- Pages, tool bar, status bar -----------------------------------------------------
    PageSet PageControl;
    PageSet pc4System;
    Panel p4Separator;
    EditBox StatusBar;
    /// The application's current hint (the long hint under the pointer or of the highlighted
    /// menu entry), as the view reports it.
    EditBox ApplicationHint;
    /// The action that tool bar button 6 shows (a4Disabled or a4GenerateBuildHashTable).
    Action* tb4GenerateBuildHashTable = nullptr;

    // --- Actions -------------------------------------------------------------------------
    Action a4StartGame;
    Action a4Analyse;
    Action a4SaveSettings;
    Action a4ReadSetting;
    Action a4GenerateLocalHashtable;
    Action a4GenerateBuildHashTable;
    Action a4RestoreBuildHashTable;
    Action a4InitialiseLocationList;
    Action a4DeLocalizeBat;
    Action a4AdvancedMode;
    Action a4SearchZorvDirectory;
    Action a4Exit;
    Action a4DefaultSize;
    Action a4MinSize;
    Action a4LoadConfig;
    Action a4SaveConfig;
    Action a4AuditGameFiles;
    Action a4RepairGameFiles;
    Action a4UndoLastRepair;
    /// The Report page's offer of a repair after an audit found changed or missing files.
    Action a4RepairFromReport;
    Action a4OpenReportsFolder;
    Action a4SaveReportAs;
    Action a4CopyReportMarkdown;
    Action a4CopyReportBBCode;
    Action a4ExportReportHtml;
    Action a4Reports;
    Action a4Disabled;
};
