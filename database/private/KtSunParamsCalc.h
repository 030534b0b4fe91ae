#pragma once

// Not public: the solar position calculator of the sun.

#include "KtDbDate.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// One solar position: azimuth and altitude in degrees and the direction towards the drawing.
/// The equations are those of the NOAA solar position calculator.
class PVDATABASE_EXPORT KtSunParamsCalc
{
public:
    double m_azimuth = 0.0;
    double m_altitude = 0.0;
    double m_direction[3] = {0.0, 0.0, 0.0};

    /// The position at date (local time of timeZone) with daylight saving, at longitude and
    /// latitude (degrees), north direction in radians.
    void CalcIt(const KtDbDate &date, bool daylightSaving, double longitude, double latitude,
                std::int32_t timeZone, double northDirection);

    KtGeVector3d direction() const { return {m_direction[0], m_direction[1], m_direction[2]}; }

    /// date moved from the time zone (coded as +-(hours * 1000 + minutes * 10)) to universal
    /// time; zones outside -12999..13999 or with minutes other than 0 and 30 count as universal.
    static KtDbDate utcDate(const KtDbDate &date, std::int32_t timeZone);
    /// One hour less for a negative zone, one more otherwise, when daylight saving is on.
    static void correctForDaylight(KtDbDate &date, bool daylightSaving, std::int32_t timeZone);
    /// The equation of time in minutes at T Julian centuries past J2000.
    static double calcEqTime(double t);
    /// The sun's declination in degrees at T Julian centuries past J2000.
    static double calcSunDecl(double t);
    /// The Julian centuries past J2000 of a universal date.
    static double julianCenturies(const KtDbDate &universal);
    /// The direction of azimuth and altitude (degrees) under north direction (radians): the Y
    /// axis turned about X by the altitude, about Z by azimuth and north, X negated.
    static KtGeVector3d directionFrom(double azimuth, double altitude, double northDirection);
    /// date moved by msecs (any sign), the day carried.
    static void addMilliseconds(KtDbDate &date, std::int64_t msecs);
};
