// Display, edge and face styles: defaults, the enable arguments, bit sets, copies and equality.
#include "KtGiDisplayStyle.h"

#include "KtDbPredefinedClasses.h"
#include "KtGiImpDisplayStyle.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

class KtGiDisplayStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

KtCmColor styleIndexColor(unsigned short index)
{
    KtCmColor color;
    (void)color.setColorIndex(index);
    return color;
}

KtCmColor styleNamedColor()
{
    KtCmColor color;
    (void)color.setRGB(1, 2, 3);
    (void)color.setNames(L"Rust", L"Samples");
    return color;
}

// An edge style with every setting away from its default.
KtGiEdgeStyle styleChangedEdges()
{
    KtGiEdgeStyle s;
    s.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(2));
    s.setEdgeStyles(10);
    s.setIntersectionColor(styleIndexColor(2));
    s.setObscuredColor(styleIndexColor(1));
    s.setObscuredLinetype(static_cast<KtGiEdgeStyle::Linetype>(7));
    s.setIntersectionLinetype(static_cast<KtGiEdgeStyle::Linetype>(2));
    s.setCreaseAngle(40.0);
    s.setEdgeModifiers(0x19f);
    s.setEdgeColor(styleNamedColor(), false);
    s.setOpacityLevel(0.25, false);
    s.setEdgeWidth(4, false);
    s.setOverhangAmount(9, false);
    s.setJitterAmount(static_cast<KtGiEdgeStyle::JitterAmount>(3), false);
    s.setWiggleAmount(static_cast<KtGiEdgeStyle::WiggleAmount>(5), false);
    s.setSilhouetteColor(styleIndexColor(3));
    s.setSilhouetteWidth(7);
    s.setHaloGap(11, false);
    s.setIsolines(12);
    s.setHidePrecision(true);
    s.setEdgeStyleApply(static_cast<KtGiEdgeStyle::EdgeStyleApply>(1));
    return s;
}

// The public style and its implementation object answer the same getters.
template <class Edges> void expectChangedEdges(const Edges &s)
{
    EXPECT_EQ(s.edgeModel(), 2);
    EXPECT_EQ(s.edgeStyles(), 10u);
    EXPECT_EQ(s.intersectionColor(), styleIndexColor(2));
    EXPECT_EQ(s.obscuredColor(), styleIndexColor(1));
    EXPECT_EQ(s.obscuredLinetype(), 7);
    EXPECT_EQ(s.intersectionLinetype(), 2);
    EXPECT_DOUBLE_EQ(s.creaseAngle(), 40.0);
    EXPECT_EQ(s.edgeModifiers(), 0x19fu);
    EXPECT_EQ(s.edgeColor(), styleNamedColor());
    EXPECT_STREQ(s.edgeColor().colorName(), L"Rust");
    EXPECT_DOUBLE_EQ(s.opacityLevel(), 0.25);
    EXPECT_EQ(s.edgeWidth(), 4);
    EXPECT_EQ(s.overhangAmount(), 9);
    EXPECT_EQ(s.jitterAmount(), 3);
    EXPECT_EQ(s.wiggleAmount(), 5);
    EXPECT_EQ(s.silhouetteColor(), styleIndexColor(3));
    EXPECT_EQ(s.silhouetteWidth(), 7);
    EXPECT_EQ(s.haloGap(), 11);
    EXPECT_EQ(s.isolines(), 12);
    EXPECT_TRUE(s.hidePrecision());
    EXPECT_EQ(s.edgeStyleApply(), 1);
}

} // namespace

TEST_F(KtGiDisplayStyleTest, NewStylesHoldTheirDefaults)
{
    const KtGiDisplayStyle display;
    EXPECT_EQ(display.displaySettings(), 1u);
    EXPECT_EQ(display.shadowType(), 0);
    EXPECT_DOUBLE_EQ(display.brightness(), 0.0);

    const KtGiEdgeStyle edges;
    EXPECT_EQ(edges.overhangAmount(), 6);
    EXPECT_EQ(edges.jitterAmount(), 2);
    EXPECT_EQ(edges.silhouetteWidth(), 5);
    EXPECT_EQ(edges.haloGap(), 0);
    EXPECT_EQ(edges.isolines(), 0);
    EXPECT_FALSE(edges.hidePrecision());
    EXPECT_EQ(edges.edgeModel(), 1);
    EXPECT_EQ(edges.edgeStyles(), 4u);
    EXPECT_EQ(edges.obscuredLinetype(), 1);
    EXPECT_EQ(edges.intersectionLinetype(), 1);
    EXPECT_DOUBLE_EQ(edges.creaseAngle(), 1.0);
    EXPECT_EQ(edges.edgeModifiers(), 8u);
    EXPECT_TRUE(edges.isEdgeModifierFlagSet(KtGiEdgeStyle::kColorModifier));
    EXPECT_FALSE(edges.isEdgeModifierFlagSet(KtGiEdgeStyle::kJitterModifier));
    EXPECT_DOUBLE_EQ(edges.opacityLevel(), 1.0);
    EXPECT_EQ(edges.edgeWidth(), 1);
    EXPECT_EQ(edges.edgeColor().colorMethod(), KtCmEntityColor::kForeground);
    EXPECT_EQ(edges.silhouetteColor().colorMethod(), KtCmEntityColor::kForeground);
    EXPECT_EQ(edges.intersectionColor().colorMethod(), KtCmEntityColor::kForeground);
    EXPECT_EQ(edges.obscuredColor().colorMethod(), KtCmEntityColor::kNone);
    EXPECT_EQ(edges.edgeStyleApply(), 0);
    EXPECT_EQ(edges.wiggleAmount(), 2);

    const KtGiFaceStyle faces;
    EXPECT_EQ(faces.faceModifiers(), 0u);
    EXPECT_EQ(faces.lightingModel(), 2);
    EXPECT_EQ(faces.lightingQuality(), 2);
    EXPECT_EQ(faces.faceColorMode(), 0);
    EXPECT_DOUBLE_EQ(faces.opacityLevel(), 0.6);
    EXPECT_DOUBLE_EQ(faces.specularAmount(), 30.0);
    EXPECT_EQ(faces.monoColor().colorMethod(), KtCmEntityColor::kByColor);
    EXPECT_EQ(faces.monoColor().red(), 255);
    EXPECT_EQ(faces.monoColor().green(), 255);
    EXPECT_EQ(faces.monoColor().blue(), 255);
}

// A true enable argument also sets the setting's modifier; a false one leaves the modifiers.
TEST_F(KtGiDisplayStyleTest, EnableArgumentsSetOnlyTheirOwnModifier)
{
    struct EdgeCase
    {
        const char *name;
        std::function<void(KtGiEdgeStyle &, bool)> set;
        std::uint32_t bit;
    };

    const EdgeCase edgeCases[] = {
            {"width", [](KtGiEdgeStyle &s, bool on) { s.setEdgeWidth(3, on); },
             KtGiEdgeStyle::kWidthModifier},
            {"colour", [](KtGiEdgeStyle &s, bool on) { s.setEdgeColor(styleIndexColor(5), on); },
             KtGiEdgeStyle::kColorModifier},
            {"opacity", [](KtGiEdgeStyle &s, bool on) { s.setOpacityLevel(0.5, on); },
             KtGiEdgeStyle::kOpacityModifier},
            {"overhang", [](KtGiEdgeStyle &s, bool on) { s.setOverhangAmount(3, on); },
             KtGiEdgeStyle::kOverhangModifier},
            {"jitter",
             [](KtGiEdgeStyle &s, bool on) {
                 s.setJitterAmount(static_cast<KtGiEdgeStyle::JitterAmount>(1), on);
             },
             KtGiEdgeStyle::kJitterModifier},
            {"wiggle",
             [](KtGiEdgeStyle &s, bool on) {
                 s.setWiggleAmount(static_cast<KtGiEdgeStyle::WiggleAmount>(1), on);
             },
             KtGiEdgeStyle::kWiggleModifier},
            {"halo gap", [](KtGiEdgeStyle &s, bool on) { s.setHaloGap(3, on); },
             KtGiEdgeStyle::kHaloGapModifier},
    };
    for (const EdgeCase &c : edgeCases) {
        SCOPED_TRACE(c.name);
        KtGiEdgeStyle off;
        off.setEdgeModifiers(0);
        c.set(off, false);
        EXPECT_EQ(off.edgeModifiers(), 0u);
        KtGiEdgeStyle on;
        on.setEdgeModifiers(0);
        c.set(on, true);
        EXPECT_EQ(on.edgeModifiers(), c.bit);
    }

    KtGiEdgeStyle edges;
    edges.setEdgeWidth(3, false);
    EXPECT_EQ(edges.edgeModifiers(), 8u);
    edges.setEdgeWidth(3, true);
    EXPECT_EQ(edges.edgeModifiers(), 12u);
    EXPECT_EQ(edges.edgeWidth(), 3);

    KtGiFaceStyle faces;
    faces.setOpacityLevel(0.3, false);
    faces.setSpecularAmount(5.0, false);
    faces.setMonoColor(styleNamedColor(), false);
    EXPECT_EQ(faces.faceModifiers(), 0u);
    EXPECT_EQ(faces.faceColorMode(), 0);
    EXPECT_STREQ(faces.monoColor().bookName(), L"Samples");
    faces.setOpacityLevel(0.3, true);
    EXPECT_EQ(faces.faceModifiers(), std::uint32_t(KtGiFaceStyle::kFaceOpacityModifier));
    faces.setSpecularAmount(5.0, true);
    EXPECT_EQ(faces.faceModifiers(), 3u);
    faces.setMonoColor(styleNamedColor(), true);
    EXPECT_EQ(faces.faceColorMode(), KtGiFaceStyle::kMonoColorMode);
    EXPECT_DOUBLE_EQ(faces.opacityLevel(), 0.3);
    EXPECT_DOUBLE_EQ(faces.specularAmount(), 5.0);
}

// The flag setters set or clear the given bits; the flag tests answer whether any is set.
TEST_F(KtGiDisplayStyleTest, FlagOperationsActOnTheGivenBitsAlike)
{
    struct Sets
    {
        const char *name;
        std::function<void(std::uint32_t)> setAll;
        std::function<void(std::uint32_t, bool)> setFlag;
        std::function<std::uint32_t()> get;
        std::function<bool(std::uint32_t)> isSet;
    };

    KtGiDisplayStyle display;
    KtGiEdgeStyle edges;
    KtGiFaceStyle faces;
    const Sets sets[] = {
            {"display settings", [&](std::uint32_t v) { display.setDisplaySettings(v); },
             [&](std::uint32_t b, bool on) { display.setDisplaySettingsFlag(b, on); },
             [&] { return display.displaySettings(); },
             [&](std::uint32_t b) { return display.isDisplaySettingsFlagSet(b); }},
            {"edge styles", [&](std::uint32_t v) { edges.setEdgeStyles(v); },
             [&](std::uint32_t b, bool on) { edges.setEdgeStyleFlag(b, on); },
             [&] { return edges.edgeStyles(); },
             [&](std::uint32_t b) { return edges.isEdgeStyleFlagSet(b); }},
            {"edge modifiers", [&](std::uint32_t v) { edges.setEdgeModifiers(v); },
             [&](std::uint32_t b, bool on) { edges.setEdgeModifierFlag(b, on); },
             [&] { return edges.edgeModifiers(); },
             [&](std::uint32_t b) { return edges.isEdgeModifierFlagSet(b); }},
            {"face modifiers", [&](std::uint32_t v) { faces.setFaceModifiers(v); },
             [&](std::uint32_t b, bool on) { faces.setFaceModifierFlag(b, on); },
             [&] { return faces.faceModifiers(); },
             [&](std::uint32_t b) { return faces.isFaceModifierFlagSet(b); }},
    };
    for (const Sets &s : sets) {
        SCOPED_TRACE(s.name);
        s.setAll(14);
        s.setFlag(12, false);
        EXPECT_EQ(s.get(), 2u);
        s.setFlag(5, true);
        EXPECT_EQ(s.get(), 7u);
        s.setAll(5);
        EXPECT_TRUE(s.isSet(12)); // any bit counts
        EXPECT_FALSE(s.isSet(10));
        EXPECT_FALSE(s.isSet(0));
    }
}

TEST_F(KtGiDisplayStyleTest, CopiesTakeEverySettingAndStayIndependent)
{
    const KtGiEdgeStyle changed = styleChangedEdges();
    {
        SCOPED_TRACE("edge copy constructor");
        const KtGiEdgeStyle copy(changed);
        expectChangedEdges(copy);
        EXPECT_TRUE(copy == changed);
    }
    {
        SCOPED_TRACE("edge assignment");
        KtGiEdgeStyle assigned;
        assigned = changed;
        expectChangedEdges(assigned);
        assigned.setEdgeWidth(1, false);
        EXPECT_EQ(changed.edgeWidth(), 4);
        EXPECT_FALSE(assigned == changed);
        assigned.set(changed);
        EXPECT_TRUE(assigned == changed);
    }

    KtGiFaceStyle faces;
    faces.setLightingModel(static_cast<KtGiFaceStyle::LightingModel>(3));
    faces.setLightingQuality(static_cast<KtGiFaceStyle::LightingQuality>(1));
    faces.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(2));
    faces.setFaceModifiers(3);
    faces.setOpacityLevel(0.1, false);
    faces.setSpecularAmount(12.0, false);
    faces.setMonoColor(styleNamedColor(), false);
    KtGiFaceStyle faceCopy;
    faceCopy = faces;
    EXPECT_EQ(faceCopy.lightingModel(), 3);
    EXPECT_EQ(faceCopy.lightingQuality(), 1);
    EXPECT_EQ(faceCopy.faceColorMode(), 2);
    EXPECT_EQ(faceCopy.faceModifiers(), 3u);
    EXPECT_DOUBLE_EQ(faceCopy.opacityLevel(), 0.1);
    EXPECT_DOUBLE_EQ(faceCopy.specularAmount(), 12.0);
    EXPECT_STREQ(faceCopy.monoColor().colorName(), L"Rust");
    EXPECT_TRUE(faceCopy == faces);
    EXPECT_TRUE(KtGiFaceStyle(faces) == faces);
    EXPECT_FALSE(KtGiFaceStyle() == faces);

    KtGiDisplayStyle display;
    display.setDisplaySettings(13);
    display.setBrightness(0.7);
    display.setShadowType(static_cast<KtGiDisplayStyle::ShadowType>(2));
    const KtGiDisplayStyle displayCopy(display);
    EXPECT_EQ(displayCopy.displaySettings(), 13u);
    EXPECT_DOUBLE_EQ(displayCopy.brightness(), 0.7);
    EXPECT_EQ(displayCopy.shadowType(), 2);
    EXPECT_TRUE(displayCopy == display);
    KtGiDisplayStyle other;
    EXPECT_FALSE(other == display);
    other = display;
    EXPECT_TRUE(other == display);
    other = other;
    EXPECT_TRUE(other == display);
    other.setBrightness(std::nan(""));
    EXPECT_FALSE(other == display); // a value that is no number equals no brightness
}

// The implementation objects copy every field from a public style by name, one by one.
TEST_F(KtGiDisplayStyleTest, ImplementationsAssignEveryFieldFromThePublicStyle)
{
    KtGiImpEdgeStyle edges;
    edges = styleChangedEdges();
    expectChangedEdges(edges);
    KtGiImpEdgeStyle edgesAgain;
    edgesAgain.set(edges);
    EXPECT_TRUE(edgesAgain == edges);
    EXPECT_FALSE(KtGiImpEdgeStyle() == edges);

    KtGiFaceStyle source;
    source.setLightingModel(static_cast<KtGiFaceStyle::LightingModel>(0));
    source.setLightingQuality(static_cast<KtGiFaceStyle::LightingQuality>(3));
    source.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(1));
    source.setFaceModifiers(2);
    source.setOpacityLevel(0.4, false);
    source.setSpecularAmount(8.0, false);
    source.setMonoColor(styleNamedColor(), false);
    KtGiImpFaceStyle faces;
    faces = source;
    EXPECT_EQ(faces.lightingModel(), 0);
    EXPECT_EQ(faces.lightingQuality(), 3);
    EXPECT_EQ(faces.faceColorMode(), 1);
    EXPECT_EQ(faces.faceModifiers(), 2u);
    EXPECT_DOUBLE_EQ(faces.opacityLevel(), 0.4);
    EXPECT_DOUBLE_EQ(faces.specularAmount(), 8.0);
    EXPECT_EQ(faces.monoColor(), styleNamedColor());
    KtGiImpFaceStyle facesAgain;
    facesAgain.set(faces);
    EXPECT_TRUE(facesAgain == faces);
}

// The modifiable colour getters answer the stored colour itself.
TEST_F(KtGiDisplayStyleTest, ModifiableColoursChangeTheStyle)
{
    KtGiEdgeStyle edges;
    (void)edges.edgeColor().setColorIndex(4);
    (void)edges.silhouetteColor().setColorIndex(5);
    (void)edges.intersectionColor().setColorIndex(6);
    (void)edges.obscuredColor().setColorIndex(7);
    const KtGiEdgeStyle &view = edges;
    EXPECT_EQ(view.edgeColor(), styleIndexColor(4));
    EXPECT_EQ(view.silhouetteColor(), styleIndexColor(5));
    EXPECT_EQ(view.intersectionColor(), styleIndexColor(6));
    EXPECT_EQ(view.obscuredColor(), styleIndexColor(7));

    KtGiFaceStyle faces;
    (void)faces.monoColor().setRGB(9, 8, 7);
    EXPECT_EQ(static_cast<const KtGiFaceStyle &>(faces).monoColor().green(), 8);
}

TEST_F(KtGiDisplayStyleTest, RuntimeClassesAreRegisteredWithoutFactories)
{
    struct Case
    {
        const char *label;
        const wchar_t *name;
        KtRxClass *cls;
        const KtRxObject *object;
    };

    const KtGiDisplayStyle display;
    const KtGiEdgeStyle edges;
    const KtGiFaceStyle faces;
    const Case cases[] = {
            {"display", L"AcGiDisplayStyle", KtGiDisplayStyle::desc(), &display},
            {"edges", L"AcGiEdgeStyle", KtGiEdgeStyle::desc(), &edges},
            {"faces", L"AcGiFaceStyle", KtGiFaceStyle::desc(), &faces},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.cls, nullptr);
        EXPECT_EQ(ktrxFindClass(c.name), c.cls);
        EXPECT_EQ(c.object->isA(), c.cls);
        EXPECT_TRUE(c.cls->isDerivedFrom(KtRxObject::desc()));
        EXPECT_EQ(c.cls->create(), nullptr);
    }
}
