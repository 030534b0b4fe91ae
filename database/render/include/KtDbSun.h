// The sun of a drawing: sunlight settings and the position that follows from date, time and place.
#pragma once

#include "KtCmColor.h"
#include "KtDbDate.h"
#include "KtDbObject.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbSunImp;
class KtDbSystemInternals;
class KtGiShadowParameters;
class KtGiSkyParameters;

/// The sunlight of a drawing: on/off, intensity, colour, shadows, a date and time and a
/// daylight-saving flag. Altitude and azimuth are computed from the date and time and the
/// drawing's longitude, latitude, time zone and north direction; the position is never filed.
/// Getters need the sun open for read, setters open for write. It draws as a distant light.
class PVDATABASE_EXPORT KtDbSun : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSun)
public:
    /// A sun that is off, intensity 1.0, white, shadows on (type 2, map 256, softness 1), at
    /// 21 September 2011 15:00 without daylight saving.
    KtDbSun();
    ~KtDbSun() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // Drawable protocol.
    /// kDistantLight.
    DrawableType drawableType() const override;
    /// The sun itself.
    KtGiDrawable *drawable() override;
    KtGsNode *gsNode() const override;
    void setGsNode(KtGsNode *node) override;

    /// The drawable flags of the object base; nothing is set in the traits.
    virtual std::uint32_t subSetAttributes(KtGiDrawableTraits *traits);
    /// Degrees; recomputed when the date, time, daylight saving or the drawing's place changed.
    virtual double altitude() const;
    /// eInvalidInput (nothing changed) outside -90..90; the direction follows.
    virtual Tavo::ErrorStatus setAltitude(double altitude);
    /// Degrees in -180..180; recomputed like altitude.
    virtual double azimuth() const;
    /// eInvalidInput (nothing changed) outside -180..180; the direction follows.
    virtual Tavo::ErrorStatus setAzimuth(double azimuth);
    virtual const KtDbDate &dateTime() const;
    virtual Tavo::ErrorStatus setDateTime(const KtDbDate &dateTime);
    virtual bool isDayLightSavingsOn() const;
    virtual Tavo::ErrorStatus setDayLightSavingsOn(bool on);
    virtual bool isOn() const;
    virtual Tavo::ErrorStatus setOn(bool on);
    virtual double intensity() const;
    virtual Tavo::ErrorStatus setIntensity(double intensity);
    virtual const KtCmColor &sunColor() const;
    virtual Tavo::ErrorStatus setSunColor(const KtCmColor &color);
    /// The direction last computed or set, without recomputation.
    virtual const KtGeVector3d &sunDirection() const;
    /// Sets the direction and the altitude and azimuth that follow.
    virtual Tavo::ErrorStatus setSunDirection(const KtGeVector3d &direction);
    virtual const KtGiShadowParameters &shadowParameters() const;
    /// Takes shadows on, type, map size and softness.
    virtual Tavo::ErrorStatus setShadowParameters(const KtGiShadowParameters &params);

    /// Not provided: eNotImplementedYet.
    Tavo::ErrorStatus skyParameters(KtGiSkyParameters &params) const;
    /// Not provided: eNotImplementedYet.
    Tavo::ErrorStatus setSkyParameters(const KtGiSkyParameters &params);

protected:
    /// Only the object base, for a class that brings its own implementation.
    explicit KtDbSun(KtDbSystemInternals *token);

private:
    KtDbSunImp *imp() const;
};
