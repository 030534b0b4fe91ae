/*
 * Keeps what a drawing file says about a light and hands it out read-only, apart from the answers
 * the public light class gives. Data enters through the DWG and DXF field readers and leaves
 * through the matching writers, with the photometric part split into helpers overloaded on the
 * filer type. Inline accessors expose the members as they stand, while a second set of getters and
 * setters serves the facade. A save to another version may add extended data for the file, and one
 * flag carries that fact to the load-side call that removes it.
 */
#pragma once

// Not public: the data and the work of the light entity.

#include "KtCmColor.h"
#include "KtDbEntityImp.h"
#include "KtDbLight.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiLightTraits.h"
#include "KtString.h"

#include <cstdint>

// Declarations are enough here because the filers appear only as pointers in the signatures below.
class KtDbDxfFiler;
class KtDbDwgFiler;

/// The settings of a light as files give them. The facade's property interface does not reach
/// them; filing, LIST and the extents do.
class PVDATABASE_EXPORT KtDbImpLight : public KtDbEntityImp
{
public:
    explicit KtDbImpLight(KtDbObject *facade);
    ~KtDbImpLight() override;

    // The stored settings.
    std::int32_t formatVersion() const { return m_formatVersion; }

    const KtString &storedName() const { return m_name; }

    // Hands out the raw integer, not a KtGiDrawable::DrawableType as lightType() does, so the two
    // results are not interchangeable without a conversion.
    std::int32_t storedLightType() const { return m_lightType; }

    bool storedOn() const { return m_on; }

    bool storedPlotGlyph() const { return m_plotGlyph; }

    const KtCmColor &storedLightColor() const { return m_lightColor; }

    double storedIntensity() const { return m_intensity; }

    const KtGePoint3d &storedPosition() const { return m_position; }

    const KtGePoint3d &storedTargetLocation() const { return m_targetLocation; }

    const KtGiLightAttenuation &storedAttenuation() const { return m_attenuation; }

    double storedHotspotAngle() const { return m_hotspotAngle; }

    double storedFalloffAngle() const { return m_falloffAngle; }

    const KtGiShadowParameters2 &storedShadowParameters() const { return m_shadowParameters; }

    bool hasPhotometricData() const { return m_hasPhotometricData; }

    std::int32_t storedPhysicalIntensityMethod() const { return m_physicalIntensityMethod; }

    double storedPhysicalIntensity() const { return m_physicalIntensity; }

    double storedIlluminanceDistance() const { return m_illuminanceDistance; }

    std::int32_t storedLampColorType() const { return m_lampColorType; }

    double storedLampColorTemp() const { return m_lampColorTemp; }

    std::int32_t storedLampColorPreset() const { return m_lampColorPreset; }

    const KtString &storedWebFile() const { return m_webFile; }

    const KtGeVector3d &storedWebRotation() const { return m_webRotation; }

    bool storedHasTarget() const { return m_hasTarget; }

    std::int16_t furtherInteger() const { return m_furtherInteger; }

    // Points into this object: six doubles, indexes 0 to 5, with no length passed along. The
    // pointer is good only while the light exists.
    const double *furtherValues() const { return m_furtherValues; }

    // What the facade's property interface answers: the stored settings are not reached.
    KtString name() const;
    Tavo::ErrorStatus setName(const KtString &);
    KtGiDrawable::DrawableType lightType() const;
    Tavo::ErrorStatus setLightType(KtGiDrawable::DrawableType);
    bool isOn() const;
    Tavo::ErrorStatus setOn(bool);
    bool isPlottable() const;
    Tavo::ErrorStatus setIsPlottable(bool);
    KtCmColor lightColor() const;
    Tavo::ErrorStatus setLightColor(const KtCmColor &);
    double intensity() const;
    Tavo::ErrorStatus setIntensity(double);
    void setShadowParameters(const KtGiShadowParameters &);
    // The result is a reference, so it must name an object that outlives the call. The overload
    // taking KtGiShadowParameters2 fills the caller's object and returns a status instead.
    const KtGiShadowParameters &shadowParameters() const;
    void setLightAttenuation(const KtGiLightAttenuation &);
    const KtGiLightAttenuation &lightAttenuation() const;
    Tavo::ErrorStatus setPosition(const KtGePoint3d &);
    KtGePoint3d position() const;
    KtGePoint3d targetLocation() const;
    Tavo::ErrorStatus setTargetLocation(const KtGePoint3d &);
    // Both arguments are plain doubles, hotspot first, so swapping them compiles without
    // complaint.
    Tavo::ErrorStatus setHotspotAndFalloff(double, double);
    double hotspotAngle() const;
    double falloffAngle() const;
    // No member holds a direction; the class stores only a position and a target location.
    KtGeVector3d lightDirection() const;
    Tavo::ErrorStatus setLightDirection(const KtGeVector3d &);
    KtDbLight::PhysicalIntensityMethod physicalIntensityMethod() const;
    Tavo::ErrorStatus setPhysicalIntensityMethod(KtDbLight::PhysicalIntensityMethod);
    double physicalIntensity() const;
    Tavo::ErrorStatus setPhysicalIntensity(double);
    double illuminanceDistance() const;
    Tavo::ErrorStatus setIlluminanceDistance(double);
    KtDbLight::LampColorType lampColorType() const;
    Tavo::ErrorStatus setLampColorType(KtDbLight::LampColorType);
    double lampColorTemp() const;
    Tavo::ErrorStatus setLampColorTemp(double);
    KtDbLight::LampColorPreset lampColorPreset() const;
    Tavo::ErrorStatus setLampColorPreset(KtDbLight::LampColorPreset);
    // m_lampColorRGB is the one light setting without an inline accessor for its stored value, so
    // code outside the class cannot read the member directly.
    Tavo::ErrorStatus lampColorRGB(double &, double &, double &) const;
    Tavo::ErrorStatus setLampColorRGB(double, double, double);
    Tavo::ErrorStatus webFile(KtString &) const;
    Tavo::ErrorStatus setWebFile(const KtString &);
    Tavo::ErrorStatus webRotation(KtGeVector3d &) const;
    Tavo::ErrorStatus setWebRotation(const KtGeVector3d &);
    bool hasTarget() const;
    Tavo::ErrorStatus setHasTarget(bool);
    Tavo::ErrorStatus resultingColor(double &, double &, double &) const;
    Tavo::ErrorStatus setShadowParameters(const KtGiShadowParameters2 &);
    Tavo::ErrorStatus shadowParameters(KtGiShadowParameters2 &) const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    // Runs before the matching composeForLoad; m_addedSaveVersionPair links the two, so a change
    // to what is added here needs the same change there.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Takes back what decomposeForSave added for the file: the extended data pair goes again.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    void list() const override;

    /// The photometric block of the DWG layout.
    void wrPhotometricData(KtDbDwgFiler *filer) const;
    // Returns no status, so a caller cannot learn of a failed read from the call itself.
    void rdPhotometricData(KtDbDwgFiler *filer);
    /// The photometric groups of the DXF layout.
    void wrPhotometricData(KtDbDxfFiler *filer) const;
    /// Reads the groups after a 295 while they are the block's, in its order; the first group
    /// that is not is pushed back for the next read.
    void rdPhotometricData(KtDbDxfFiler *filer);

private:
    std::int32_t m_formatVersion = 1;
    KtString m_name;
    // Held as a plain integer, so a value from a file that matches no enumerator can still be kept
    // and handed out unchanged.
    std::int32_t m_lightType = 3;
    bool m_on = true;
    bool m_plotGlyph = false;
    KtCmColor m_lightColor;
    double m_intensity = 1.0;
    KtGePoint3d m_position{0.0, 0.0, 0.0};
    // Differs from the default position on purpose of geometry: from (0,0,0) to (1,1,1) gives a
    // vector about 1.73 long, where equal points would give a zero vector with no direction.
    KtGePoint3d m_targetLocation{1.0, 1.0, 1.0};
    KtGiLightAttenuation m_attenuation;
    // This angle and the falloff angle have no initializer, unlike the other numeric members, so
    // their starting values depend on the constructor.
    double m_hotspotAngle;
    double m_falloffAngle;
    KtGiShadowParameters2 m_shadowParameters;
    // Tells whether the photometric members mean anything. They carry defaults even while this is
    // false, for example an intensity of 1500.0, so test the flag and not the values.
    bool m_hasPhotometricData = false;
    std::int32_t m_physicalIntensityMethod = 0;
    double m_physicalIntensity = 1500.0;
    double m_illuminanceDistance = 1.0;
    std::int32_t m_lampColorType = 1;
    double m_lampColorTemp = 3600.0;
    std::int32_t m_lampColorPreset = 0;
    double m_lampColorRGB[3] = {1.0, 1.0, 1.0};
    KtString m_webFile;
    KtGeVector3d m_webRotation{0.0, 0.0, 0.0};
    bool m_hasTarget = false;
    std::int16_t m_furtherInteger = 0;
    // The defaults are not all zero: index 3 starts at 1.0, so clearing the array does not restore
    // the initial state.
    double m_furtherValues[6] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    /// Set while the extended data holds the pair a save added.
    bool m_addedSaveVersionPair = false;
};
