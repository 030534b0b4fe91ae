// The exposure settings a renderer maps the light of a scene to the display's range with.
#pragma once

#include "KtCmColor.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// The tone-operator settings a view, a viewport record or a paper-space viewport keeps in its
/// tone-operator xrecord. Setters store what they are given, unchecked; the meaning of the
/// values belongs to the renderer.
class PVDATABASE_EXPORT KtGiToneOperatorParameters : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiToneOperatorParameters)
public:
    /// Every flag off, the default white colour (ByLayer), brightness, contrast and mid tones
    /// 0.0, exterior daylight 0.
    KtGiToneOperatorParameters();
    KtGiToneOperatorParameters(const KtGiToneOperatorParameters &other) = default;
    KtGiToneOperatorParameters &operator=(const KtGiToneOperatorParameters &other) = default;
    ~KtGiToneOperatorParameters() override;

    virtual void setIsActive(bool active);
    virtual bool isActive() const;
    virtual void setChromaticAdaptation(bool enable);
    virtual bool chromaticAdaptation() const;
    virtual void setColorDifferentiation(bool enable);
    virtual bool colorDifferentiation() const;
    virtual void setWhiteColor(const KtCmColor &color);
    virtual KtCmColor whiteColor() const;
    virtual void setProcessBackground(bool process);
    virtual bool processBackground() const;
    virtual void setBrightness(double brightness);
    virtual double brightness() const;
    virtual void setContrast(double contrast);
    virtual double contrast() const;
    virtual void setMidTones(double midTones);
    virtual double midTones() const;
    virtual void setExteriorDaylight(std::int16_t mode);
    virtual std::int16_t exteriorDaylight() const;

private:
    bool m_active = false;
    bool m_chromaticAdaptation = false;
    bool m_colorDifferentiation = false;
    KtCmColor m_whiteColor;
    bool m_processBackground = false;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    double m_midTones = 0.0;
    std::int16_t m_exteriorDaylight = 0;
};
