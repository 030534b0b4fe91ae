// The solar position: universal time of a local date, the equation of time, the declination
// and the azimuth and altitude with the atmosphere's refraction.

#include "KtSunParamsCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSunPi = 3.14159265358979323846;
// Kept in 64 bits because a whole date is counted in milliseconds: day 2451545 times 86400000 is
// about 2.1e14, far beyond 32 bits.
constexpr std::int64_t kSunMsPerDay = 86400000;
constexpr std::int64_t kSunMsPerHour = 3600000;

double sunRadians(double degrees)
{
    return degrees * kSunPi / 180.0;
}

double sunDegrees(double radians)
{
    return radians * 180.0 / kSunPi;
}

// Division rounding towards minus infinity, so that dates before day 0 split as after it.
std::int64_t sunFloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // C++ division truncates towards zero, so -1 / 86400000 gives 0. The step down makes it -1,
    // and the rest of the day becomes 86399999 instead of a negative time.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The Gregorian calendar date of a Julian day number.
void sunCalendarOf(std::int64_t day, std::int64_t &year, std::int64_t &month, std::int64_t &dom)
{
    // Works in whole numbers, first splitting off 400-year cycles of 146097 days, then years, then
    // months. Day 2451545 gives n = 68, i = 99 and j = 11, which ends as 1 January 2000.
    std::int64_t l = day + 68569;
    const std::int64_t n = sunFloorDiv(4 * l, 146097);
    l -= sunFloorDiv(146097 * n + 3, 4);
    const std::int64_t i = sunFloorDiv(4000 * (l + 1), 1461001);
    l = l - sunFloorDiv(1461 * i, 4) + 31;
    const std::int64_t j = sunFloorDiv(80 * l, 2447);
    dom = l - sunFloorDiv(2447 * j, 80);
    // j counts months from March as 1, so January and February arrive as 11 and 12. The quotient
    // is 1 for just these two and moves them into the next year.
    l = sunFloorDiv(j, 11);
    month = j + 2 - 12 * l;
    year = 100 * (n - 49) + i + l;
}

// The obliquity of the ecliptic corrected for nutation, degrees.
double sunObliquity(double t)
{
    const double omega = 125.04 - 1934.136 * t;
    // The nested divisions by 60 turn 23 degrees, 26 minutes and 21.448 seconds into degrees. At t
    // = 0 the corrected result is about 23.4378.
    const double mean =
            23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - 0.001813 * t))) / 60.0) / 60.0;
    return mean + 0.00256 * std::cos(sunRadians(omega));
}

// The geometric mean longitude of the sun, degrees in 0..360.
double sunMeanLongitude(double t)
{
    double l0 = 280.46646 + t * (36000.76983 + 0.0003032 * t);
    // fmod first: a damaged date must not make the loops below run for ever.
    l0 = std::fmod(l0, 360.0);
    while (l0 > 360.0)
        l0 -= 360.0;
    // fmod keeps the sign of its argument, so a negative longitude is still possible here: -10
    // becomes 350.
    while (l0 < 0.0)
        l0 += 360.0;
    return l0;
}

double sunMeanAnomaly(double t)
{
    // Not reduced to one turn, which is harmless because the callers use it in sines of whole
    // multiples.
    return 357.52911 + t * (35999.05029 - 0.0001537 * t);
}

} // namespace

void KtSunParamsCalc::addMilliseconds(KtDbDate &date, std::int64_t msecs)
{
    // Day and time are joined into one count and split again, so a negative step can cross
    // midnight: 01:00 less two hours becomes 23:00 on the day before. The day number must still
    // fit an int.
    const std::int64_t total = static_cast<std::int64_t>(date.julianDay()) * kSunMsPerDay
                               + date.msecsPastMidnight() + msecs;
    const std::int64_t day = sunFloorDiv(total, kSunMsPerDay);
    date.setJulianDate(static_cast<int>(day), static_cast<int>(total - day * kSunMsPerDay));
}

KtDbDate KtSunParamsCalc::utcDate(const KtDbDate &date, std::int32_t timeZone)
{
    KtDbDate utc(date);
    // A zone outside this range, or with minutes other than 0 and 30, returns the date unconverted
    // and reports nothing.
    if (timeZone < -12999 || timeZone > 13999)
        return utc;
    // The zone holds hours in the thousands and minutes in the tens: 5300 is 5 hours and 30
    // minutes, so 19800000 ms are subtracted. For a negative zone the same amount is added.
    const std::int32_t magnitude = std::abs(timeZone);
    const std::int32_t minutes = (magnitude / 10) % 100;
    if (minutes != 0 && minutes != 30)
        return utc;
    const std::int32_t hours = magnitude / 1000;
    const std::int64_t offset = hours * kSunMsPerHour + minutes * std::int64_t{60000};
    addMilliseconds(utc, timeZone >= 10 ? -offset : offset);
    return utc;
}

void KtSunParamsCalc::correctForDaylight(KtDbDate &date, bool daylightSaving, std::int32_t)
{
    // Summer time puts the local clock one hour ahead on either side of Greenwich, so universal
    // time is one hour earlier whatever the sign of the zone.
    if (daylightSaving)
        addMilliseconds(date, -kSunMsPerHour);
}

double KtSunParamsCalc::julianCenturies(const KtDbDate &universal)
{
    const std::int64_t total = static_cast<std::int64_t>(universal.julianDay()) * kSunMsPerDay
                               + universal.msecsPastMidnight();
    const std::int64_t day = sunFloorDiv(total, kSunMsPerDay);
    const std::int64_t msecs = total - day * kSunMsPerDay;
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t dom = 0;
    sunCalendarOf(day, year, month, dom);
    const std::int64_t h = msecs / kSunMsPerHour;
    const std::int64_t m = (msecs / 60000) % 60;
    const std::int64_t s = (msecs / 1000) % 60;
    // Milliseconds below a full second are dropped.
    const double hours = static_cast<double>(h) + static_cast<double>(m) / 60.0
                         + static_cast<double>(s) / 3600.0;
    double y = static_cast<double>(year);
    double mo = static_cast<double>(month);
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        y -= 1.0;
        mo += 12.0;
    }
    const double a = std::floor(y / 100.0);
    const double b = 2.0 - a + std::floor(a * 0.25);
    // For 1 January 2000, y is 1999, mo is 13 and b is -13, which gives 2451544.5, the midnight.
    // Twelve hours later the result below is exactly 0.
    const double jd = std::floor((y + 4716.0) * 365.25) + std::floor((mo + 1.0) * 30.6001)
                      + static_cast<double>(dom) + b - 1524.5;
    return (jd + hours / 24.0 - 2451545.0) / 36525.0;
}

double KtSunParamsCalc::calcEqTime(double t)
{
    const double epsilon = sunObliquity(t);
    const double l0 = sunRadians(sunMeanLongitude(t));
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double m = sunRadians(sunMeanAnomaly(t));
    double y = std::tan(sunRadians(epsilon) / 2.0);
    y *= y;
    const double value = y * std::sin(2.0 * l0) - 2.0 * e * std::sin(m)
                         + 4.0 * e * y * std::sin(m) * std::cos(2.0 * l0)
                         - 0.5 * y * y * std::sin(4.0 * l0) - 1.25 * e * e * std::sin(2.0 * m);
    // The series yields radians; the sun moves one degree in 4 minutes, so the result is in
    // minutes of time.
    return 4.0 * sunDegrees(value);
}

double KtSunParamsCalc::calcSunDecl(double t)
{
    const double omega = 125.04 - 1934.136 * t;
    const double epsilon = sunObliquity(t);
    const double l0 = sunMeanLongitude(t);
    const double m = sunRadians(sunMeanAnomaly(t));
    // The equation of the center, in degrees, turns the mean longitude into the true one. The next
    // step makes it apparent by correcting for aberration and nutation.
    const double c = std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t))
                     + std::sin(2.0 * m) * (0.019993 - 0.000101 * t) + std::sin(3.0 * m) * 0.000289;
    const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(sunRadians(omega));
    const double sine = std::sin(sunRadians(epsilon)) * std::sin(sunRadians(lambda));
    // Rounding could push the sine just past 1, where asin would return NaN.
    return sunDegrees(std::asin(std::max(-1.0, std::min(1.0, sine))));
}

KtGeVector3d KtSunParamsCalc::directionFrom(double azimuth, double altitude, double northDirection)
{
    // (0, 1, 0) about X by the altitude, then about Z by azimuth and north, right-handed.
    const double alt = sunRadians(altitude);
    double x = 0.0;
    double y = std::cos(alt);
    const double z = std::sin(alt);
    // The azimuth is converted from degrees, but the north direction is used as it comes and must
    // already be in radians.
    for (const double angle : {sunRadians(azimuth), northDirection}) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // Held apart because the next line still needs the old x.
        const double rx = x * c - y * s;
        y = x * s + y * c;
        x = rx;
    }
    // Negating x makes azimuth run clockwise seen from above: with north at 0 and altitude 0,
    // azimuth 0 gives (0, 1, 0) and 90 gives (1, 0, 0).
    return {-x, y, z};
}

void KtSunParamsCalc::CalcIt(const KtDbDate &date, bool daylightSaving, double longitude,
                             double latitude, std::int32_t timeZone, double northDirection)
{
    KtDbDate universal = utcDate(date, timeZone);
    correctForDaylight(universal, daylightSaving, timeZone);
    const double t = julianCenturies(universal);
    const double eqTime = calcEqTime(t);

    const std::int64_t total = static_cast<std::int64_t>(universal.julianDay()) * kSunMsPerDay
                               + universal.msecsPastMidnight();
    const std::int64_t msecs = total - sunFloorDiv(total, kSunMsPerDay) * kSunMsPerDay;
    const double h = static_cast<double>(msecs / kSunMsPerHour);
    const double m = static_cast<double>((msecs / 60000) % 60);
    const double s = static_cast<double>((msecs / 1000) % 60);
    // Minutes of true solar time. Longitude is in degrees, positive to the east, at 4 minutes
    // each.
    double trueSolar = h * 60.0 + m + s / 60.0 + longitude * 4.0 + eqTime;
    // As subtracting whole days until it is 1440 or less, without a loop a damaged place could
    // make endless.
    if (trueSolar > 1440.0) {
        trueSolar = std::fmod(trueSolar, 1440.0);
        // A value such as 2880 would stop at 1440 under repeated subtraction, so 0 is put back to
        // 1440 and the hour angle is 180, not -180.
        if (trueSolar == 0.0)
            trueSolar = 1440.0;
    }
    // Solar noon at 720 minutes gives 0, and 780 gives 15. A negative time of -60 gives -195,
    // which the wrap turns into 165.
    double hourAngle = trueSolar * 0.25 - 180.0;
    if (hourAngle < -180.0)
        hourAngle += 360.0;

    const double decl = sunRadians(calcSunDecl(t));
    const double lat = sunRadians(latitude);
    double cosZenith = std::sin(lat) * std::sin(decl)
                       + std::cos(lat) * std::cos(decl) * std::cos(sunRadians(hourAngle));
    cosZenith = std::max(-1.0, std::min(1.0, cosZenith));
    const double zenith = sunDegrees(std::acos(cosZenith));

    double azimuth = 0.0;
    const double denominator = std::cos(lat) * std::sin(sunRadians(zenith));
    // Close to a pole, or with the sun almost overhead or underfoot, the quotient is ill-defined,
    // so a fixed azimuth chosen by hemisphere replaces it.
    if (std::fabs(denominator) > 0.001) {
        double c = (std::sin(lat) * std::cos(sunRadians(zenith)) - std::sin(decl)) / denominator;
        if (std::fabs(c) > 1.0)
            c = c < 0.0 ? -1.0 : 1.0;
        // Clockwise from north. An angle of 120 gives 60 in the morning; in the afternoon it is
        // mirrored to -60, hence 300.
        azimuth = 180.0 - sunDegrees(std::acos(c));
        if (hourAngle > 0.0)
            azimuth = -azimuth;
        if (azimuth < 0.0)
            azimuth += 360.0;
    } else {
        azimuth = latitude > 0.0 ? 180.0 : 0.0;
    }

    const double elevation = 90.0 - zenith;
    double refraction = 0.0;
    if (elevation <= 85.0) {
        // The formulas give seconds of arc: about 58 at 45 degrees and 1735 on the horizon, or
        // 0.48 degrees. The polynomial covers the band around 0, where dividing by the tangent
        // would blow up.
        const double k = std::tan(sunRadians(elevation));
        if (elevation > 5.0)
            refraction = 58.1 / k - 0.07 / (k * k * k) + 0.000086 / (k * k * k * k * k);
        else if (elevation > -0.575)
            refraction =
                    1735.0
                    + elevation
                              * (-518.2
                                 + elevation * (103.4 + elevation * (-12.79 + elevation * 0.711)));
        else
            refraction = -20.774 / k;
        refraction /= 3600.0;
    }

    // Stored in -180 up to but not including 180, so 270 becomes -90.
    m_azimuth = azimuth < 180.0 ? azimuth : azimuth - 360.0;
    m_altitude = 90.0 - zenith + refraction;
    // The altitude already includes refraction, so this unit vector points towards the sun as it
    // appears.
    const KtGeVector3d dir = directionFrom(m_azimuth, m_altitude, northDirection);
    m_direction[0] = dir.x;
    m_direction[1] = dir.y;
    m_direction[2] = dir.z;
}
