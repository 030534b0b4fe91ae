/*
 * Records what a material hands to its traits, so that a test can check the order and the values.
 * Each setter override passes its arguments to note, which copies them into a Call and appends it
 * to the public list; names reduces that list to the call names. The name is the setter's without
 * "set" and with a small first letter, so setBump is noted as "bump". registerClasses has to run
 * before anything tests the kind of these traits at run time.
 */
#pragma once

// Material traits that note every call with copies of what they were handed, registered under
// the name the material's setAttributes looks for. The system has no traits of its own.

#include "KtGiMaterialColor.h"
#include "KtGiMaterialTraits.h"
#include "KtRxClass.h"

#include <string>
#include <vector>

class PvGiRecordingMaterialTraits : public KtGiMaterialTraits2
{
public:
    /// One call: its name and the values it carried (defaults where it carried none).
    struct Call
    {
        std::string name;
        // A default color or map here can mean that none was carried or that a default one was
        // passed; the name tells which fields count.
        KtGiMaterialColor color;
        KtGiMaterialMap map;
        // Holds the call's one double, whatever it means there: gloss factor, opacity, refraction
        // index, scale or strength.
        double value = 0.0;
        // Holds enum values, flags and booleans as an integer; two-sided is 1 or 0.
        int number = 0;
    };

    /// Registers both traits classes (a second call answers the registered ones), so that a
    /// runtime kind-of test of these traits against "KtGiMaterialTraits" holds.
    static void registerClasses()
    {
        (void)KtGiMaterialTraits::rxInit();
        (void)KtGiMaterialTraits2::rxInit();
        // Comes after both rxInit calls, because it links the classes registered so far into the
        // runtime class tree that kind-of tests walk.
        ktrxBuildClassHierarchy();
    }

    /// The names of the calls, in order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Call &call : calls)
            out.push_back(call.name);
        return out;
    }

    void setAmbient(const KtGiMaterialColor &color) override { note("ambient", &color); }

    void setDiffuse(const KtGiMaterialColor &color, const KtGiMaterialMap &map) override
    {
        note("diffuse", &color, &map);
    }

    void setSpecular(const KtGiMaterialColor &color, const KtGiMaterialMap &map,
                     double glossFactor) override
    {
        note("specular", &color, &map, glossFactor);
    }

    void setReflection(const KtGiMaterialMap &map) override { note("reflection", nullptr, &map); }

    void setOpacity(double percentage, const KtGiMaterialMap &map) override
    {
        // The percentage is stored as handed over, without scaling or clamping.
        note("opacity", nullptr, &map, percentage);
    }

    void setBump(const KtGiMaterialMap &map) override { note("bump", nullptr, &map); }

    void setRefraction(double index, const KtGiMaterialMap &map) override
    {
        note("refraction", nullptr, &map, index);
    }

    void setTranslucence(double value) override { note("translucence", nullptr, nullptr, value); }

    void setSelfIllumination(double value) override
    {
        note("selfIllumination", nullptr, nullptr, value);
    }

    void setReflectivity(double value) override { note("reflectivity", nullptr, nullptr, value); }

    void setIlluminationModel(IlluminationModel model) override
    {
        // The 0.0 only fills the place of value, so that the enum lands in number; the other
        // setters that carry just an enum or a flag do the same.
        note("illuminationModel", nullptr, nullptr, 0.0, model);
    }

    void setChannelFlags(ChannelFlags flags) override
    {
        note("channelFlags", nullptr, nullptr, 0.0, flags);
    }

    void setMode(Mode mode) override { note("mode", nullptr, nullptr, 0.0, mode); }

    void setColorBleedScale(double scale) override
    {
        note("colorBleedScale", nullptr, nullptr, scale);
    }

    void setIndirectBumpScale(double scale) override
    {
        note("indirectBumpScale", nullptr, nullptr, scale);
    }

    void setReflectanceScale(double scale) override
    {
        note("reflectanceScale", nullptr, nullptr, scale);
    }

    void setTransmittanceScale(double scale) override
    {
        note("transmittanceScale", nullptr, nullptr, scale);
    }

    void setTwoSided(bool twoSided) override { note("twoSided", nullptr, nullptr, 0.0, twoSided); }

    void setLuminanceMode(LuminanceMode mode) override
    {
        note("luminanceMode", nullptr, nullptr, 0.0, mode);
    }

    void setLuminance(double luminance) override { note("luminance", nullptr, nullptr, luminance); }

    void setNormalMap(const KtGiMaterialMap &map, NormalMapMethod method, double strength) override
    {
        // Strength goes to value and method to number, the reverse of the setter's own order;
        // swapped, both would still convert and be recorded in the wrong fields.
        note("normalMap", nullptr, &map, strength, method);
    }

    void setGlobalIllumination(GlobalIlluminationMode mode) override
    {
        note("globalIllumination", nullptr, nullptr, 0.0, mode);
    }

    void setFinalGather(FinalGatherMode mode) override
    {
        note("finalGather", nullptr, nullptr, 0.0, mode);
    }

    // Grows with every setter call and is not emptied here; clear it, or take new traits, before
    // recording a second run.
    std::vector<Call> calls;

private:
    // Color and map come as pointers so that null can say "not carried"; the Call then keeps its
    // default for that field.
    void note(const char *name, const KtGiMaterialColor *color = nullptr,
              const KtGiMaterialMap *map = nullptr, double value = 0.0, int number = 0)
    {
        Call call;
        call.name = name;
        if (color)
            call.color = *color;
        if (map)
            call.map = *map;
        call.value = value;
        call.number = number;
        calls.push_back(call);
    }
};
