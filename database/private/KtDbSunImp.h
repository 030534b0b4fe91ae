#pragma once

// Not public: the implementation of the sun and the solar position calculator.

#include "KtCmColor.h"
#include "KtDbDate.h"
#include "KtDbImpObject.h"
#include "KtGeVector3d.h"
#include "KtGiLightTraits.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbSun;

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

/// The data of a sun and the work behind its facade.
class PVDATABASE_EXPORT KtDbSunImp : public KtDbImpObject
{
public:
    /// The format version the sun files.
    static constexpr std::int32_t kCurrentVersion = 1;

    /// The last computed position and the inputs it was computed from.
    struct PVDATABASE_EXPORT RuntimeProps
    {
        double m_azimuth = 0.0;
        double m_altitude = 0.0;
        KtGeVector3d m_direction{0.0, 0.0, 0.0};
        bool m_synchronized = false;
        KtDbDate m_dateTime;
        bool m_daylightSaving = false;
        double m_longitude = 0.0;
        double m_latitude = 0.0;
        std::int32_t m_timeZone = 0;
        double m_northDirection = 0.0;

        /// Takes the sun's date and time and the database's place; true when they differ from
        /// those last taken (or none were), false without database or when nothing changed.
        bool sync(const KtDbSunImp &sun, const KtDbDatabase *db);
    };

    explicit KtDbSunImp(KtDbObject *facade);
    ~KtDbSunImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    std::uint32_t subSetAttributes(KtGiDrawableTraits *traits);

    double altitude();
    Tavo::ErrorStatus setAltitude(double altitude);
    double azimuth();
    Tavo::ErrorStatus setAzimuth(double azimuth);

    const KtGeVector3d &sunDirection() const { return m_runtime.m_direction; }

    Tavo::ErrorStatus setSunDirection(const KtGeVector3d &direction);

    const KtDbDate &dateTime() const { return m_dateTime; }

    void setDateTime(const KtDbDate &dateTime) { m_dateTime = dateTime; }

    bool isDayLightSavingsOn() const { return m_daylightSaving; }

    void setDayLightSavingsOn(bool on) { m_daylightSaving = on; }

    bool isOn() const { return m_on; }

    void setOn(bool on) { m_on = on; }

    double intensity() const { return m_intensity; }

    void setIntensity(double intensity) { m_intensity = intensity; }

    const KtCmColor &sunColor() const { return m_color; }

    void setSunColor(const KtCmColor &color) { m_color = color; }

    const KtGiShadowParameters &shadowParameters() const { return m_shadow; }

    void setShadowParameters(const KtGiShadowParameters &params);

    const RuntimeProps &runtimeProps() const { return m_runtime; }

private:
    // Recomputes the position when its inputs changed.
    void refresh();

    bool m_on = false;
    double m_intensity = 1.0;
    KtCmColor m_color;
    KtGiShadowParameters m_shadow;
    KtDbDate m_dateTime;
    bool m_daylightSaving = false;
    RuntimeProps m_runtime;
    // The save in progress appended the "AcDbSavedByObjectVersion" pair, which goes again after.
    bool m_savedByLent = false;
};
