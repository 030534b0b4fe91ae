#include "KtDbPredefinedClasses.h"
#include "KtGiMapper.h"
#include "KtGiMaterialColor.h"
#include "KtGiMaterialTexture.h"
#include "KtGiMaterialTraits.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvGiRecordingMaterialTraits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A material texture of none of the kinds a map can copy.
class PvValuesForeignImageTexture : public KtGiImageTexture
{};

class PvValuesForeignProceduralTexture : public KtGiProceduralTexture
{
public:
    Type type() const override { return kWood; }
};

KtGiMaterialColor valuesColor(KtGiMaterialColor::Method method, double factor, unsigned char red,
                              unsigned char green, unsigned char blue)
{
    KtGiMaterialColor color;
    color.setMethod(method);
    color.setFactor(factor);
    KtCmEntityColor rgb;
    EXPECT_EQ(rgb.setRGB(red, green, blue), Tavo::eOk);
    color.setColor(rgb);
    return color;
}

KtGiWoodTexture valuesWood(double radialNoise)
{
    KtGiWoodTexture wood;
    wood.setColor1(valuesColor(KtGiMaterialColor::kOverride, 0.5, 200, 10, 20));
    wood.setColor2(valuesColor(KtGiMaterialColor::kInherit, 0.25, 1, 2, 3));
    wood.setRadialNoise(radialNoise);
    wood.setAxialNoise(2.0);
    wood.setGrainThickness(3.0);
    return wood;
}

KtGiMarbleTexture valuesMarble(double veinWidth)
{
    KtGiMarbleTexture marble;
    marble.setStoneColor(valuesColor(KtGiMaterialColor::kOverride, 0.5, 9, 8, 7));
    marble.setVeinColor(valuesColor(KtGiMaterialColor::kOverride, 0.75, 6, 5, 4));
    marble.setVeinSpacing(1.5);
    marble.setVeinWidth(veinWidth);
    return marble;
}

void valuesSetTexture(KtGiMaterialMap &map, const KtGiMaterialTexture &texture)
{
    map.setTexture(&texture);
}

KtGeMatrix3d valuesShifted(double x)
{
    KtGeMatrix3d matrix;
    matrix(0, 3) = x;
    return matrix;
}

class KtGiMaterialValuesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

} // namespace

// The registered tree is what kind-of tests see, and it differs from the class tree for the image
// textures; none of the classes can be made through its runtime class.
TEST_F(KtGiMaterialValuesTest, ClassesRegisterUnderTheirNamesAndParents)
{
    struct Case
    {
        KtRxClass *(*desc)();
        const wchar_t *name;
        const wchar_t *parent;
    };

    const Case cases[] = {
            {&KtGiMaterialColor::desc, L"AcGiMaterialColor", L"VuRuVuvuvu"},
            {&KtGiMapper::desc, L"AcGiMapper", L"VuRuVuvuvu"},
            {&KtGiMaterialMap::desc, L"AcGiMaterialMap", L"VuRuVuvuvu"},
            {&KtGiMaterialTexture::desc, L"AcGiMaterialTexture", L"VuRuVuvuvu"},
            {&KtGiImageTexture::desc, L"AcGiImageTexture", L"VuRuVuvuvu"},
            {&KtGiImageFileTexture::desc, L"AcGiImageFileTexture", L"VuRuVuvuvu"},
            {&KtGiProceduralTexture::desc, L"AcGiProceduralTexture", L"AcGiMaterialTexture"},
            {&KtGiWoodTexture::desc, L"AcGiWoodTexture", L"AcGiProceduralTexture"},
            {&KtGiMarbleTexture::desc, L"AcGiMarbleTexture", L"AcGiProceduralTexture"},
            {&KtGiGenericTexture::desc, L"AcGiGenericTexture", L"AcGiProceduralTexture"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        KtRxClass *cls = c.desc();
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(ktrxFindClass(c.name), cls);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), c.parent);
    }

    const KtGiImageFileTexture image;
    const KtGiWoodTexture wood;
    EXPECT_FALSE(ktrxIsKindOf(&image, KtGiMaterialTexture::desc()));
    EXPECT_TRUE(ktrxIsKindOf(&wood, KtGiMaterialTexture::desc()));
    EXPECT_EQ(wood.clone(), nullptr);
    EXPECT_EQ(KtGiMapper().clone(), nullptr);
}

TEST_F(KtGiMaterialValuesTest, MaterialColorDefaultsCopiesAndEquality)
{
    const KtGiMaterialColor fresh;
    EXPECT_EQ(fresh.method(), KtGiMaterialColor::kInherit);
    EXPECT_EQ(fresh.factor(), 1.0);
    EXPECT_EQ(fresh.color().color(), 0xC2000000u);
    EXPECT_TRUE(fresh == KtGiMaterialColor::kNull);

    const KtGiMaterialColor red = valuesColor(KtGiMaterialColor::kOverride, 0.5, 255, 0, 0);
    const KtGiMaterialColor copy(red);
    EXPECT_EQ(copy.method(), KtGiMaterialColor::kOverride);
    EXPECT_EQ(copy.color().color(), red.color().color());
    KtGiMaterialColor assigned;
    assigned = red;
    EXPECT_TRUE(assigned == red);
    assigned.setFactor(0.25); // the copy is its own
    EXPECT_EQ(red.factor(), 0.5);

    struct Case
    {
        const char *name;
        KtGiMaterialColor other;
        bool equal;
    };

    const Case cases[] = {
            {"same values", valuesColor(KtGiMaterialColor::kOverride, 0.5, 255, 0, 0), true},
            {"method", valuesColor(KtGiMaterialColor::kInherit, 0.5, 255, 0, 0), false},
            {"factor", valuesColor(KtGiMaterialColor::kOverride, 0.5000001, 255, 0, 0), false},
            {"colour word", valuesColor(KtGiMaterialColor::kOverride, 0.5, 254, 0, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(red == c.other, c.equal);
    }

    // Nothing is checked or clamped.
    KtGiMaterialColor odd;
    odd.setMethod(static_cast<KtGiMaterialColor::Method>(7));
    odd.setFactor(-3.0);
    EXPECT_EQ(odd.method(), 7);
    EXPECT_EQ(odd.factor(), -3.0);
}

TEST_F(KtGiMaterialValuesTest, MapperKeepsBothTilingsAndComparesAllButTheLegacyOne)
{
    const KtGiMapper fresh;
    EXPECT_EQ(fresh.projection(), KtGiMapper::kPlanar);
    EXPECT_EQ(fresh.tiling(), KtGiMapper::kTile);
    EXPECT_EQ(fresh.uTiling(), KtGiMapper::kTile);
    EXPECT_EQ(fresh.vTiling(), KtGiMapper::kTile);
    EXPECT_EQ(fresh.autoTransform(), KtGiMapper::kNone);
    EXPECT_TRUE(fresh.transform().isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_TRUE(fresh == KtGiMapper::kIdentity);

    KtGiMapper mapper;
    mapper.setUTiling(KtGiMapper::kCrop);
    mapper.setVTiling(KtGiMapper::kClamp);
    mapper.setTransform(valuesShifted(5.0));
    const KtGiMapper copy(mapper);
    EXPECT_EQ(copy.uTiling(), KtGiMapper::kCrop);
    EXPECT_EQ(copy.vTiling(), KtGiMapper::kClamp);
    EXPECT_EQ(copy.transform()(0, 3), 5.0);
    KtGiMapper viaSet;
    viaSet.set(mapper);
    EXPECT_TRUE(viaSet == mapper);
    KtGiMapper &self = mapper;
    mapper = self;
    EXPECT_EQ(mapper.vTiling(), KtGiMapper::kClamp);

    struct Case
    {
        const char *name;
        void (*change)(KtGiMapper &);
        bool equal;
    };

    const Case cases[] = {
            {"projection", [](KtGiMapper &m) { m.setProjection(KtGiMapper::kSphere); }, false},
            {"U tiling", [](KtGiMapper &m) { m.setUTiling(KtGiMapper::kClamp); }, false},
            {"V tiling", [](KtGiMapper &m) { m.setVTiling(KtGiMapper::kCrop); }, false},
            {"auto-transform", [](KtGiMapper &m) { m.setAutoTransform(KtGiMapper::kModel); },
             false},
            {"one transform entry", [](KtGiMapper &m) { m.setTransform(valuesShifted(1e-12)); },
             false},
            {"legacy tiling only", [](KtGiMapper &m) { m.setTiling(KtGiMapper::kClamp); }, true},
            {"any integer is kept",
             [](KtGiMapper &m) { m.setProjection(KtGiMapper::Projection(9)); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGiMapper changed;
        c.change(changed);
        EXPECT_EQ(changed == KtGiMapper(), c.equal);
    }
    KtGiMapper nine;
    nine.setProjection(KtGiMapper::Projection(9));
    EXPECT_EQ(nine.projection(), 9);
}

TEST_F(KtGiMaterialValuesTest, DefaultMap)
{
    const KtGiMaterialMap map;
    EXPECT_EQ(map.source(), KtGiMaterialMap::kFile);
    EXPECT_STREQ(map.sourceFileName(), L"");
    EXPECT_EQ(map.blendFactor(), 1.0);
    EXPECT_EQ(map.filter(), KtGiMaterialMap::kDefault);
    EXPECT_EQ(map.texture(), nullptr);
    EXPECT_TRUE(map.mapper() == KtGiMapper::kIdentity);
    EXPECT_EQ(map.mapper().tiling(), KtGiMapper::kTile);
    EXPECT_TRUE(map == KtGiMaterialMap::kNull);
}

TEST_F(KtGiMaterialValuesTest, MapKeepsItsOwnCopyOfATextureOfTheFourKinds)
{
    KtGiMaterialMap map;
    KtGiWoodTexture wood = valuesWood(1.0);
    map.setTexture(&wood);
    ASSERT_NE(map.texture(), nullptr);
    EXPECT_NE(map.texture(), &wood);
    EXPECT_EQ(map.texture(), map.texture()); // answered without copying
    wood.setRadialNoise(42.0);
    const auto *held = KtGiWoodTexture::cast(map.texture());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->radialNoise(), 1.0);
    EXPECT_TRUE(held->color1() == valuesWood(1.0).color1());

    // Handing the map its own texture keeps it (the copy is taken before the old one goes).
    map.setTexture(map.texture());
    ASSERT_NE(KtGiWoodTexture::cast(map.texture()), nullptr);
    EXPECT_TRUE(*map.texture() == valuesWood(1.0));

    struct Case
    {
        const char *name;
        const KtGiMaterialTexture *texture;
        KtRxClass *(*kind)();
    };

    const KtGiMarbleTexture marble = valuesMarble(0.5);
    KtGiImageFileTexture image;
    image.setSourceFileName(L"oak.png");
    const KtGiGenericTexture generic;
    const PvValuesForeignImageTexture foreignImage;
    const PvValuesForeignProceduralTexture foreignProcedural;
    const Case cases[] = {
            {"marble", &marble, &KtGiMarbleTexture::desc},
            {"image file", &image, &KtGiImageFileTexture::desc},
            {"generic", &generic, &KtGiGenericTexture::desc},
            {"an image texture of no known kind", &foreignImage, nullptr},
            {"a procedural texture of no known kind", &foreignProcedural, nullptr},
            {"null", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        map.setTexture(&wood);
        map.setTexture(c.texture);
        if (!c.kind) {
            EXPECT_EQ(map.texture(), nullptr);
            continue;
        }
        ASSERT_NE(map.texture(), nullptr);
        EXPECT_EQ(map.texture()->isA(), c.kind());
        EXPECT_NE(map.texture(), c.texture);
        EXPECT_TRUE(*map.texture() == *c.texture);
    }
}

TEST_F(KtGiMaterialValuesTest, CopyingAMapCopiesItsTextureButNotItsFilter)
{
    KtGiMaterialMap map;
    map.setSource(KtGiMaterialMap::kProcedural);
    map.setSourceFileName(L"grain.png");
    map.setBlendFactor(0.5);
    KtGiMapper mapper;
    mapper.setProjection(KtGiMapper::kBox);
    map.setMapper(mapper);
    const KtGiMarbleTexture marble = valuesMarble(0.5);
    map.setTexture(&marble);
    map.setFilter(KtGiMaterialMap::Filter(3));

    const KtGiMaterialMap copy(map);
    EXPECT_TRUE(copy == map);
    EXPECT_EQ(copy.filter(), 0);
    ASSERT_NE(copy.texture(), nullptr);
    EXPECT_NE(copy.texture(), map.texture());
    EXPECT_STREQ(copy.sourceFileName(), L"grain.png");
    EXPECT_EQ(copy.mapper().projection(), KtGiMapper::kBox);

    KtGiMaterialMap assigned;
    assigned.setFilter(KtGiMaterialMap::Filter(5));
    assigned = map;
    EXPECT_TRUE(assigned == map);
    EXPECT_EQ(assigned.filter(), 5);
    EXPECT_NE(assigned.texture(), map.texture());

    // Assigning a map without a texture drops the target's.
    assigned = KtGiMaterialMap();
    EXPECT_EQ(assigned.texture(), nullptr);

    KtGiMaterialMap &self = map;
    map = self;
    ASSERT_NE(KtGiMarbleTexture::cast(map.texture()), nullptr);
    EXPECT_TRUE(*map.texture() == marble);
    KtGiMaterialMap viaSet;
    viaSet.set(map);
    EXPECT_TRUE(viaSet == map);
}

TEST_F(KtGiMaterialValuesTest, MapEquality)
{
    struct Case
    {
        const char *name;
        void (*change)(KtGiMaterialMap &);
        bool equal;
    };

    const Case cases[] = {
            {"nothing", [](KtGiMaterialMap &) {}, true},
            {"filter only", [](KtGiMaterialMap &m) { m.setFilter(KtGiMaterialMap::Filter(2)); },
             true},
            {"legacy tiling of the mapper only",
             [](KtGiMaterialMap &m) {
                 KtGiMapper mapper = m.mapper();
                 mapper.setTiling(KtGiMapper::kCrop);
                 m.setMapper(mapper);
             },
             true},
            {"source", [](KtGiMaterialMap &m) { m.setSource(KtGiMaterialMap::kScene); }, false},
            {"file name case", [](KtGiMaterialMap &m) { m.setSourceFileName(L"Oak.png"); }, false},
            {"file name length", [](KtGiMaterialMap &m) { m.setSourceFileName(L"oak.pn"); }, false},
            {"blend factor", [](KtGiMaterialMap &m) { m.setBlendFactor(0.75); }, false},
            {"mapper U tiling",
             [](KtGiMaterialMap &m) {
                 KtGiMapper mapper;
                 mapper.setUTiling(KtGiMapper::kCrop);
                 m.setMapper(mapper);
             },
             false},
            {"equal wood", [](KtGiMaterialMap &m) { valuesSetTexture(m, valuesWood(1.0)); }, true},
            {"wood with other noise",
             [](KtGiMaterialMap &m) { valuesSetTexture(m, valuesWood(2.0)); }, false},
            {"marble against wood",
             [](KtGiMaterialMap &m) { valuesSetTexture(m, valuesMarble(1.0)); }, false},
            {"no texture against wood", [](KtGiMaterialMap &m) { m.setTexture(nullptr); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGiMaterialMap base;
        base.setSourceFileName(L"oak.png");
        base.setBlendFactor(0.5);
        valuesSetTexture(base, valuesWood(1.0));
        KtGiMaterialMap other(base);
        c.change(other);
        EXPECT_EQ(base == other, c.equal);
        EXPECT_EQ(other == base, c.equal);
    }

    KtGiMaterialMap nan;
    nan.setBlendFactor(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(KtGiMaterialMap() == KtGiMaterialMap());
}

TEST_F(KtGiMaterialValuesTest, TextureTypesAndEquality)
{
    EXPECT_EQ(KtGiWoodTexture().type(), KtGiProceduralTexture::kWood);
    EXPECT_EQ(KtGiMarbleTexture().type(), KtGiProceduralTexture::kMarble);
    EXPECT_EQ(KtGiGenericTexture().type(), KtGiProceduralTexture::kGeneric);

    const KtGiWoodTexture fresh;
    EXPECT_TRUE(fresh.color1() == KtGiMaterialColor::kNull);
    EXPECT_TRUE(fresh.color2() == KtGiMaterialColor::kNull);
    EXPECT_EQ(fresh.radialNoise(), 0.0);
    EXPECT_EQ(fresh.axialNoise(), 0.0);
    EXPECT_EQ(fresh.grainThickness(), 0.0);
    const KtGiMarbleTexture freshMarble;
    EXPECT_TRUE(freshMarble.stoneColor() == KtGiMaterialColor::kNull);
    EXPECT_TRUE(freshMarble.veinColor() == KtGiMaterialColor::kNull);
    EXPECT_EQ(freshMarble.veinSpacing(), 0.0);
    EXPECT_EQ(freshMarble.veinWidth(), 0.0);
    EXPECT_STREQ(KtGiImageFileTexture().sourceFileName(), L"");

    KtGiWoodTexture otherColor2 = valuesWood(1.0);
    otherColor2.setColor2(valuesColor(KtGiMaterialColor::kInherit, 0.25, 1, 2, 4));
    KtGiWoodTexture otherThickness = valuesWood(1.0);
    otherThickness.setGrainThickness(3.5);
    KtGiMarbleTexture otherStone = valuesMarble(1.0);
    otherStone.setStoneColor(KtGiMaterialColor());
    KtGiImageFileTexture oak;
    oak.setSourceFileName(L"oak.png");
    KtGiImageFileTexture upperOak;
    upperOak.setSourceFileName(L"OAK.png");
    const PvValuesForeignImageTexture foreign;
    const PvValuesForeignImageTexture foreign2;

    struct Case
    {
        const char *name;
        const KtGiMaterialTexture &a;
        const KtGiMaterialTexture &b;
        bool equal;
    };

    const KtGiWoodTexture wood = valuesWood(1.0);
    const KtGiWoodTexture sameWood = valuesWood(1.0);
    const KtGiMarbleTexture marble = valuesMarble(1.0);
    const KtGiMarbleTexture sameMarble = valuesMarble(1.0);
    const KtGiMarbleTexture widerMarble = valuesMarble(1.5);
    const KtGiImageFileTexture sameOak(oak);
    const Case cases[] = {
            {"wood, same values", wood, sameWood, true},
            {"wood, other colour 2", wood, otherColor2, false},
            {"wood, other grain", wood, otherThickness, false},
            {"marble, same values", marble, sameMarble, true},
            {"marble, other stone", marble, otherStone, false},
            {"marble, other width", marble, widerMarble, false},
            {"wood against marble", wood, marble, false},
            {"image files, same name", oak, sameOak, true},
            {"image files, name case", oak, upperOak, false},
            {"image file against wood", oak, wood, false},
            {"same foreign class: the base compares classes only", foreign, foreign2, true},
            {"foreign against image file", foreign, oak, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST_F(KtGiMaterialValuesTest, CopyFromTakesOnlyItsOwnKind)
{
    KtGiWoodTexture wood;
    EXPECT_EQ(wood.copyFrom(nullptr), Tavo::eNotApplicable);
    const KtGiMarbleTexture marble = valuesMarble(1.0);
    EXPECT_EQ(wood.copyFrom(&marble), Tavo::eNotApplicable);
    EXPECT_TRUE(wood == KtGiWoodTexture());
    const KtGiWoodTexture source = valuesWood(4.0);
    EXPECT_EQ(wood.copyFrom(&source), Tavo::eOk);
    EXPECT_TRUE(wood == source);
    EXPECT_EQ(wood.color1().color().red(), 200);

    KtGiMarbleTexture target;
    EXPECT_EQ(target.copyFrom(&source), Tavo::eNotApplicable);
    EXPECT_EQ(target.copyFrom(&marble), Tavo::eOk);
    EXPECT_TRUE(target == marble);

    KtGiImageFileTexture image;
    KtGiImageFileTexture named;
    named.setSourceFileName(L"stone.jpg");
    EXPECT_EQ(image.copyFrom(&wood), Tavo::eNotApplicable);
    EXPECT_EQ(image.copyFrom(&named), Tavo::eOk);
    EXPECT_STREQ(image.sourceFileName(), L"stone.jpg");
    image.setSourceFileName(nullptr);
    EXPECT_STREQ(image.sourceFileName(), L"");

    KtGiGenericTexture generic;
    EXPECT_EQ(generic.copyFrom(&wood), Tavo::eNotApplicable);
    EXPECT_EQ(generic.copyFrom(&KtGiMapper::kIdentity), Tavo::eNotApplicable);

    // Copies and assignments are deep.
    KtGiWoodTexture copy(source);
    KtGiWoodTexture assigned;
    assigned = source;
    EXPECT_TRUE(copy == source);
    EXPECT_TRUE(assigned == source);
    assigned.setAxialNoise(-1.0);
    EXPECT_EQ(source.axialNoise(), 2.0);
    KtGiMarbleTexture marbleCopy(marble);
    EXPECT_TRUE(marbleCopy == marble);
}

TEST_F(KtGiMaterialValuesTest, GenericTextureKeepsItsOwnDefinition)
{
    KtGiGenericTexture generic;
    EXPECT_EQ(generic.definition().type(), KtGiVariant::kUndefined);

    KtGiVariant table;
    table.setElem(L"scale", KtGiVariant(2.5));
    table.setElem(L"name", KtGiVariant(L"oak"));
    ASSERT_EQ(generic.setDefinition(table), Tavo::eOk);
    table.setElem(L"scale", KtGiVariant(9.0));
    const KtGiVariant held = generic.definition();
    ASSERT_EQ(held.type(), KtGiVariant::kTable);
    EXPECT_EQ(held.getElemCount(), 2);
    ASSERT_NE(held.getElem(L"scale"), nullptr);
    EXPECT_EQ(held.getElem(L"scale")->asDouble(), 2.5);

    // The pointer reader makes the variant when handed none, and fills the one it is handed.
    KtGiVariant *made = nullptr;
    ASSERT_EQ(generic.definition(made), Tavo::eOk);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(*made == held);
    delete made;
    KtGiVariant given(7);
    KtGiVariant *filled = &given;
    ASSERT_EQ(generic.definition(filled), Tavo::eOk);
    EXPECT_EQ(filled, &given);
    EXPECT_EQ(given.type(), KtGiVariant::kTable);

    // A generic definition handed to its own texture stays whole.
    ASSERT_EQ(generic.setDefinition(generic.definition()), Tavo::eOk);
    EXPECT_EQ(generic.definition().getElemCount(), 2);

    KtGiGenericTexture same;
    ASSERT_EQ(same.copyFrom(&generic), Tavo::eOk);
    EXPECT_TRUE(same == generic);
    KtGiGenericTexture other;
    KtGiVariant otherTable;
    otherTable.setElem(L"scale", KtGiVariant(3.0));
    ASSERT_EQ(other.setDefinition(otherTable), Tavo::eOk);
    EXPECT_FALSE(other == generic);
    EXPECT_FALSE(generic == KtGiWoodTexture());
    KtGiGenericTexture assigned;
    assigned = generic;
    EXPECT_TRUE(assigned == generic);
    const KtGiGenericTexture copy(generic);
    EXPECT_TRUE(copy == generic);

    // A map copies the definition with the texture.
    KtGiMaterialMap map;
    map.setTexture(&generic);
    ASSERT_EQ(generic.setDefinition(otherTable), Tavo::eOk);
    const auto *mapped = KtGiGenericTexture::cast(map.texture());
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->definition().getElem(L"scale")->asDouble(), 2.5);
    EXPECT_EQ(mapped->definition().getElemCount(), 2);
}

// The material hands its values over through these traits; the double stands in for a renderer.
TEST_F(KtGiMaterialValuesTest, RecordingTraitsAreFoundAsMaterialTraits)
{
    PvGiRecordingMaterialTraits::registerClasses();
    PvGiRecordingMaterialTraits traits;
    KtRxClass *materialTraits = ktrxFindClass(L"KtGiMaterialTraits");
    ASSERT_NE(materialTraits, nullptr);
    EXPECT_EQ(materialTraits, KtGiMaterialTraits::desc());
    EXPECT_TRUE(ktrxIsKindOf(&traits, materialTraits));
    EXPECT_TRUE(ktrxIsKindOf(&traits, KtGiNonEntityTraits::desc()));
    EXPECT_NE(ktrxFindClass(L"KtGiMaterialTraits2"), nullptr);

    KtGiMaterialTraits &asTraits = traits;
    KtGiMaterialMap bump;
    bump.setBlendFactor(0.25);
    asTraits.setAmbient(valuesColor(KtGiMaterialColor::kOverride, 0.5, 1, 2, 3));
    asTraits.setBump(bump);
    asTraits.setRefraction(1.4, KtGiMaterialMap::kNull);
    ASSERT_EQ(traits.names(), (std::vector<std::string>{"ambient", "bump", "refraction"}));
    EXPECT_EQ(traits.calls[0].color.color().blue(), 3);
    EXPECT_TRUE(traits.calls[1].map == bump);
    EXPECT_EQ(traits.calls[2].value, 1.4);
}
