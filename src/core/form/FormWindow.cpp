#include "core/form/TMainForm.h"
#include "core/form/WindowDesign.h"
#include "game/GameLaunch.h"

namespace {
using namespace window_design;

// The tool bar: five buttons, two separators and the spacer.
constexpr int toolBarItemCount = 8;
// What the tool bar's border, the separators and the bar's own indent take.
constexpr int toolBarFrame = 22;

constexpr std::string_view goldRejectedStatus =
    "Gold takes a whole number only: digits, with a minus sign in front for a debt.";

} // namespace

void TMainForm::SetStatusText() {
    const std::string& hint = ApplicationHint.text();
    // What an operation said there (its result) stays until the pointer brings another hint:
    // closing a menu or a box, and coming back to the control that showed the last hint, bring
    // none.
    const bool resultShown = !StatusBar.text().empty() && StatusBar.text() != hintStatus_;
    if (resultShown && (hint.empty() || hint == shownHint_)) {
        return;
    }
    if (!hint.empty()) {
        shownHint_ = hint;
    }
    // Whenever no hint is shown, the bar says what goes on: the game runs, or (at a first
    // start, until the game is found) what the player has to do first.
    if (hint.empty() && gameRunning() && liveLogs_.counting()) {
        StatusBar.setText(
            game::runningErrorsStatus(liveLogs_.errors(), liveLogs_.distinctErrors()));
    } else if (hint.empty() && gameRunning()) {
        StatusBar.setText(std::string(game::GameRunningStatus));
    } else if (hint.empty() && firstStart_ && !gameFound_) {
        StatusBar.setText(std::string(game::ChooseGameFolderStatus));
    } else {
        StatusBar.setText(hint);
    }
    hintStatus_ = StatusBar.text();
}

void TMainForm::forgetResultStatus() {
    if (!StatusBar.text().empty() && StatusBar.text() != hintStatus_) {
        StatusBar.setText({});
    }
}

void TMainForm::a4DefaultSizeExecute() {
    emit resizeWindow(defaultWidth, defaultHeight);
}

void TMainForm::a4MinSizeExecute() {
    emit resizeWindow(minimumWidth, minimumHeight);
}

void TMainForm::FormResize(int toolBarWidth) {
    // Keeps the Exit button, which follows the spacer, at the bar's right end.
    p4Separator.setWidth(toolBarWidth - (toolBarItemCount - 3) * toolBarButtonWidth - toolBarFrame);
}

void TMainForm::FormShow(int toolBarWidth) {
    // The bar lays itself out once before the window is first displayed.
    FormResize(toolBarWidth + 1);
    FormResize(toolBarWidth);
}

void TMainForm::a4AdvancedModeExecute() {
    const int system = PageControl.indexOf("ts4System");
    if (PageControl.activeIndex() == system) {
        PageControl.setActiveIndex(0);
    }
    PageControl.setTabVisible(system, a4AdvancedMode.checked());
}

void TMainForm::PageControlChange() {
    PageControl.setTabVisible(PageControl.indexOf("ts4ZorvDirectorySelect"), systemMode());
}

void TMainForm::e4StartGoldRejected() {
    StatusBar.setText(std::string(goldRejectedStatus));
}
