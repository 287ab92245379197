/*
 * Turns command-line text into checked values; both parsers write their outputs only once the
 * whole text has passed.
 */
#include "app/options.h"

#include <cstdio>
#include <ctime>

#include "engine/core/text.h"

namespace kerbside {

bool ParseDate(const std::string& text, long long& unixSeconds, bool utc) {
    std::tm tm{};
    int y, mo, d, h = 12, mi = 0, s = 0;
    char tail = 0;
    // A date alone fills 3 fields and keeps the noon default; a full date and time fills 6.
    // "2026-03-01T12" fills 4 and is refused, and a character after the seconds lands in tail and
    // makes 7.
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if (n != 3 && n != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return false;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = utc ? timegm(&tm) : std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    unixSeconds = t;
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    auto parts = engine::Split(text, 'x');
    long long w = 0, h = 0;
    if (parts.size() != 2 || !engine::ParseInt(parts[0], w) || !engine::ParseInt(parts[1], h)) return false;
    if (w < 320 || h < 240 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace kerbside
