/*
 * Reads build settings from the "#define" lines of a header and writes new values into them. Both
 * directions bring a line to single spaces first and then search it for the markers of a fixed
 * table. Reading takes the value from the third field, while writing replaces the whole line with
 * marker and value. writtenSettings runs the same replacement just to learn which settings the
 * lines carry, and unsoundSettings tests the values of those alone.
 */
#include "settings/BuildSettingsLines.h"

#include "util/_4str32.h"

namespace settings {

namespace {

// Every marker begins with it; a line without it carries no setting.
constexpr std::string_view directive = "#define";

// The order in which readHeaderLine returns settings when one line carries several.
constexpr std::array<HeaderSetting, 8> readerOrder{{
    {Setting::EnableQuorrel, "#define ENABLE_QUORREL", ValueKind::Flag},
    {Setting::EuroFiles, "#define QUORREL_EUROFILES", ValueKind::Flag},
    {Setting::Euro, "#define EURO", ValueKind::Flag},
    {Setting::Location, "#define QUORREL_LOCATION", ValueKind::Quoted},
    {Setting::Harbour, "#define QUORREL_HARBOUR", ValueKind::Quoted},
    {Setting::Firstname, "#define FIRSTNAME", ValueKind::Quoted},
    {Setting::Lastname, "#define LASTNAME", ValueKind::Quoted},
    {Setting::StartMoney, "#define START_MONEY", ValueKind::Plain},
}};

// Entries are taken from readerOrder so that each marker is spelled once. This order decides which
// marker wins when a line holds several, and it is also the order of writtenSettings.
constexpr std::array<HeaderSetting, 8> writerOrder{{
    readerOrder[0],
    readerOrder[2],
    readerOrder[1],
    readerOrder[3],
    readerOrder[4],
    readerOrder[5],
    readerOrder[6],
    readerOrder[7],
}};

bool flagOf(Setting setting, const SettingValues& values) {
    switch (setting) {
    case Setting::EnableQuorrel:
        return values.enableQuorrel;
    case Setting::EuroFiles:
        return values.euroFiles;
    case Setting::Euro:
        return values.euro;
    default:
        return false;
    }
}

// The reference points into values and lives no longer than it does. A flag setting would get
// startMoney from the default, so callers check the kind first.
const std::string& textOf(Setting setting, const SettingValues& values) {
    switch (setting) {
    case Setting::Location:
        return values.location;
    case Setting::Harbour:
        return values.harbour;
    case Setting::Firstname:
        return values.firstname;
    case Setting::Lastname:
        return values.lastname;
    default:
        return values.startMoney;
    }
}

} // namespace

// The marker must end at a space or at the end of the line: "#define EURO" is not found in
// "#define EUROPE 1", because a "P" follows. After such a miss the search goes on one character
// further, as a later occurrence may still fit.
bool hasMarker(std::string_view spacedLine, std::string_view marker) {
    for (std::size_t at = spacedLine.find(marker); at != std::string_view::npos;
         at = spacedLine.find(marker, at + 1)) {
        const std::size_t after = at + marker.size();
        if (after == spacedLine.size() || spacedLine[after] == ' ') {
            return true;
        }
    }
    return false;
}

const std::array<HeaderSetting, 8>& writerSettings() {
    return writerOrder;
}

std::string spacedLine(std::string_view line) {
    return TranslateChars(CollapseRepeats(line, " \t"), "\t", " ");
}

std::string rawValue(std::string_view line) {
    // Fields count from one: in "#define EURO 1" the value 1 is the third.
    return ExtractField(spacedLine(line), " ", 3);
}

// Anything but exactly "1" is off, including an empty value and "01".
bool flagValue(std::string_view rawValue) {
    return rawValue == "1";
}

// Splitting at the quotes makes the text before the opening quote field one, even when it is
// empty, so "Kiel" in quotes yields Kiel as field two.
std::string quotedValue(std::string_view rawValue) {
    return ExtractField(rawValue, "\"", 2);
}

std::vector<SettingValue> readHeaderLine(std::string_view line) {
    std::vector<SettingValue> found;
    // Most lines carry no setting; spare them the field splitting.
    if (line.find(directive) == std::string_view::npos) {
        return found;
    }
    // A marker is looked for where the value is taken from: in the spaced line, so that
    // "#define<tab>EURO" carries the setting as "#define EURO" does.
    const std::string spaced = spacedLine(line);
    const std::string raw = ExtractField(spaced, " ", 3);
    // The loop does not stop at a match: each marker found adds an entry, and all of them share
    // the one raw value.
    for (const HeaderSetting& s : readerOrder) {
        if (!hasMarker(spaced, s.marker)) {
            continue;
        }
        switch (s.kind) {
        case ValueKind::Flag:
            found.push_back({s.setting, flagValue(raw), {}});
            break;
        case ValueKind::Quoted:
            found.push_back({s.setting, false, quotedValue(raw)});
            break;
        case ValueKind::Plain:
            found.push_back({s.setting, false, raw});
            break;
        }
    }
    return found;
}

// Nothing of the old line survives, neither its spacing nor a trailing comment. With euro set the
// result is "#define EURO 1". Text goes in unescaped, which is why soundValue exists.
std::string replacementLine(const HeaderSetting& setting, const SettingValues& values) {
    std::string line(setting.marker);
    line += ' ';
    switch (setting.kind) {
    case ValueKind::Flag:
        line += flagOf(setting.setting, values) ? '1' : '0';
        break;
    case ValueKind::Quoted:
        line += '"';
        line += textOf(setting.setting, values);
        line += '"';
        break;
    case ValueKind::Plain:
        line += textOf(setting.setting, values);
        break;
    }
    return line;
}

namespace {

/// The writer's tests on one line; each replacement is reported to the visitor.
template <typename Replaced>
std::string applyToLine(std::string_view line, const SettingValues& values, Replaced replaced) {
    std::string current(line);
    // A line without the directive comes back byte for byte, with its tabs and repeated blanks.
    if (current.find(directive) == std::string::npos) {
        return current;
    }
    std::string spaced = spacedLine(current);
    for (const HeaderSetting& s : writerOrder) {
        if (hasMarker(spaced, s.marker)) {
            current = replacementLine(s, values);
            // Later markers are tested against the new line, not the old one. "#define EURO 1
            // #define START_MONEY 5" becomes the EURO line alone, and START_MONEY is then neither
            // found nor reported.
            spaced = spacedLine(current);
            replaced(s);
        }
    }
    return current;
}

const HeaderSetting& headerSetting(Setting setting) {
    for (const HeaderSetting& s : writerOrder) {
        if (s.setting == setting) {
            return s;
        }
    }
    // unsoundSettings passes only settings taken from writerOrder, so its lookups end inside the
    // loop.
    return writerOrder.front();
}

} // namespace

std::string applySettingsToLine(std::string_view line, const SettingValues& values) {
    return applyToLine(line, values, [](const HeaderSetting&) {});
}

// Result line i belongs to input line i; no line is added or dropped.
std::vector<std::string> applySettings(const std::vector<std::string_view>& lines,
                                       const SettingValues& values) {
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const std::string_view line : lines) {
        result.push_back(applySettingsToLine(line, values));
    }
    return result;
}

std::vector<Setting> writtenSettings(const std::vector<std::string_view>& lines,
                                     const SettingValues& values) {
    std::array<bool, writerOrder.size()> written{};
    for (const std::string_view line : lines) {
        applyToLine(line, values, [&](const HeaderSetting& s) {
            // The index comes from the address of s, so applyToLine must hand over the element of
            // writerOrder itself; a copy would give a meaningless distance.
            written[static_cast<std::size_t>(&s - writerOrder.data())] = true;
        });
    }
    // Each setting appears once, in writer order, however many lines carry it.
    std::vector<Setting> result;
    for (std::size_t i = 0; i < writerOrder.size(); ++i) {
        if (written[i]) {
            result.push_back(writerOrder[i].setting);
        }
    }
    return result;
}

bool soundValue(const HeaderSetting& setting, std::string_view value) {
    switch (setting.kind) {
    case ValueKind::Flag:
        return true;
    case ValueKind::Quoted:
        // A quote would end the literal early, a backslash would start an escape and a line break
        // would split the define. An empty text passes.
        return value.find_first_of("\"\\\r\n") == std::string_view::npos;
    case ValueKind::Plain: {
        // One leading minus is allowed, then at least one digit: "-250" passes, while "-", "+5"
        // and an empty value do not. The size of the number is not limited here.
        const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    }
    }
    return false;
}

std::vector<Setting> unsoundSettings(const std::vector<std::string_view>& lines,
                                     const SettingValues& values) {
    std::vector<Setting> unsound;
    // A bad value for a setting that no line carries is not reported, since it would never be
    // written.
    for (const Setting setting : writtenSettings(lines, values)) {
        const HeaderSetting& s = headerSetting(setting);
        if (s.kind != ValueKind::Flag && !soundValue(s, textOf(setting, values))) {
            unsound.push_back(setting);
        }
    }
    return unsound;
}

} // namespace settings
