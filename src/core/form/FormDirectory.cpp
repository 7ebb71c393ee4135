#include "core/form/TMainForm.h"
#include "game/GameLaunch.h"
#include "platform/CodePage.h"
#include "platform/Ini.h"
#include "platform/PathText.h"
#include "platform/Paths.h"
#include "util/_4str32.h"

std::string unnameableFolderText(std::string_view path) {
    return "This folder cannot be chosen: a name on its path holds a backslash (\\), which "
           "this tool takes for a separator, so that its path would name another folder."
           "\r" +
           std::string(path);
}

void TMainForm::a4SearchZorvDirectoryExecute() {
    const int page = PageControl.indexOf("ts4ZorvDirectorySelect");
    // The player who already looks at the page needs no box to be told where to choose.
    const bool shown = PageControl.tabVisible(page) && PageControl.activeIndex() == page;
    PageControl.setTabVisible(page, true);
    PageControl.setActiveIndex(page);
    searchGames();
    if (!shown) {
        dialogs().inform("Please select the directory where Zorv is installed.");
    }
    // The tree is the page's one control that takes input.
    stv4ZorvDirectory.takeFocus();
}

void TMainForm::stv4ZorvDirectoryBrowse() {
    // The strip below the tree shows the folder the user is on and whether it holds the game;
    // only a click, Enter or a double click takes it.
    const std::string& path = stv4ZorvDirectory.currentPath();
    const std::string engine =
        stv4ZorvDirectory.currentPathNameable() ? game::engineInFolder(path) : std::string();
    cb4ZorvDirectory.setChecked(!engine.empty() && platform::fileExists(engine));
    m4ZorvDirectory.setText(path);
}

void TMainForm::stv4ZorvDirectoryChange() {
    const std::string path = stv4ZorvDirectory.selectedPath();
    if (session_.holdsGameFiles()) {
        // The logs of the running game are read from the game directory once it ends.
        StatusBar.setText("The game's folder cannot change while the game is running.");
        return;
    }
    if (!stv4ZorvDirectory.selectedPathNameable()) {
        cb4ZorvDirectory.setChecked(false);
        m4ZorvDirectory.setText(path);
        dialogs().inform(unnameableFolderText(path));
        return;
    }
    const std::string engine = game::engineInFolder(path);
    if (!engine.empty() && platform::fileExists(engine)) {
        GameDirectory = NormalizePath(path, "\\");
        platform::setCurrentDirectory(GameDirectory);
        cb4ZorvDirectory.setChecked(true);
        // A failed write raises here: nothing after it happens, as nothing was announced.
        platform::writeProfileString(files_.configFileName, "Zorv", "ZorvDirectory", GameDirectory,
                                     saves_);
        dialogs().inform("Zorv found!");
        if (!systemMode()) {
            PageControl.setActiveIndex(0);
            PageControl.setTabVisible(PageControl.indexOf("ts4ZorvDirectorySelect"), false);
        }
        addLog("    Zorv found in " + GameDirectory);
        CheckGameDirectory();
        // The first start's guidance has done its job once the game is found.
        SetStatusText();
    } else {
        cb4ZorvDirectory.setChecked(false);
    }
    m4ZorvDirectory.setText(path);
}

void TMainForm::chooseGameFolder(std::string path, bool nameable) {
    // The game's program itself stands for its folder.
    if (!platform::directoryExists(path) && platform::fileExists(path) &&
        platform::compareText(platform::fileNamePart(path), "engine.exe") == 0) {
        path = std::string(platform::folderOf(path));
    }
    const std::string engine = nameable ? game::engineInFolder(path) : std::string();
    if (nameable && (engine.empty() || !platform::fileExists(engine))) {
        // Away from the page the tree's answer would not be seen.
        dialogs().inform("This folder does not hold engine.exe, the game's program:\r" +
                         platform::shownPath(path) +
                         "\r\rPlease choose the folder where Zorv is installed.");
    }
    stv4ZorvDirectory.userSelect(std::move(path), nameable);
}

void TMainForm::bt4BrowseZorvDirectoryClick() {
    const std::string& shown = stv4ZorvDirectory.currentPath();
    const std::string start = !shown.empty() ? shown : GameDirectory;
    const auto chosen =
        dialogs().chooseFolder("Select the directory where Zorv is installed", start);
    if (chosen) {
        chooseGameFolder(chosen->path, chosen->nameable);
    }
}
