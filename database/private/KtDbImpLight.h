#pragma once

// Not public: the data and the work of the light entity.

#include "KtCmColor.h"
#include "KtDbEntityImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiLightTraits.h"
#include "KtString.h"

#include <cstdint>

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

    const double *furtherValues() const { return m_furtherValues; }

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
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
    void rdPhotometricData(KtDbDwgFiler *filer);
    /// The photometric groups of the DXF layout.
    void wrPhotometricData(KtDbDxfFiler *filer) const;
    /// Reads the groups after a 295 while they are the block's, in its order; the first group
    /// that is not is pushed back for the next read.
    void rdPhotometricData(KtDbDxfFiler *filer);

private:
    std::int32_t m_formatVersion = 1;
    KtString m_name;
    std::int32_t m_lightType = 3;
    bool m_on = true;
    bool m_plotGlyph = false;
    KtCmColor m_lightColor;
    double m_intensity = 1.0;
    KtGePoint3d m_position{0.0, 0.0, 0.0};
    KtGePoint3d m_targetLocation{1.0, 1.0, 1.0};
    KtGiLightAttenuation m_attenuation;
    double m_hotspotAngle;
    double m_falloffAngle;
    KtGiShadowParameters2 m_shadowParameters;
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
    double m_furtherValues[6] = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    /// Set while the extended data holds the pair a save added.
    bool m_addedSaveVersionPair = false;
};
