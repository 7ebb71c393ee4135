#include "settings/StartLocation.h"

#include "platform/CodePage.h"
#include "util/_4str32.h"

namespace settings {

namespace {

// Only the blank indents: a tab-indented line is a harbour line like any other.
bool isLocationLine(const std::string& entry) {
    return !entry.empty() && entry.front() == ' ';
}

} // namespace

StartLocation chooseStartLocation(const std::vector<std::string>& entries, std::size_t index) {
    const std::string& entry = entries.at(index);
    StartLocation chosen;
    chosen.shown = TrimText(entry);
    chosen.location = RemoveChars(entry, " ");
    for (std::size_t i = index + 1; i-- > 0;) {
        if (!isLocationLine(entries[i])) {
            chosen.harbour = entries[i];
            break;
        }
    }
    chosen.enabled = platform::lowerCase(chosen.location) != "tutorial_deck";
    return chosen;
}

} // namespace settings
