#pragma once

// Not public: the data of the display, edge and face styles behind their facades.

#include "KtCmColor.h"
#include "KtGiDisplayStyle.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// The display style's data; the facade forwards to it one to one.
class PVDATABASE_EXPORT KtGiImpDisplayStyle
{
public:
    KtGiImpDisplayStyle() = default;
    virtual ~KtGiImpDisplayStyle();
    KtGiImpDisplayStyle(const KtGiImpDisplayStyle &) = delete;

    virtual void set(const KtGiImpDisplayStyle &other);
    virtual KtGiImpDisplayStyle &operator=(const KtGiImpDisplayStyle &other);
    virtual bool operator==(const KtGiImpDisplayStyle &other) const;

    virtual void setDisplaySettings(std::uint32_t settings);
    virtual void setDisplaySettingsFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t displaySettings() const;
    virtual bool isDisplaySettingsFlagSet(std::uint32_t bits) const;
    virtual void setBrightness(double value);
    virtual double brightness() const;
    virtual void setShadowType(KtGiDisplayStyle::ShadowType type);
    virtual KtGiDisplayStyle::ShadowType shadowType() const;

private:
    std::uint32_t m_displaySettings = 1;
    KtGiDisplayStyle::ShadowType m_shadowType = static_cast<KtGiDisplayStyle::ShadowType>(0);
    double m_brightness = 0.0;
};

/// The edge style's data; the facade forwards to it one to one.
class PVDATABASE_EXPORT KtGiImpEdgeStyle
{
public:
    KtGiImpEdgeStyle();
    virtual ~KtGiImpEdgeStyle();
    KtGiImpEdgeStyle(const KtGiImpEdgeStyle &) = delete;
    KtGiImpEdgeStyle &operator=(const KtGiImpEdgeStyle &) = delete;

    virtual void set(const KtGiImpEdgeStyle &other);
    /// Copies every setting of the public style.
    virtual KtGiImpEdgeStyle &operator=(const KtGiEdgeStyle &other);
    virtual bool operator==(const KtGiImpEdgeStyle &other) const;

    virtual void setEdgeModel(KtGiEdgeStyle::EdgeModel model);
    virtual KtGiEdgeStyle::EdgeModel edgeModel() const;
    virtual void setEdgeStyles(std::uint32_t styles);
    virtual void setEdgeStyleFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t edgeStyles() const;
    virtual bool isEdgeStyleFlagSet(std::uint32_t bits) const;
    virtual void setIntersectionColor(const KtCmColor &color);
    virtual const KtCmColor &intersectionColor() const;
    virtual KtCmColor &intersectionColor();
    virtual void setObscuredColor(const KtCmColor &color);
    virtual const KtCmColor &obscuredColor() const;
    virtual KtCmColor &obscuredColor();
    virtual void setObscuredLinetype(KtGiEdgeStyle::Linetype linetype);
    virtual KtGiEdgeStyle::Linetype obscuredLinetype() const;
    virtual void setIntersectionLinetype(KtGiEdgeStyle::Linetype linetype);
    virtual KtGiEdgeStyle::Linetype intersectionLinetype() const;
    virtual void setCreaseAngle(double angle);
    virtual double creaseAngle() const;
    virtual void setEdgeModifiers(std::uint32_t modifiers);
    virtual void setEdgeModifierFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t edgeModifiers() const;
    virtual bool isEdgeModifierFlagSet(std::uint32_t bits) const;
    virtual void setEdgeColor(const KtCmColor &color, bool enabled);
    virtual const KtCmColor &edgeColor() const;
    virtual KtCmColor &edgeColor();
    virtual void setOpacityLevel(double level, bool enabled);
    virtual double opacityLevel() const;
    virtual void setEdgeWidth(int width, bool enabled);
    virtual int edgeWidth() const;
    virtual void setOverhangAmount(int amount, bool enabled);
    virtual int overhangAmount() const;
    virtual void setJitterAmount(KtGiEdgeStyle::JitterAmount amount, bool enabled);
    virtual KtGiEdgeStyle::JitterAmount jitterAmount() const;
    virtual void setWiggleAmount(KtGiEdgeStyle::WiggleAmount amount, bool enabled);
    virtual KtGiEdgeStyle::WiggleAmount wiggleAmount() const;
    virtual void setSilhouetteColor(const KtCmColor &color);
    virtual const KtCmColor &silhouetteColor() const;
    virtual KtCmColor &silhouetteColor();
    virtual void setSilhouetteWidth(short width);
    virtual short silhouetteWidth() const;
    virtual void setHaloGap(int gap, bool enabled);
    virtual int haloGap() const;
    virtual void setIsolines(unsigned short isolines);
    virtual unsigned short isolines() const;
    virtual void setHidePrecision(bool hidePrecision);
    virtual bool hidePrecision() const;
    virtual void setEdgeStyleApply(KtGiEdgeStyle::EdgeStyleApply apply);
    virtual KtGiEdgeStyle::EdgeStyleApply edgeStyleApply() const;

private:
    int m_overhangAmount = 6;
    KtGiEdgeStyle::JitterAmount m_jitterAmount = static_cast<KtGiEdgeStyle::JitterAmount>(2);
    short m_silhouetteWidth = 5;
    int m_haloGap = 0;
    unsigned short m_isolines = 0;
    bool m_hidePrecision = false;
    KtGiEdgeStyle::EdgeModel m_edgeModel = static_cast<KtGiEdgeStyle::EdgeModel>(1);
    std::uint32_t m_edgeStyles = 4;
    KtGiEdgeStyle::Linetype m_obscuredLinetype = static_cast<KtGiEdgeStyle::Linetype>(1);
    KtGiEdgeStyle::Linetype m_intersectionLinetype = static_cast<KtGiEdgeStyle::Linetype>(1);
    double m_creaseAngle = 1.0;
    std::uint32_t m_edgeModifiers = KtGiEdgeStyle::kColorModifier;
    double m_opacityLevel = 1.0;
    int m_edgeWidth = 1;
    KtCmColor m_edgeColor;
    KtCmColor m_silhouetteColor;
    KtCmColor m_intersectionColor;
    KtCmColor m_obscuredColor;
    KtGiEdgeStyle::EdgeStyleApply m_edgeStyleApply = static_cast<KtGiEdgeStyle::EdgeStyleApply>(0);
    KtGiEdgeStyle::WiggleAmount m_wiggleAmount = static_cast<KtGiEdgeStyle::WiggleAmount>(2);
};

/// The face style's data; the facade forwards to it one to one.
class PVDATABASE_EXPORT KtGiImpFaceStyle
{
public:
    KtGiImpFaceStyle();
    virtual ~KtGiImpFaceStyle();
    KtGiImpFaceStyle(const KtGiImpFaceStyle &) = delete;
    KtGiImpFaceStyle &operator=(const KtGiImpFaceStyle &) = delete;

    virtual void set(const KtGiImpFaceStyle &other);
    /// Copies every setting of the public style.
    virtual KtGiImpFaceStyle &operator=(const KtGiFaceStyle &other);
    virtual bool operator==(const KtGiImpFaceStyle &other) const;

    virtual void setLightingModel(KtGiFaceStyle::LightingModel model);
    virtual KtGiFaceStyle::LightingModel lightingModel() const;
    virtual void setLightingQuality(KtGiFaceStyle::LightingQuality quality);
    virtual KtGiFaceStyle::LightingQuality lightingQuality() const;
    virtual void setFaceColorMode(KtGiFaceStyle::FaceColorMode mode);
    virtual KtGiFaceStyle::FaceColorMode faceColorMode() const;
    virtual void setFaceModifiers(std::uint32_t modifiers);
    virtual void setFaceModifierFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t faceModifiers() const;
    virtual bool isFaceModifierFlagSet(std::uint32_t bits) const;
    virtual void setOpacityLevel(double level, bool enabled);
    virtual double opacityLevel() const;
    virtual void setSpecularAmount(double amount, bool enabled);
    virtual double specularAmount() const;
    virtual void setMonoColor(const KtCmColor &color, bool enabled);
    virtual const KtCmColor &monoColor() const;
    virtual KtCmColor &monoColor();

private:
    std::uint32_t m_faceModifiers = 0;
    KtGiFaceStyle::LightingModel m_lightingModel = static_cast<KtGiFaceStyle::LightingModel>(2);
    KtGiFaceStyle::LightingQuality m_lightingQuality =
            static_cast<KtGiFaceStyle::LightingQuality>(2);
    KtGiFaceStyle::FaceColorMode m_faceColorMode = static_cast<KtGiFaceStyle::FaceColorMode>(0);
    double m_opacityLevel = 0.6;
    double m_specularAmount = 30.0;
    KtCmColor m_monoColor;
};
