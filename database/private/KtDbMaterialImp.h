#pragma once

// Not public: the implementation of material objects.

#include "KtDb.h"
#include "KtDbImpObject.h"
#include "KtDbMaterial.h"
#include "KtGiMaterialColor.h"
#include "KtGiMaterialTraits.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbObject;
class KtGiDrawableTraits;
class KtGiGenericTexture;
class KtGiMaterialTexture;
class KtGiVariant;
class KtGsNode;
struct resbuf;

/// The data of a material and the work behind its facade. Each channel has two maps: the API
/// map, which the getters answer and the setters change, and the filed map, which the filers
/// write and read and the traits get. A setter copies its API map into the filed map; they
/// differ only while a save has textures put aside and between a read and its composing. The
/// filing lives in the material filing file, the records of load and save in the records file.
class PVDATABASE_EXPORT KtDbMaterialImp : public KtDbImpObject
{
public:
    /// The channels, in the order of every channel loop.
    enum Channel : int {
        kDiffuseChannel = 0,
        kSpecularChannel = 1,
        kReflectionChannel = 2,
        kOpacityChannel = 3,
        kBumpChannel = 4,
        kRefractionChannel = 5,
        kChannelCount = 6,
    };

    explicit KtDbMaterialImp(KtDbObject *facade);
    ~KtDbMaterialImp() override;

    // Filing (the material filing file).
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // The records of load and save (the records file).
    /// eOk, or eNotImplementedYet when the compatibility record is malformed.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// eOk; no replacement object.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Replaces the "ADVMATERIAL" record by one of the advanced values when any was set
    /// (versions after R12 only).
    void writeAdvancedRecord(KtDb::KtDbDwgVersion version);

    KtGiDrawable *drawable() override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    virtual Tavo::ErrorStatus setName(const wchar_t *name);

    virtual const wchar_t *name() const { return m_name.kwszPtr(); }

    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);

    virtual const wchar_t *description() const { return m_description.kwszPtr(); }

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

    virtual double translucence() const { return m_translucence; }

    virtual Tavo::ErrorStatus setTranslucence(double value);

    virtual double selfIllumination() const { return m_selfIllumination; }

    virtual Tavo::ErrorStatus setSelfIllumination(double value);

    virtual double reflectivity() const { return m_reflectivity; }

    virtual Tavo::ErrorStatus setReflectivity(double value);

    virtual KtGiMaterialTraits::IlluminationModel illuminationModel() const
    {
        return static_cast<KtGiMaterialTraits::IlluminationModel>(m_illuminationModel);
    }

    virtual Tavo::ErrorStatus setIlluminationModel(KtGiMaterialTraits::IlluminationModel model);

    virtual KtGiMaterialTraits::ChannelFlags channelFlags() const
    {
        return static_cast<KtGiMaterialTraits::ChannelFlags>(m_channelFlags);
    }

    virtual Tavo::ErrorStatus setChannelFlags(KtGiMaterialTraits::ChannelFlags flags);

    virtual KtGiMaterialTraits::Mode mode() const
    {
        return static_cast<KtGiMaterialTraits::Mode>(m_mode);
    }

    virtual Tavo::ErrorStatus setMode(KtGiMaterialTraits::Mode value);

    double colorBleedScale() const { return m_colorBleedScale; }

    Tavo::ErrorStatus setColorBleedScale(double scale);

    double indirectBumpScale() const { return m_indirectBumpScale; }

    Tavo::ErrorStatus setIndirectBumpScale(double scale);

    double reflectanceScale() const { return m_reflectanceScale; }

    Tavo::ErrorStatus setReflectanceScale(double scale);

    double transmittanceScale() const { return m_transmittanceScale; }

    Tavo::ErrorStatus setTransmittanceScale(double scale);

    bool twoSided() const { return m_twoSided; }

    Tavo::ErrorStatus setTwoSided(bool twoSided);

    KtGiMaterialTraits2::LuminanceMode luminanceMode() const
    {
        return static_cast<KtGiMaterialTraits2::LuminanceMode>(m_luminanceMode);
    }

    Tavo::ErrorStatus setLuminanceMode(KtGiMaterialTraits2::LuminanceMode mode);

    double luminance() const { return m_luminance; }

    Tavo::ErrorStatus setLuminance(double value);

    double shininess() const { return m_glossFactor; }

    Tavo::ErrorStatus setShininess(double value);
    Tavo::ErrorStatus normalMap(KtGiMaterialMap &map, KtGiMaterialTraits2::NormalMapMethod &method,
                                double &strength) const;
    Tavo::ErrorStatus setNormalMap(const KtGiMaterialMap &map,
                                   KtGiMaterialTraits2::NormalMapMethod method, double strength);

    bool isAnonymous() const { return m_anonymous; }

    Tavo::ErrorStatus setAnonymous(bool anonymous);

    KtGiMaterialTraits2::GlobalIlluminationMode globalIllumination() const
    {
        return static_cast<KtGiMaterialTraits2::GlobalIlluminationMode>(m_globalIllumination);
    }

    void setGlobalIllumination(KtGiMaterialTraits2::GlobalIlluminationMode mode);

    KtGiMaterialTraits2::FinalGatherMode finalGather() const
    {
        return static_cast<KtGiMaterialTraits2::FinalGatherMode>(m_finalGather);
    }

    void setFinalGather(KtGiMaterialTraits2::FinalGatherMode mode);

    bool hasAdvancedValues() const { return m_advanced; }

    /// Copies the six filed maps into the API maps.
    void copyFiledMapsToApi();
    /// Copies the six API maps into the filed maps.
    void copyApiMapsToFiled();

    /// The filed and the API map of a channel (kDiffuseChannel..kRefractionChannel).
    KtGiMaterialMap &filedMap(int channel);
    const KtGiMaterialMap &filedMap(int channel) const;
    KtGiMaterialMap &apiMap(int channel);
    const KtGiMaterialMap &apiMap(int channel) const;

    /// The nesting depth of variant tables that a reader takes from a file.
    static constexpr int kMaxVariantDepth = 32;

    // The forms shared by the filing and the records.
    /// The variant groups of value: 291, 271, 469, the colour groups and 291, 301, or for a
    /// table 300 and the element's groups per element, then 292.
    static void writeVariantGroups(KtDbDxfFiler *filer, const KtGiVariant &value);
    /// Reads variant groups into value (left kUndefined when none come); a group of no variant
    /// is pushed back and ends the value. eBadDxfSequence, also set on the filer, for tables
    /// nested deeper than kMaxVariantDepth.
    static Tavo::ErrorStatus readVariantGroups(KtDbDxfFiler *filer, KtGiVariant &value,
                                               int depth = 0);
    /// The DWG variant record: the type word, then the value (a table: the count of defined
    /// elements, then name and record of each).
    static void writeVariantRecord(KtDbDwgFiler *filer, const KtGiVariant &value);
    /// eDwgObjectImproperlyRead, also set on the filer, for a negative element count or tables
    /// nested deeper than kMaxVariantDepth; else the filer's status.
    static Tavo::ErrorStatus readVariantRecord(KtDbDwgFiler *filer, KtGiVariant &value,
                                               int depth = 0);
    /// A copy of a generic texture's definition (empty when it cannot be had).
    static KtGiVariant genericDefinition(const KtGiGenericTexture *texture);
    /// A group's value as an integer or a double, whatever kind its code carries.
    static int groupInt(const resbuf &rb);
    static double groupReal(const resbuf &rb);
    /// Sets word on color through a true colour 0,0,0 and the validating setter, so that a word
    /// of an unknown method byte leaves that true colour.
    static void setColorWord(KtGiMaterialColor &color, unsigned int word);

private:
    KtString m_name;
    KtString m_description;
    KtGiMaterialColor m_ambient;
    KtGiMaterialColor m_diffuse;
    KtGiMaterialMap m_filedDiffuseMap;
    KtGiMaterialColor m_specular;
    KtGiMaterialMap m_filedSpecularMap;
    KtGiMaterialMap m_filedReflectionMap;
    KtGiMaterialMap m_filedOpacityMap;
    KtGiMaterialMap m_filedBumpMap;
    KtGiMaterialMap m_filedRefractionMap;
    KtGiMaterialMap m_diffuseMap;
    KtGiMaterialMap m_specularMap;
    KtGiMaterialMap m_reflectionMap;
    KtGiMaterialMap m_opacityMap;
    KtGiMaterialMap m_bumpMap;
    KtGiMaterialMap m_refractionMap;
    double m_translucence = 0.0;
    double m_selfIllumination = 0.0;
    double m_reflectivity = 0.0;
    double m_glossFactor = 0.5;
    double m_opacityPercentage = 1.0;
    double m_refractionIndex = 1.0;
    std::int32_t m_mode = 0;
    std::int32_t m_illuminationModel = 0;
    std::int32_t m_channelFlags = 127;
    double m_colorBleedScale = 100.0;
    double m_indirectBumpScale = 100.0;
    double m_reflectanceScale = 100.0;
    double m_transmittanceScale = 100.0;
    bool m_twoSided = true;
    std::int32_t m_luminanceMode = 0;
    double m_luminance = 0.0;
    KtGiMaterialMap m_normalMap;
    std::int32_t m_normalMapMethod = 0;
    double m_normalMapStrength = 1.0;
    bool m_anonymous = false;
    std::int32_t m_globalIllumination = 3;
    std::int32_t m_finalGather = 3;
    bool m_advanced = false;
    KtGsNode *m_gsNode = nullptr; // not owned
    // Set by a save that put textures aside: the composing after the write takes the filed maps
    // back from the API maps instead of from the records it removes.
    bool m_restoreAfterSave = false;
};
