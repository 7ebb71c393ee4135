#pragma once

#include <optional>
#include <string>
#include <vector>

// The location list: one entry per line of the location file. A line that begins with a
// blank is a location of the nearest harbour line above it; any other line (an empty one,
// or one indented with a tab, included) is a harbour line.
namespace settings {

/// What choosing an entry of the list sets.
struct StartLocation {
    /// The entry as the protocol names it: without leading and trailing control characters
    /// and blanks.
    std::string shown;
    /// The entry without any blank: the location where a new game starts.
    std::string location;
    /// The entry itself or the nearest one above that is a harbour line; none when every one
    /// of them is a location line.
    std::optional<std::string> harbour;
    /// Whether the start location is used: not for the tutorial deck.
    bool enabled = true;

    bool operator==(const StartLocation&) const = default;
};

/// The start location of the entry at index (which must be an index of the list).
StartLocation chooseStartLocation(const std::vector<std::string>& entries, std::size_t index);

} // namespace settings
