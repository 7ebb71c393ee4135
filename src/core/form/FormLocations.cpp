#include "core/form/TMainForm.h"
#include "settings/StartLocation.h"

namespace {

// The entry that names the saved start: the location and its harbour, else the location
// alone; among equals the one shown now, else the first. -1 when no entry names it.
int savedEntry(const std::vector<std::string>& items, const std::string& location,
               const std::string& harbour, int shown) {
    if (location.empty()) {
        return -1;
    }
    int best = -1;
    int bestScore = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const settings::StartLocation entry = settings::chooseStartLocation(items, i);
        if (entry.location != location) {
            continue;
        }
        const int score = !entry.harbour || *entry.harbour == harbour ? 2 : 1;
        const int index = static_cast<int>(i);
        if (score > bestScore || (score == bestScore && index == shown)) {
            best = index;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

void TMainForm::FillLocationList() {
    std::vector<std::string> items;
    for (const auto line : m4Locations.lines()) {
        items.emplace_back(line);
    }
    // Filling is no choice: an entry is only shown, and no notification runs. The saved start
    // location where the list has it, else the second line.
    int shown = savedEntry(items, e4StartLocation.text(), e4StartHarbour.text(), -1);
    if (shown < 0) {
        shown = items.size() > 1 ? 1 : -1;
    }
    cb4StartLocation.setItems(std::move(items), shown);
}

void TMainForm::showSavedStartLocation() {
    const int shown = cb4StartLocation.itemIndex();
    const int saved =
        savedEntry(cb4StartLocation.items(), e4StartLocation.text(), e4StartHarbour.text(), shown);
    if (saved >= 0 && saved != shown) {
        // Shown, not chosen: no notification runs, as when the list is filled.
        cb4StartLocation.setItems(cb4StartLocation.items(), saved);
    }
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
