// A moment of local calendar time: the date and time of day as the player's
// clock shows them, with the same moment in seconds since the Unix epoch for
// arithmetic ("twenty seconds from now", "how long until then").
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    std::int64_t epochSeconds = 0;

    // The local date and time of a moment.
    static DateTime FromEpochSeconds(std::int64_t seconds);
    // The moment a local date and time names; fields out of their range
    // carry over (minute 75 is the next hour's 15), as the C library does.
    static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    DateTime AddSeconds(std::int64_t seconds) const { return FromEpochSeconds(epochSeconds + seconds); }
    // Whole seconds from `earlier` to this moment (negative if it is later).
    std::int64_t SecondsSince(const DateTime& earlier) const { return epochSeconds - earlier.epochSeconds; }
    // "2024-03-09 14:05:00", for logs and messages.
    std::string ToString() const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace engine
