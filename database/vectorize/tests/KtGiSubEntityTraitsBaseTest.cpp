#include "KtGiSubEntityTraitsBase.h"

#include "KtGiDisplayStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
KtGiMapper mapperWithProjection(KtGiMapper::Projection projection)
{
    KtGiMapper mapper;
    mapper.setProjection(projection);
    return mapper;
}
} // namespace

// Vectorisers hand these values to the entities they make, so a wrong default shows up as a
// wrong colour, lineweight or fill in every exploded piece.
TEST(KtGiSubEntityTraitsBase, NewHolderAnswersTheDefaults)
{
    const KtGiSubEntityTraitsBase traits;
    EXPECT_EQ(traits.trueColor().color(), 0xC5000000u);
    EXPECT_EQ(traits.color(),
              static_cast<std::uint16_t>(KtCmEntityColor(0xC5000000u).colorIndex()));
    EXPECT_TRUE(traits.layerId().isNull());
    EXPECT_TRUE(traits.lineTypeId().isNull());
    EXPECT_EQ(traits.fillType(), kKtGiFillNever);
    EXPECT_EQ(static_cast<int>(traits.lineWeight()), -3);
    EXPECT_DOUBLE_EQ(traits.lineTypeScale(), 1.0);
    EXPECT_DOUBLE_EQ(traits.thickness(), 0.0);
    EXPECT_EQ(traits.mapper(), nullptr);
    EXPECT_EQ(traits.selectionMarker(), 0);
    EXPECT_EQ(traits.transparency().alpha(), 255);

    KtDbObjectId plotStyle;
    EXPECT_EQ(static_cast<int>(traits.getPlotStyleNameId(plotStyle)), 2);
    EXPECT_TRUE(plotStyle.isNull());
}

TEST(KtGiSubEntityTraitsBase, SettersStoreAndGettersAnswer)
{
    KtGiSubEntityTraitsBase traits;
    traits.setColor(3);
    EXPECT_EQ(traits.color(), 3);
    traits.setTrueColor(KtCmEntityColor(0xC2102030u));
    EXPECT_EQ(traits.trueColor().color(), 0xC2102030u);

    traits.setFillType(kKtGiFillAlways);
    traits.setLineWeight(static_cast<KtDb::LineWeight>(50));
    traits.setLineTypeScale(2.5);
    traits.setThickness(-1.0);
    EXPECT_EQ(traits.fillType(), kKtGiFillAlways);
    EXPECT_EQ(static_cast<int>(traits.lineWeight()), 50);
    EXPECT_DOUBLE_EQ(traits.lineTypeScale(), 2.5);
    EXPECT_DOUBLE_EQ(traits.thickness(), -1.0);

    EXPECT_EQ(traits.setDrawFlags(5), Tavo::eOk);
    EXPECT_EQ(traits.drawFlags(), 5u);
    EXPECT_EQ(traits.setShadowFlags(KtGiSubEntityTraits::kShadowsIgnore), Tavo::eOk);
    EXPECT_EQ(traits.shadowFlags(), KtGiSubEntityTraits::kShadowsIgnore);
    traits.setSectionable(true);
    traits.setSelectionGeom(true);
    EXPECT_TRUE(traits.sectionable());
    EXPECT_TRUE(traits.selectionGeom());

    // The edge style override is not kept.
    std::uint32_t mask = 7;
    KtGiEdgeStyle style;
    EXPECT_EQ(traits.setEdgeStyleOverride(1, style), Tavo::eNotImplementedYet);
    EXPECT_EQ(traits.edgeStyleOverride(mask, style), Tavo::eNotImplementedYet);
    EXPECT_EQ(mask, 7u);
}

// A value equal to the stored one is not stored: a negative zero does not replace a zero.
TEST(KtGiSubEntityTraitsBase, EqualValuesAreNotStored)
{
    KtGiSubEntityTraitsBase traits;
    traits.setThickness(-0.0);
    EXPECT_FALSE(std::signbit(traits.thickness()));
    traits.setThickness(-1.0);
    traits.setThickness(-0.0);
    EXPECT_TRUE(std::signbit(traits.thickness()));
    traits.setThickness(0.0);
    EXPECT_TRUE(std::signbit(traits.thickness()));

    traits.setLineTypeScale(-0.0);
    traits.setLineTypeScale(0.0);
    EXPECT_TRUE(std::signbit(traits.lineTypeScale()));
}

TEST(KtGiSubEntityTraitsBase, SelectionMarkerKeepsTheLowThirtyTwoBits)
{
    KtGiSubEntityTraitsBase traits;
    traits.setSelectionMarker(0x123456789LL);
    EXPECT_EQ(traits.selectionMarker(), 0x23456789);
    traits.setSelectionMarker(-1);
    EXPECT_EQ(traits.selectionMarker(), -1);
    // 0xFFFFFFFF widened is not -1: it is stored and reads back as -1 again.
    traits.setSelectionMarker(0xFFFFFFFFLL);
    EXPECT_EQ(traits.selectionMarker(), -1);
}

TEST(KtGiSubEntityTraitsBase, MapperIsHeldByValueAndCanBeCleared)
{
    KtGiSubEntityTraitsBase traits;
    const KtGiMapper box = mapperWithProjection(KtGiMapper::kBox);
    traits.setMapper(&box);
    ASSERT_NE(traits.mapper(), nullptr);
    EXPECT_NE(traits.mapper(), &box);
    EXPECT_TRUE(*traits.mapper() == box);

    traits.setMapper(nullptr);
    EXPECT_EQ(traits.mapper(), nullptr);
    const KtGiSubEntityTraitsBase cleared(traits);
    EXPECT_EQ(cleared.mapper(), nullptr);

    const KtGiMapper sphere = mapperWithProjection(KtGiMapper::kSphere);
    traits.setMapper(&sphere);
    ASSERT_NE(traits.mapper(), nullptr);
    EXPECT_EQ(traits.mapper()->projection(), KtGiMapper::kSphere);

    KtGiSubEntityTraitsBase copy;
    copy = traits;
    ASSERT_NE(copy.mapper(), nullptr);
    EXPECT_EQ(copy.mapper()->projection(), KtGiMapper::kSphere);
    copy = copy;
    EXPECT_NE(copy.mapper(), nullptr);
}

TEST(KtGiMapper, CopiesAndComparesEverythingButTheLegacyTiling)
{
    KtGiMapper a;
    a.setProjection(KtGiMapper::kCylinder);
    a.setUTiling(KtGiMapper::kCrop);
    a.setVTiling(KtGiMapper::kClamp);
    a.setAutoTransform(KtGiMapper::kObject);
    a.setTransform(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3)));
    a.setTiling(KtGiMapper::kClamp);

    const KtGiMapper copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_EQ(copy.tiling(), KtGiMapper::kTile);

    KtGiMapper assigned;
    assigned.setTiling(KtGiMapper::kCrop);
    assigned = a;
    EXPECT_TRUE(assigned == a);
    EXPECT_EQ(assigned.tiling(), KtGiMapper::kCrop);

    assigned.setTransform(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3.000001)));
    EXPECT_FALSE(assigned == a);
}

// A holder makes its mapper only when one is set or copied in: each copy must still hold a
// mapper of its own, never the source's, and a copy without one must stop reporting one.
TEST(KtGiSubEntityTraitsBase, EachCopyHoldsItsOwnMapper)
{
    KtGiSubEntityTraitsBase source;
    const KtGiMapper box = mapperWithProjection(KtGiMapper::kBox);
    source.setMapper(&box);

    const KtGiSubEntityTraitsBase constructed(source);
    KtGiSubEntityTraitsBase assigned;
    assigned = source;
    KtGiSubEntityTraitsBase reassigned;
    const KtGiMapper cylinder = mapperWithProjection(KtGiMapper::kCylinder);
    reassigned.setMapper(&cylinder);
    reassigned = source;
    const KtGiSubEntityTraitsBase *const copies[] = {&constructed, &assigned, &reassigned};
    for (const KtGiSubEntityTraitsBase *copy : copies) {
        ASSERT_NE(copy->mapper(), nullptr);
        EXPECT_NE(copy->mapper(), source.mapper());
        EXPECT_TRUE(*copy->mapper() == box);
    }

    // A later change of the source reaches none of its copies.
    const KtGiMapper sphere = mapperWithProjection(KtGiMapper::kSphere);
    source.setMapper(&sphere);
    EXPECT_EQ(constructed.mapper()->projection(), KtGiMapper::kBox);
    EXPECT_EQ(assigned.mapper()->projection(), KtGiMapper::kBox);

    // A source without a mapper clears it in the copy; a mapper set again is the new one.
    const KtGiSubEntityTraitsBase none;
    assigned = none;
    EXPECT_EQ(assigned.mapper(), nullptr);
    EXPECT_EQ(KtGiSubEntityTraitsBase(none).mapper(), nullptr);
    assigned.setMapper(&cylinder);
    ASSERT_NE(assigned.mapper(), nullptr);
    EXPECT_TRUE(*assigned.mapper() == cylinder);
    EXPECT_EQ(source.mapper()->projection(), KtGiMapper::kSphere);
}
