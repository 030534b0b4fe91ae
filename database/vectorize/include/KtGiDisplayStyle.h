// The display, edge and face settings of a visual style.
#pragma once

#include "KtCmColor.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGiImpDisplayStyle;
class KtGiImpEdgeStyle;
class KtGiImpFaceStyle;

/// The general display switches, brightness and shadows of a visual style. The values are
/// stored, copied and filed; nothing draws by them.
class PVDATABASE_EXPORT KtGiDisplayStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiDisplayStyle)
public:
    /// Bits of the display settings; 1, 4 and 8 are used (sets 1, 5 and 13 occur), unchecked.
    enum DisplaySettings : int {};

    /// Kinds of shadow; 0 is used, stored unchecked.
    enum ShadowType : int {};

    /// Settings 1, shadow type 0, brightness 0.0.
    KtGiDisplayStyle();
    KtGiDisplayStyle(const KtGiDisplayStyle &other);
    ~KtGiDisplayStyle() override;

    /// Copies every setting of other.
    virtual void set(const KtGiDisplayStyle &other);
    virtual KtGiDisplayStyle &operator=(const KtGiDisplayStyle &other);
    /// True when every setting is equal (the brightness exactly).
    virtual bool operator==(const KtGiDisplayStyle &other) const;

    bool operator!=(const KtGiDisplayStyle &other) const { return !(*this == other); }

    /// The whole set of bits.
    virtual void setDisplaySettings(std::uint32_t settings);
    /// Sets the bits when enabled, else clears them.
    virtual void setDisplaySettingsFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t displaySettings() const;
    /// True when any of the bits is set.
    virtual bool isDisplaySettingsFlagSet(std::uint32_t bits) const;
    virtual void setBrightness(double value);
    virtual double brightness() const;
    virtual void setShadowType(ShadowType type);
    virtual ShadowType shadowType() const;

private:
    KtGiImpDisplayStyle *m_pImp;
};

/// Which edges of a visual style are shown and how. The values are stored, copied and filed;
/// nothing draws by them. Setters with an enable argument also set the matching modifier bit
/// when it is true and leave the modifiers alone when it is false.
class PVDATABASE_EXPORT KtGiEdgeStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiEdgeStyle)
public:
    /// Which edges are drawn; the values 0 to 2 are used, stored unchecked.
    enum EdgeModel : int {};

    /// Bits of the edge styles; 2, 4 and 8 are used (sets 0, 2, 4 and 10 occur), unchecked.
    enum EdgeStyle : int {};

    /// Bits saying which of the edge settings apply.
    enum EdgeModifier : int {
        kOverhangModifier = 1,
        kJitterModifier = 2,
        kWidthModifier = 4,
        kColorModifier = 8,
        kHaloGapModifier = 16,
        // 32 and 64 are not used.
        kOpacityModifier = 128,
        kWiggleModifier = 256
    };

    /// Linetypes of obscured and intersection edges; 1, 2 and 7 are used, stored unchecked.
    enum Linetype : int {};

    /// 2 is used, stored unchecked.
    enum JitterAmount : int {};

    /// 2 is used, stored unchecked.
    enum WiggleAmount : int {};

    /// 0 is used, stored unchecked.
    enum EdgeStyleApply : int {};

    /// Overhang 6, jitter 2, silhouette width 5, halo gap 0, isolines 0, hide precision false,
    /// edge model 1, edge styles 4, both linetypes 1, crease angle 1.0 degree, modifiers 8,
    /// opacity 1.0, width 1, edge, silhouette and intersection colours foreground, obscured
    /// colour none, edge style apply 0, wiggle 2.
    KtGiEdgeStyle();
    KtGiEdgeStyle(const KtGiEdgeStyle &other);
    ~KtGiEdgeStyle() override;

    /// Copies every setting of other, the colours with their names.
    virtual void set(const KtGiEdgeStyle &other);
    virtual KtGiEdgeStyle &operator=(const KtGiEdgeStyle &other);
    /// True when every setting is equal (doubles exactly, colours by their own equality).
    virtual bool operator==(const KtGiEdgeStyle &other) const;

    bool operator!=(const KtGiEdgeStyle &other) const { return !(*this == other); }

    virtual void setEdgeModel(EdgeModel model);
    virtual EdgeModel edgeModel() const;
    /// The whole set of bits.
    virtual void setEdgeStyles(std::uint32_t styles);
    /// Sets the bits when enabled, else clears them.
    virtual void setEdgeStyleFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t edgeStyles() const;
    /// True when any of the bits is set.
    virtual bool isEdgeStyleFlagSet(std::uint32_t bits) const;
    virtual void setIntersectionColor(const KtCmColor &color);
    virtual const KtCmColor &intersectionColor() const;
    /// The stored colour, for changing in place.
    virtual KtCmColor &intersectionColor();
    virtual void setObscuredColor(const KtCmColor &color);
    virtual const KtCmColor &obscuredColor() const;
    /// The stored colour, for changing in place.
    virtual KtCmColor &obscuredColor();
    virtual void setObscuredLinetype(Linetype linetype);
    virtual Linetype obscuredLinetype() const;
    virtual void setIntersectionLinetype(Linetype linetype);
    virtual Linetype intersectionLinetype() const;
    /// In degrees.
    virtual void setCreaseAngle(double angle);
    virtual double creaseAngle() const;
    /// The whole set of EdgeModifier bits.
    virtual void setEdgeModifiers(std::uint32_t modifiers);
    /// Sets the bits when enabled, else clears them.
    virtual void setEdgeModifierFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t edgeModifiers() const;
    /// True when any of the bits is set.
    virtual bool isEdgeModifierFlagSet(std::uint32_t bits) const;
    /// Enabled also sets kColorModifier.
    virtual void setEdgeColor(const KtCmColor &color, bool enabled);
    virtual const KtCmColor &edgeColor() const;
    /// The stored colour, for changing in place.
    virtual KtCmColor &edgeColor();
    /// Enabled also sets kOpacityModifier.
    virtual void setOpacityLevel(double level, bool enabled);
    virtual double opacityLevel() const;
    /// Enabled also sets kWidthModifier.
    virtual void setEdgeWidth(int width, bool enabled);
    virtual int edgeWidth() const;
    /// Enabled also sets kOverhangModifier.
    virtual void setOverhangAmount(int amount, bool enabled);
    virtual int overhangAmount() const;
    /// Enabled also sets kJitterModifier.
    virtual void setJitterAmount(JitterAmount amount, bool enabled);
    virtual JitterAmount jitterAmount() const;
    /// Enabled also sets kWiggleModifier.
    virtual void setWiggleAmount(WiggleAmount amount, bool enabled);
    virtual WiggleAmount wiggleAmount() const;
    virtual void setSilhouetteColor(const KtCmColor &color);
    virtual const KtCmColor &silhouetteColor() const;
    /// The stored colour, for changing in place.
    virtual KtCmColor &silhouetteColor();
    virtual void setSilhouetteWidth(short width);
    virtual short silhouetteWidth() const;
    /// Enabled also sets kHaloGapModifier.
    virtual void setHaloGap(int gap, bool enabled);
    virtual int haloGap() const;
    virtual void setIsolines(unsigned short isolines);
    virtual unsigned short isolines() const;
    virtual void setHidePrecision(bool hidePrecision);
    virtual bool hidePrecision() const;
    virtual void setEdgeStyleApply(EdgeStyleApply apply);
    virtual EdgeStyleApply edgeStyleApply() const;

private:
    KtGiImpEdgeStyle *m_pImp;
};

/// How the faces of a visual style are lit and coloured. The values are stored, copied and
/// filed; nothing draws by them.
class PVDATABASE_EXPORT KtGiFaceStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiFaceStyle)
public:
    /// How faces are lit; the values 0 (faces not shown) to 3 are used, stored unchecked.
    enum LightingModel : int {};

    /// The values 0 to 3 are used, stored unchecked.
    enum LightingQuality : int {};

    /// The values 0 to 2 are stored unchecked; 3 colours the faces with the mono colour.
    enum FaceColorMode : int { kMonoColorMode = 3 };

    /// Bits saying which of the face settings apply.
    enum FaceModifier : int { kFaceOpacityModifier = 1, kSpecularModifier = 2 };

    /// Modifiers 0, lighting model 2, lighting quality 2, colour mode 0, opacity 0.6,
    /// specular amount 30.0, mono colour the true colour white.
    KtGiFaceStyle();
    KtGiFaceStyle(const KtGiFaceStyle &other);
    ~KtGiFaceStyle() override;

    /// Copies every setting of other, the mono colour with its names.
    virtual void set(const KtGiFaceStyle &other);
    virtual KtGiFaceStyle &operator=(const KtGiFaceStyle &other);
    /// True when every setting is equal (doubles exactly, the colour by its own equality).
    virtual bool operator==(const KtGiFaceStyle &other) const;

    bool operator!=(const KtGiFaceStyle &other) const { return !(*this == other); }

    virtual void setLightingModel(LightingModel model);
    virtual LightingModel lightingModel() const;
    virtual void setLightingQuality(LightingQuality quality);
    virtual LightingQuality lightingQuality() const;
    virtual void setFaceColorMode(FaceColorMode mode);
    virtual FaceColorMode faceColorMode() const;
    /// The whole set of FaceModifier bits.
    virtual void setFaceModifiers(std::uint32_t modifiers);
    /// Sets the bits when enabled, else clears them.
    virtual void setFaceModifierFlag(std::uint32_t bits, bool enabled);
    virtual std::uint32_t faceModifiers() const;
    /// True when any of the bits is set.
    virtual bool isFaceModifierFlagSet(std::uint32_t bits) const;
    /// Enabled also sets kFaceOpacityModifier.
    virtual void setOpacityLevel(double level, bool enabled);
    virtual double opacityLevel() const;
    /// Enabled also sets kSpecularModifier.
    virtual void setSpecularAmount(double amount, bool enabled);
    virtual double specularAmount() const;
    /// The colour with its names; enabled also sets the colour mode kMonoColorMode.
    virtual void setMonoColor(const KtCmColor &color, bool enabled);
    virtual const KtCmColor &monoColor() const;
    /// The stored colour, for changing in place.
    virtual KtCmColor &monoColor();

private:
    KtGiImpFaceStyle *m_pImp;
};
