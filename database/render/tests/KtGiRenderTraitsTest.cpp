// The shadow and attenuation values, and the runtime classes of the light and render traits.

#include "KtGiBackgroundTraits.h"
#include "KtGiLightTraits.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The defaults are read before any setter runs, and each new value differs from its default (256
// becomes 1024, 1 becomes 255), so a setter that did nothing could not pass.
TEST(KtGiRenderTraits, ShadowParametersStoreWhatTheyAreGiven)
{
    KtGiShadowParameters params;
    EXPECT_TRUE(params.shadowsOn());
    EXPECT_EQ(params.shadowType(), KtGiShadowParameters::kShadowsRayTraced);
    EXPECT_EQ(params.shadowMapSize(), 256);
    EXPECT_EQ(params.shadowMapSoftness(), 1);
    params.setShadowsOn(false);
    params.setShadowType(KtGiShadowParameters::kAreaSampled);
    // The map size and softness setters report whether they took the value, so both the answer and
    // the stored value are checked.
    EXPECT_TRUE(params.setShadowMapSize(1024));
    EXPECT_TRUE(params.setShadowMapSoftness(255));
    EXPECT_FALSE(params.shadowsOn());
    EXPECT_EQ(params.shadowType(), KtGiShadowParameters::kAreaSampled);
    EXPECT_EQ(params.shadowMapSize(), 1024);
    EXPECT_EQ(params.shadowMapSoftness(), 255);

    // The second version takes the four base values and its own defaults.
    const KtGiShadowParameters2 second(params);
    EXPECT_FALSE(second.shadowsOn());
    // The copied values were changed from their defaults beforehand, so 1024 here can only come
    // from params and not from a default of 256.
    EXPECT_EQ(second.shadowMapSize(), 1024);
    EXPECT_EQ(second.shadowMapSoftness(), 255);
    // The base object has no such values, so from here on the checks read what the second version
    // sets up by itself.
    EXPECT_EQ(second.shadowSamples(), 16);
    EXPECT_FALSE(second.shapeVisibility());
    EXPECT_EQ(second.extendedLightShape(), KtGiShadowParameters2::kSphere);
    EXPECT_EQ(second.extendedLightLength(), 0.0);

    KtGiShadowParameters2 other;
    EXPECT_TRUE(other.setShadowSamples(4));
    other.setShapeVisibility(true);
    EXPECT_TRUE(other.setExtendedLightShape(KtGiShadowParameters2::kLinear));
    // A negative length is accepted and read back as -1.0, so the setter neither clamps it to zero
    // nor refuses it.
    EXPECT_TRUE(other.setExtendedLightLength(-1.0));
    EXPECT_TRUE(other.setExtendedLightWidth(2.0));
    EXPECT_TRUE(other.setExtendedLightRadius(3.0));
    EXPECT_EQ(other.shadowSamples(), 4);
    EXPECT_TRUE(other.shapeVisibility());
    EXPECT_EQ(other.extendedLightShape(), KtGiShadowParameters2::kLinear);
    EXPECT_EQ(other.extendedLightLength(), -1.0);
    EXPECT_EQ(other.extendedLightWidth(), 2.0);
    EXPECT_EQ(other.extendedLightRadius(), 3.0);
}

TEST(KtGiRenderTraits, EachVersionComparesItsOwnValues)
{
    KtGiShadowParameters2 a;
    KtGiShadowParameters2 b;
    b.setShadowsOn(false);
    // The second version looks at its six values only; the base at its four.
    EXPECT_TRUE(a == b);
    // The reference casts select the base operator. Without them the comparison of the second
    // version would run, which does not look at shadowsOn and has just answered true.
    EXPECT_FALSE(static_cast<const KtGiShadowParameters &>(a)
                 == static_cast<const KtGiShadowParameters &>(b));
    // Putting the flag back makes the base parts equal again, so the inequality checked below
    // comes from the radius alone.
    b.setShadowsOn(true);
    EXPECT_TRUE(static_cast<const KtGiShadowParameters &>(a)
                == static_cast<const KtGiShadowParameters &>(b));
    (void)b.setExtendedLightRadius(1e-300);
    EXPECT_FALSE(a == b);

    KtGiShadowParameters base;
    KtGiShadowParameters otherBase;
    EXPECT_TRUE(base == otherBase);
    (void)otherBase.setShadowMapSoftness(2);
    // The softness is 2 against the default of 1, and the check goes through operator!= so that
    // this operator is covered too.
    EXPECT_TRUE(base != otherBase);
}

TEST(KtGiRenderTraits, AttenuationStoresWhatItIsGiven)
{
    KtGiLightAttenuation attenuation;
    EXPECT_EQ(attenuation.attenuationType(), KtGiLightAttenuation::kNone);
    EXPECT_FALSE(attenuation.useLimits());
    EXPECT_EQ(attenuation.startLimit(), 1.0);
    EXPECT_EQ(attenuation.endLimit(), 10.0);
    attenuation.setAttenuationType(KtGiLightAttenuation::kInverseSquare);
    attenuation.setUseLimits(true);
    // The start limit is larger than the end limit on purpose: the pair is stored as given,
    // without being swapped or sorted.
    attenuation.setLimits(20.0, 5.0);
    EXPECT_EQ(attenuation.attenuationType(), KtGiLightAttenuation::kInverseSquare);
    EXPECT_TRUE(attenuation.useLimits());
    EXPECT_EQ(attenuation.startLimit(), 20.0);
    EXPECT_EQ(attenuation.endLimit(), 5.0);
}

TEST(KtGiRenderTraits, TheTraitsRegisterBelowTheirBases)
{
    // The classes are looked up by name in the runtime's registry, so the runtime has to be
    // started before the first lookup.
    pvEntityStartRuntime();
    // Each pair holds a registered class name and the name of its direct parent. The registered
    // names differ in prefix from the C++ type names.
    const std::pair<const wchar_t *, const wchar_t *> parents[] = {
            {L"AcGiLightTraits", L"AcGiNonEntityTraits"},
            {L"AcGiStandardLightTraits", L"AcGiLightTraits"},
            {L"AcGiPointLightTraits", L"AcGiStandardLightTraits"},
            {L"AcGiPointLightTraits2", L"AcGiPointLightTraits"},
            {L"AcGiWebLightTraits", L"AcGiPointLightTraits2"},
            {L"AcGiSpotLightTraits", L"AcGiStandardLightTraits"},
            {L"AcGiSpotLightTraits2", L"AcGiSpotLightTraits"},
            {L"AcGiDistantLightTraits", L"AcGiStandardLightTraits"},
            {L"AcGiDistantLightTraits2", L"AcGiDistantLightTraits"},
            {L"AcGiRenderEnvironmentTraits", L"AcGiNonEntityTraits"},
            {L"AcGiRenderSettingsTraits", L"AcGiNonEntityTraits"},
            {L"AcGiMentalRayRenderSettingsTraits", L"AcGiRenderSettingsTraits"},
            {L"AcGiMentalRayRenderSettingsTraits2", L"AcGiMentalRayRenderSettingsTraits"}};
    for (const auto &[name, parent] : parents) {
        SCOPED_TRACE(std::wstring(name));
        const KtRxClass *cls = ktrxFindClass(name);
        // Both pointers are asserted before they are used, so a missing class ends the test here
        // instead of crashing on the next line.
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), parent);
    }
    // The rows above check names only; this ties a C++ type to the class registered under its
    // name.
    EXPECT_EQ(KtGiStandardLightTraits::desc(), ktrxFindClass(L"AcGiStandardLightTraits"));
    EXPECT_TRUE(KtGiDistantLightTraits2::desc()->isDerivedFrom(KtGiDistantLightTraits::desc()));
    // This parent is two steps up, so isDerivedFrom has to walk the chain and not just look at the
    // direct parent.
    EXPECT_TRUE(KtGiDistantLightTraits2::desc()->isDerivedFrom(KtGiStandardLightTraits::desc()));
}

TEST(KtGiRenderTraits, TheValueClassesRegisterOnlyWhenAClientAsks)
{
    pvEntityStartRuntime();
    // This holds only while nothing in the process has called rxInit for the class. The checks
    // therefore come before the rxInit calls below, and no other test in the same program may
    // register these classes earlier.
    EXPECT_EQ(KtGiShadowParameters::desc(), nullptr);
    EXPECT_EQ(KtGiLightAttenuation().isA(), nullptr);
    KtRxClass *base = KtGiShadowParameters::rxInit();
    KtRxClass *second = KtGiShadowParameters2::rxInit();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(second, nullptr);
    // The hierarchy is built after both rxInit calls so that the derivation check below can follow
    // the link from the second class to the first.
    ktrxBuildClassHierarchy();
    EXPECT_EQ(KtGiShadowParameters::desc(), base);
    EXPECT_TRUE(KtGiShadowParameters2().isA()->isDerivedFrom(base));
    // Objects of different classes are never equal under the base comparison.
    const KtGiShadowParameters plain;
    const KtGiShadowParameters2 derived;
    // Both objects hold the same default base values, and the cast to a reference leaves the
    // second one's runtime class as it is, so only the class can make them differ.
    EXPECT_FALSE(plain == static_cast<const KtGiShadowParameters &>(derived));
    // They stay registered: the classes' desc() keeps what it found.
}

} // namespace
