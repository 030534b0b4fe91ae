// The traits a material hands its values to.
#pragma once

#include "KtGiNonEntityTraits.h"

#include <cstdint>

class KtGiMaterialColor;
class KtGiMaterialMap;

/// Receives the channels of a material from its setAttributes. Looked up by the name
/// "KtGiMaterialTraits"; the system registers it nowhere and implements it nowhere, so a
/// consumer (a renderer, a test) derives from it and registers the class.
class PVDATABASE_EXPORT KtGiMaterialTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiMaterialTraits)
public:
    /// Stored and filed by the material without interpretation.
    enum IlluminationModel : std::int32_t { kBlinnShader = 0, kMetalShader = 1 };

    /// Bit flags of the channels in use (a new material holds kUseAll).
    enum ChannelFlags : std::int32_t {
        kNone = 0x00,
        kUseDiffuse = 0x01,
        kUseSpecular = 0x02,
        kUseReflection = 0x04,
        kUseOpacity = 0x08,
        kUseBump = 0x10,
        kUseRefraction = 0x20,
        kUseNormalMap = 0x40,
        kUseAll = 0x7F
    };

    /// Stored and filed by the material without interpretation.
    enum Mode : std::int32_t { kRealistic = 0, kAdvanced = 1 };

    ~KtGiMaterialTraits() override;

    // What a material hands on, in the order its setAttributes calls them.
    virtual void setAmbient(const KtGiMaterialColor &color) = 0;
    virtual void setDiffuse(const KtGiMaterialColor &color, const KtGiMaterialMap &map) = 0;
    virtual void setSpecular(const KtGiMaterialColor &color, const KtGiMaterialMap &map,
                             double glossFactor) = 0;
    virtual void setReflection(const KtGiMaterialMap &map) = 0;
    virtual void setOpacity(double percentage, const KtGiMaterialMap &map) = 0;
    virtual void setBump(const KtGiMaterialMap &map) = 0;
    virtual void setRefraction(double index, const KtGiMaterialMap &map) = 0;

    // The material's scalar values; nothing in the system calls these.
    virtual void setTranslucence(double value) = 0;
    virtual void setSelfIllumination(double value) = 0;
    virtual void setReflectivity(double value) = 0;
    virtual void setIlluminationModel(IlluminationModel model) = 0;
    virtual void setChannelFlags(ChannelFlags flags) = 0;
    virtual void setMode(Mode mode) = 0;
};

/// Adds the advanced values of newer materials. Looked up by the name "KtGiMaterialTraits2";
/// registered and implemented nowhere in the system, and nothing in the system calls its own
/// operations.
class PVDATABASE_EXPORT KtGiMaterialTraits2 : public KtGiMaterialTraits
{
    KTRX_DECLARE_CLASS(KtGiMaterialTraits2)
public:
    /// Stored and filed by the material without interpretation.
    enum LuminanceMode : std::int32_t { kSelfIllumination = 0, kLuminance = 1 };

    /// Stored by the material without interpretation.
    enum NormalMapMethod : std::int32_t { kTangentSpace = 0 };

    /// Stored and filed by the material without interpretation (a new material holds
    /// kGlobalIlluminationCastReceive).
    enum GlobalIlluminationMode : std::int32_t {
        kGlobalIlluminationNone = 0,
        kGlobalIlluminationCast = 1,
        kGlobalIlluminationReceive = 2,
        kGlobalIlluminationCastReceive = 3
    };

    /// Stored and filed by the material without interpretation (a new material holds
    /// kFinalGatherCastReceive).
    enum FinalGatherMode : std::int32_t {
        kFinalGatherNone = 0,
        kFinalGatherCast = 1,
        kFinalGatherReceive = 2,
        kFinalGatherCastReceive = 3
    };

    ~KtGiMaterialTraits2() override;

    virtual void setColorBleedScale(double scale) = 0;
    virtual void setIndirectBumpScale(double scale) = 0;
    virtual void setReflectanceScale(double scale) = 0;
    virtual void setTransmittanceScale(double scale) = 0;
    virtual void setTwoSided(bool twoSided) = 0;
    virtual void setLuminanceMode(LuminanceMode mode) = 0;
    virtual void setLuminance(double luminance) = 0;
    virtual void setNormalMap(const KtGiMaterialMap &map, NormalMapMethod method,
                              double strength) = 0;
    virtual void setGlobalIllumination(GlobalIlluminationMode mode) = 0;
    virtual void setFinalGather(FinalGatherMode mode) = 0;
};
