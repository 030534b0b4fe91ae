#pragma once

// Not public: the implementation of the sun.

#include "KtCmColor.h"
#include "KtDbDate.h"
#include "KtDbImpObject.h"
#include "KtGeVector3d.h"
#include "KtGiLightTraits.h"
#include "KtSunParamsCalc.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbSun;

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

    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;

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
    // The graphics system's node; not owned.
    KtGsNode *m_gsNode = nullptr;
};
