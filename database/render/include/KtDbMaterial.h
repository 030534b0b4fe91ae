#pragma once

// The material object: the named surface look that entities and layers refer to.

#include "KtDbObject.h"
#include "KtGiMaterialColor.h"
#include "KtGiMaterialTraits.h"
#include "KtString.h"

#include <cstdint>

class KtDbMaterialImp;
class KtDbSystemInternals;
class KtGiDrawableTraits;
class KtGsNode;

/// A render material of the dictionary "ACAD_MATERIAL": name, description, the ambient, diffuse
/// and specular colours, a map for each of the six channels (diffuse, specular, reflection,
/// opacity, bump, refraction), scalar values and the advanced values. Getters need the material
/// open for read, setters open for write; setters store what they get, unchecked. Maps handed in
/// are copied (a map keeps its own copy of its texture); maps handed out are copies.
class PVDATABASE_EXPORT KtDbMaterial : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbMaterial)
public:
    /// A new material of default values: gloss 0.5, opacity 1.0, refraction index 1.0, channel
    /// flags 127, the four scales 100.0, two-sided, global illumination and final gather 3, the
    /// refraction map of source 0 and the other maps of source 1.
    KtDbMaterial();
    /// Constructs the base only, for the object model's own use.
    explicit KtDbMaterial(KtDbSystemInternals *);
    ~KtDbMaterial() override;

    /// Hands the ambient colour and the six channels to material traits, in that order; other
    /// traits get only what every object hands on. Answers the drawable flags.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// eNullObjectPointer when a diffuse texture group comes without a diffuse texture.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The material itself.
    KtGiDrawable *drawable() override;
    /// eNotImplementedYet; nothing filled.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

    /// eInvalidInput for a null name, else eOk.
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    virtual const wchar_t *name() const;
    /// eInvalidInput for a null description, else eOk.
    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);
    virtual const wchar_t *description() const;

    virtual void setAmbient(const KtGiMaterialColor &color);
    virtual void ambient(KtGiMaterialColor &color) const;
    virtual void setDiffuse(const KtGiMaterialColor &color, const KtGiMaterialMap &map);
    virtual void diffuse(KtGiMaterialColor &color, KtGiMaterialMap &map) const;
    virtual void setSpecular(const KtGiMaterialColor &color, const KtGiMaterialMap &map,
                             double dGloss);
    virtual void specular(KtGiMaterialColor &color, KtGiMaterialMap &map, double &dGloss) const;
    virtual void setReflection(const KtGiMaterialMap &map);
    virtual void reflection(KtGiMaterialMap &map) const;
    virtual void setOpacity(double dPercentage, const KtGiMaterialMap &map);
    virtual void opacity(double &dPercentage, KtGiMaterialMap &map) const;
    virtual void setBump(const KtGiMaterialMap &map);
    virtual void bump(KtGiMaterialMap &map) const;
    virtual void setRefraction(double dIndex, const KtGiMaterialMap &map);
    virtual void refraction(double &dIndex, KtGiMaterialMap &map) const;

    virtual double translucence() const;
    virtual Tavo::ErrorStatus setTranslucence(double value);
    virtual double selfIllumination() const;
    virtual Tavo::ErrorStatus setSelfIllumination(double value);
    virtual double reflectivity() const;
    virtual Tavo::ErrorStatus setReflectivity(double value);
    virtual KtGiMaterialTraits::IlluminationModel illuminationModel() const;
    virtual Tavo::ErrorStatus setIlluminationModel(KtGiMaterialTraits::IlluminationModel model);
    virtual KtGiMaterialTraits::ChannelFlags channelFlags() const;
    virtual Tavo::ErrorStatus setChannelFlags(KtGiMaterialTraits::ChannelFlags flags);
    virtual KtGiMaterialTraits::Mode mode() const;
    virtual Tavo::ErrorStatus setMode(KtGiMaterialTraits::Mode value);

    // The advanced values: each setter but setShininess and setNormalMap marks the material as
    // having advanced values.
    double colorBleedScale() const;
    Tavo::ErrorStatus setColorBleedScale(double scale);
    double indirectBumpScale() const;
    Tavo::ErrorStatus setIndirectBumpScale(double scale);
    double reflectanceScale() const;
    Tavo::ErrorStatus setReflectanceScale(double scale);
    double transmittanceScale() const;
    Tavo::ErrorStatus setTransmittanceScale(double scale);
    bool twoSided() const;
    Tavo::ErrorStatus setTwoSided(bool twoSided);
    KtGiMaterialTraits2::LuminanceMode luminanceMode() const;
    Tavo::ErrorStatus setLuminanceMode(KtGiMaterialTraits2::LuminanceMode mode);
    double luminance() const;
    Tavo::ErrorStatus setLuminance(double value);
    /// The specular gloss factor.
    double shininess() const;
    Tavo::ErrorStatus setShininess(double value);
    /// eOk.
    Tavo::ErrorStatus normalMap(KtGiMaterialMap &map, KtGiMaterialTraits2::NormalMapMethod &method,
                                double &strength) const;
    /// Stores the three values; they are not filed. eOk.
    Tavo::ErrorStatus setNormalMap(const KtGiMaterialMap &map,
                                   KtGiMaterialTraits2::NormalMapMethod method, double strength);
    bool isAnonymous() const;
    Tavo::ErrorStatus setAnonymous(bool anonymous);
    KtGiMaterialTraits2::GlobalIlluminationMode globalIllumination() const;
    void setGlobalIllumination(KtGiMaterialTraits2::GlobalIlluminationMode mode);
    KtGiMaterialTraits2::FinalGatherMode finalGather() const;
    void setFinalGather(KtGiMaterialTraits2::FinalGatherMode mode);

private:
    KtDbMaterialImp *imp() const;
};
