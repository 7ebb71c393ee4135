/*
 * Offers the lines of the locations pane as start locations and copies the chosen one into the
 * setting fields, which reach disk only with a save.
 */
#include "core/form/TMainForm.h"
#include "settings/StartLocation.h"

void TMainForm::FillLocationList() {
    std::vector<std::string> items;
    for (const auto line : m4Locations.lines()) {
        items.emplace_back(line);
    }
    // Filling is no choice: the second line is only shown, and no notification runs.
    const int shown = items.size() > 1 ? 1 : -1;
    // Three lines show index 1; a single line gives -1, so none is shown.
    cb4StartLocation.setItems(std::move(items), shown);
}

void TMainForm::a4InitialiseLocationListExecute() {
    FillLocationList();
}

void TMainForm::cb4StartLocationSelect() {
    const int index = cb4StartLocation.itemIndex();
    if (index < 0) {
        return;
    }
    const settings::StartLocation chosen =
        settings::chooseStartLocation(cb4StartLocation.items(), static_cast<std::size_t>(index));
    addLog("    Starting location for new games set to \"" + chosen.shown + "\"");
    e4StartLocation.setText(chosen.location);
    // Without a harbour of its own, the choice leaves the harbour field unchanged.
    if (chosen.harbour) {
        e4StartHarbour.setText(*chosen.harbour);
    }
    cb4changeStartlocation.setChecked(chosen.enabled);
}
