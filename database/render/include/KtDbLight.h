// The light entity.
#pragma once

#include "KtCmColor.h"
#include "KtDbEntity.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiDrawable.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtGiLightAttenuation;
class KtGiShadowParameters;
class KtGiShadowParameters2;

/// A point, spot, distant or web light of a drawing. It keeps the settings a file gives it
/// (name, kind, colour, intensity, positions, attenuation, angles, shadows and a block of
/// photometric values), files them to DWG and DXF, lists them and gives its position to the
/// extents; it draws nothing. Its property interface is declared but not provided: setters
/// answer eNotImplementedYet and change nothing, getters answer fixed defaults, so the
/// stored settings come only from the defaults and from files.
class PVDATABASE_EXPORT KtDbLight : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbLight)
public:
    /// How the physical intensity is given.
    enum PhysicalIntensityMethod : int { kPeakIntensity = 0, kFlux = 1, kIlluminance = 2 };

    /// Whether the lamp colour is a temperature or a preset.
    enum LampColorType : int { kKelvin = 0, kPreset = 1 };

    /// The lamp colour presets.
    enum LampColorPreset : int {
        kD65White = 0,
        kFluorescent = 1,
        kCoolWhite = 2,
        kWhiteFluorescent = 3,
        kDaylightFluorescent = 4,
        kIncandescent = 5,
        kXenon = 6,
        kHalogen = 7,
        kQuartz = 8,
        kMetalHalide = 9,
        kMercury = 10,
        kPhosphorMercury = 11,
        kHighPressureSodium = 12,
        kLowPressureSodium = 13,
        kCustom = 14
    };

    /// A spot light that is on, intensity 1.0, at the origin aimed at (1, 1, 1), hotspot 45
    /// and falloff 50 degrees, default attenuation and shadows, no photometric data.
    KtDbLight();
    ~KtDbLight() override;

    // The property interface (declared, not provided).
    /// Empty.
    virtual KtString name() const;
    virtual Tavo::ErrorStatus setName(const KtString &name);
    /// kGeometry (0).
    virtual KtGiDrawable::DrawableType lightType() const;
    virtual Tavo::ErrorStatus setLightType(KtGiDrawable::DrawableType type);
    virtual bool isOn() const;
    virtual Tavo::ErrorStatus setOn(bool on);
    virtual bool isPlottable() const;
    virtual Tavo::ErrorStatus setIsPlottable(bool plot);
    /// A default (by-layer) colour.
    virtual KtCmColor lightColor() const;
    virtual Tavo::ErrorStatus setLightColor(const KtCmColor &color);
    virtual double intensity() const;
    virtual Tavo::ErrorStatus setIntensity(double intensity);
    /// Does nothing.
    virtual void setShadowParameters(const KtGiShadowParameters &params);
    /// Default shadow parameters.
    virtual const KtGiShadowParameters &shadowParameters() const;
    /// Does nothing.
    virtual void setLightAttenuation(const KtGiLightAttenuation &attenuation);
    /// The default attenuation.
    virtual const KtGiLightAttenuation &lightAttenuation() const;
    virtual Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    /// The origin.
    virtual KtGePoint3d position() const;
    /// The origin.
    virtual KtGePoint3d targetLocation() const;
    virtual Tavo::ErrorStatus setTargetLocation(const KtGePoint3d &target);
    /// Radians.
    virtual Tavo::ErrorStatus setHotspotAndFalloff(double hotspot, double falloff);
    virtual double hotspotAngle() const;
    virtual double falloffAngle() const;
    /// The zero vector.
    virtual KtGeVector3d lightDirection() const;
    virtual Tavo::ErrorStatus setLightDirection(const KtGeVector3d &direction);

    // Photometric settings (declared, not provided).
    PhysicalIntensityMethod physicalIntensityMethod() const;
    Tavo::ErrorStatus setPhysicalIntensityMethod(PhysicalIntensityMethod method);
    double physicalIntensity() const;
    Tavo::ErrorStatus setPhysicalIntensity(double intensity);
    double illuminanceDistance() const;
    Tavo::ErrorStatus setIlluminanceDistance(double distance);
    LampColorType lampColorType() const;
    Tavo::ErrorStatus setLampColorType(LampColorType type);
    double lampColorTemp() const;
    Tavo::ErrorStatus setLampColorTemp(double temperature);
    LampColorPreset lampColorPreset() const;
    Tavo::ErrorStatus setLampColorPreset(LampColorPreset preset);
    /// eNotImplementedYet; the arguments are left as they were.
    Tavo::ErrorStatus lampColorRGB(double &red, double &green, double &blue) const;
    Tavo::ErrorStatus setLampColorRGB(double red, double green, double blue);
    /// eNotImplementedYet; the argument is left as it was.
    Tavo::ErrorStatus webFile(KtString &path) const;
    Tavo::ErrorStatus setWebFile(const KtString &path);
    /// eNotImplementedYet; the argument is left as it was.
    Tavo::ErrorStatus webRotation(KtGeVector3d &rotation) const;
    Tavo::ErrorStatus setWebRotation(const KtGeVector3d &rotation);
    bool hasTarget() const;
    Tavo::ErrorStatus setHasTarget(bool hasTarget);
    /// eNotImplementedYet; the arguments are left as they were.
    Tavo::ErrorStatus resultingColor(double &red, double &green, double &blue) const;
    /// eNotImplementedYet; nothing changes.
    Tavo::ErrorStatus setShadowParameters(const KtGiShadowParameters2 &params);
    /// eNotImplementedYet; params is left as it was.
    Tavo::ErrorStatus shadowParameters(KtGiShadowParameters2 &params) const;

    // The object and entity protocol.
    /// eNotImplementedYet.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// 0: sets nothing.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// Display regenerations answer false (the viewport draw, empty, follows); the extents
    /// regeneration draws the position; every other kind answers true.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Draws nothing.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// kGeometry (0).
    DrawableType drawableType() const override;
    Tavo::ErrorStatus subClose() override;
    /// The photometric block goes only through filers that are not files (copy, undo, clone).
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Files before R13 have no light: the light stays in the drawing and the file leaves it
    /// out. R13 to 2004 files get the "ACAD" extended data pair 1000 "AcDbSavedByObjectVersion",
    /// 1070 0 for the save alone.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// false.
    bool castShadows() const override;
    /// Does nothing.
    Tavo::ErrorStatus setCastShadows(bool on) override;
    /// false.
    bool receiveShadows() const override;
    /// Does nothing.
    Tavo::ErrorStatus setReceiveShadows(bool on) override;
    /// eNotImplementedYet: the extents come from the extents regeneration of worldDraw.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus highlight(const KtDbFullSubentPath &path = KtDbFullSubentPath(),
                                bool highlightAll = false) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus unhighlight(const KtDbFullSubentPath &path = KtDbFullSubentPath(),
                                  bool highlightAll = false) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                    int gripSize, const KtGeVector3d &curViewDir,
                                    int bitflags) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus moveGripPointsAt(const KtDbVoidPtrArray &gripAppData,
                                       const KtGeVector3d &offset, int bitflags) override;
    /// The entity's lines, then type, name, locations, intensity and the property lines.
    void list() const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus deepClone(KtDbObject *owner, KtDbObject *&clonedObject, KtDbIdMapping &idMap,
                                bool isPrimary = true) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                  KtDbIdMapping &idMap, bool isPrimary = true) const override;

    // The hidden overloads of the entity stay callable.
    using KtDbEntity::getGripPoints;
    using KtDbEntity::moveGripPointsAt;
};
