#pragma once

#include <cstdint>

/// A date and time in the packed form of hash tables (FAT fields, two-second steps), as a
/// test writes it by hand.
constexpr std::int32_t packed(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(year - 1980) << 25) |
        (static_cast<std::uint32_t>(month) << 21) | (static_cast<std::uint32_t>(day) << 16) |
        (static_cast<std::uint32_t>(hour) << 11) | (static_cast<std::uint32_t>(minute) << 5) |
        static_cast<std::uint32_t>(second / 2));
}
