#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The rules of the build settings header (program\BuildSettings.h): which lines carry a
// setting, what value they carry, and the line that stores a value. Players' headers are
// full of hand-made variants, so a line carries a setting whenever it contains the marker
// with the marker's exact letter case, commented-out lines included. The marker must be a
// whole word, though: "#define EURO_RATE 2" is another define, which the writer must never
// turn into the EURO setting.
namespace settings {

enum class Setting {
    EnableQuorrel,
    EuroFiles,
    Euro,
    Location,
    Harbour,
    Firstname,
    Lastname,
    StartMoney,
};

enum class ValueKind {
    Flag,   // on exactly when the raw value is "1"
    Quoted, // the text between the first double quote and the next one
    Plain,  // the raw value as it stands
};

struct HeaderSetting {
    Setting setting;
    std::string_view marker;
    ValueKind kind;
};

/// The recognised settings in the order the writer replaces them.
const std::array<HeaderSetting, 8>& writerSettings();

/// The line with every run of blanks (or of tabs) shrunk to one and every tab made a
/// blank: the form in which markers are looked for and fields are counted.
std::string spacedLine(std::string_view line);

/// Whether the spaced line holds the marker as a whole word: followed by a blank or by the
/// end of the line (a tab has become a blank in the spaced line).
bool hasMarker(std::string_view spacedLine, std::string_view marker);

/// Field 3 of the spaced line, fields being separated by single blanks.
std::string rawValue(std::string_view line);
bool flagValue(std::string_view rawValue);
/// The text after the first double quote up to the next one (or the end); empty when the
/// raw value holds no double quote.
std::string quotedValue(std::string_view rawValue);

/// What one line sets: the setting, and its value as a flag or a text.
struct SettingValue {
    Setting setting;
    bool flag = false;
    std::string text;

    bool operator==(const SettingValue&) const = default;
};

/// Every setting that the line carries, in the reader's order.
std::vector<SettingValue> readHeaderLine(std::string_view line);

/// The values of the Settings page that the writer stores.
struct SettingValues {
    bool enableQuorrel = false;
    bool euroFiles = false;
    bool euro = false;
    std::string location;
    std::string harbour;
    std::string firstname;
    std::string lastname;
    std::string startMoney;
};

/// The whole line that stores the setting's value: the marker, a blank and "1"/"0", the
/// text in double quotes, or the plain text. Texts go in as they stand, unescaped.
std::string replacementLine(const HeaderSetting& setting, const SettingValues& values);

/// The line after the writer's tests, each of which sees the line as the earlier ones
/// left it.
std::string applySettingsToLine(std::string_view line, const SettingValues& values);

/// Every line through applySettingsToLine; the writer never adds or removes a line.
std::vector<std::string> applySettings(const std::vector<std::string_view>& lines,
                                       const SettingValues& values);

/// The settings whose line the writer puts into these lines, each once, in the writer's
/// order: only their values reach the header.
std::vector<Setting> writtenSettings(const std::vector<std::string_view>& lines,
                                     const SettingValues& values);

/// Whether the value keeps the header valid C source once the writer puts it in: a quoted
/// text holds no double quote, backslash or line break (it would end or escape the string
/// literal, or split the line); the plain gold value is a whole number, digits with an
/// optional leading minus. Flags are always sound.
bool soundValue(const HeaderSetting& setting, std::string_view value);

/// The settings among those written whose values are not sound, in the writer's order.
std::vector<Setting> unsoundSettings(const std::vector<std::string_view>& lines,
                                     const SettingValues& values);

} // namespace settings
