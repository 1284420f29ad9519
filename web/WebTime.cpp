// mktime() for the web build. The toolchain's own (emscripten 3.1.6, written
// in JavaScript) returns the right instant but does not write the normalised
// date back into the struct tm: 2023-12-31 23:59:60 comes back as a time in
// 2023-01-01, so dates made from out-of-range fields (a day past the end of a
// month, a second past a minute) would read wrong in the browser. This one
// normalises the fields itself, finds the instant through the local offset,
// and writes the local time of that instant back, as the C standard asks.
// Linked into the engine of the web build only (web/Web.cmake).
#include <ctime>

namespace {

long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = FloorDiv(y, 400);
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

extern "C" std::time_t mktime(std::tm* tm) {
    long long year = tm->tm_year + 1900LL;
    long long month = tm->tm_mon;
    year += FloorDiv(month, 12);
    month -= FloorDiv(month, 12) * 12;
    const long long days = DaysFromCivil(year, month + 1, 1) + (tm->tm_mday - 1LL);
    // The wall-clock reading in seconds, as if the zone were UTC.
    const long long wall = days * 86400 + tm->tm_hour * 3600LL + tm->tm_min * 60LL + tm->tm_sec;
    // The instant is the wall reading less the zone's offset at that instant;
    // two rounds settle a change of offset (summer time) in between.
    std::time_t t = static_cast<std::time_t>(wall);
    std::tm probe{};
    for (int round = 0; round < 2; ++round) {
        std::time_t at = t;
        if (!localtime_r(&at, &probe)) return static_cast<std::time_t>(-1);
        t = static_cast<std::time_t>(wall - probe.tm_gmtoff);
    }
    if (!localtime_r(&t, tm)) return static_cast<std::time_t>(-1);
    return t;
}
