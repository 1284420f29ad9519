// Conversions between local calendar time and epoch seconds, through the C
// library's time zone rules.
#include "engine/data/DateTime.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Converts between epoch seconds and local calendar fields, with the C library applying the time
// zone. Both directions end in this function, which undoes the offsets of `std::tm`: years count
// from 1900 and months from 0, so 124 and 2 become 2024 and March.
DateTime FromTm(const std::tm& local, std::int64_t seconds) {
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.epochSeconds = seconds;
    return d;
}

}  // namespace

DateTime DateTime::FromEpochSeconds(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return FromTm(local, seconds);
}

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // let the time zone rules decide
    // Besides returning the seconds, mktime rewrites `local` with normalised fields, so January 32
    // comes back as February 1 and the result agrees with its `epochSeconds`.
    std::time_t t = std::mktime(&local);
    return FromTm(local, static_cast<std::int64_t>(t));
}

std::string DateTime::ToString() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

}  // namespace engine
