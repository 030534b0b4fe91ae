/*
 * Checks an object that poses as a full draw context so that a layer can write its traits into a
 * plain data block. The taker is at once the layer's traits, the world and viewport draw, both
 * geometries and the block itself. Layer setters land in the block's m_ fields, while the trait
 * getters answer fixed values and the geometry calls answer true without drawing. Traits set
 * during viewportDraw go to a separate holder that both draw faces share. A caller runs
 * setAttributes first, stores its answer in m_flags, then calls worldDraw and, if that answers
 * false, viewportDraw.
 */
#include "KtGiLayerTraitsTaker.h"

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbLayerTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGiDrawable.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

namespace {

// Stub addresses only compared, never followed.
char takerLinetypeStandIn;
char takerMaterialStandIn;
char takerPlotStyleStandIn;
// Three separate variables give three different non-null ids, so a value stored in the wrong field
// fails its comparison.
const KtDbObjectId kTakerLinetype(reinterpret_cast<KtDbStub *>(&takerLinetypeStandIn));
const KtDbObjectId kTakerMaterial(reinterpret_cast<KtDbStub *>(&takerMaterialStandIn));
const KtDbObjectId kTakerPlotStyle(reinterpret_cast<KtDbStub *>(&takerPlotStyleStandIn));

// Counts every call the taker could make on it.
class CountingDrawable : public KtGiDrawable
{
public:
    std::uint32_t setAttributes(KtGiDrawableTraits *) override { return ++calls; }

    bool worldDraw(KtGiWorldDraw *) override { return ++calls != 0; }

    void viewportDraw(KtGiViewportDraw *) override { ++calls; }

    // The const queries leave the count as it is, so a count of zero speaks for setAttributes,
    // worldDraw, viewportDraw and setGsNode.
    bool isPersistent() const override { return false; }

    KtDbObjectId id() const override { return KtDbObjectId::kNull; }

    void setGsNode(KtGsNode *) override { ++calls; }

    KtGsNode *gsNode() const override { return nullptr; }

    mutable unsigned calls = 0;
};

// Takes the block by its base type, so it accepts both layerTraitsData() and the taker itself. The
// checks are non-fatal: one run reports each field that differs.
void expectDefaultBlock(const KtGiLayerTraitsData &block)
{
    EXPECT_EQ(block.m_flags, 0x40000u);
    EXPECT_EQ(block.m_lineWeight, -3);
    EXPECT_EQ(block.m_plotStyleNameType, 3);
    EXPECT_EQ(block.m_color.color(), 0xC5000000u);
    EXPECT_TRUE(block.m_lineTypeId.isNull());
    EXPECT_TRUE(block.m_plotStyleNameId.isNull());
    EXPECT_TRUE(block.m_materialId.isNull());
    EXPECT_EQ(block.m_transparency.method(), KtCmTransparency::kByLayer);
}

// The fixed answers of a traits face, whatever was set.
void expectFixedTraits(const KtGiSubEntityTraits &traits)
{
    // The expected index is worked out from the same color word that trueColor() must answer,
    // which ties the two getters together without a second literal.
    const KtCmEntityColor black(0xC2000000u);
    EXPECT_EQ(traits.trueColor().color(), 0xC2000000u);
    EXPECT_EQ(traits.color(), static_cast<std::uint16_t>(black.colorIndex()));
    EXPECT_TRUE(traits.layerId().isNull());
    EXPECT_TRUE(traits.lineTypeId().isNull());
    EXPECT_TRUE(traits.visualStyle().isNull());
    EXPECT_TRUE(traits.materialId().isNull());
    EXPECT_EQ(traits.fillType(), kKtGiFillAlways);
    EXPECT_EQ(traits.lineWeight(), 0);
    EXPECT_EQ(traits.lineTypeScale(), 1.0);
    EXPECT_EQ(traits.thickness(), 0.0);
    EXPECT_EQ(traits.mapper(), nullptr);
    EXPECT_TRUE(traits.sectionable());
    EXPECT_TRUE(traits.selectionGeom());
    EXPECT_EQ(traits.drawFlags(), 0u);
    EXPECT_EQ(traits.shadowFlags(), KtGiSubEntityTraits::kShadowsCastAndReceive);
}

class KtGiLayerTraitsTakerTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, but the runtime lives as long as the process, so it is
    // started only when no instance exists yet.
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
    }
};

} // namespace

TEST_F(KtGiLayerTraitsTakerTest, StartsWithTheDefaultBlockAndNoVectorizer)
{
    KtGiLayerTraitsTaker taker;
    expectDefaultBlock(taker.layerTraitsData());
    EXPECT_EQ(taker.vectorizer(), nullptr);

    // Three fields are moved off their defaults first; otherwise a resetToDefaults that did
    // nothing would pass.
    taker.m_flags = 16;
    taker.m_color = KtCmEntityColor(0xC3000001u);
    taker.m_materialId = kTakerMaterial;
    taker.resetToDefaults();
    expectDefaultBlock(taker);
}

TEST_F(KtGiLayerTraitsTakerTest, IsAnInertDrawContextOnBothFaces)
{
    KtGiLayerTraitsTaker taker;
    KtGiWorldDraw &world = taker;
    KtGiViewportDraw &viewport = taker;

    // The shared queries are asked by way of each face in turn, so an answer that differed between
    // world and viewport would show.
    for (KtGiCommonDraw *draw :
         {static_cast<KtGiCommonDraw *>(&world), static_cast<KtGiCommonDraw *>(&viewport)}) {
        EXPECT_EQ(draw->regenType(), 0);
        EXPECT_TRUE(draw->regenAbort());
        EXPECT_TRUE(draw->isDragging());
        EXPECT_EQ(draw->rawGeometry(), nullptr);
        EXPECT_EQ(draw->context(), nullptr);
        EXPECT_EQ(draw->numberOfIsolines(), 0u);
        EXPECT_EQ(draw->deviation(kKtGiMaxDevForCircle, KtGePoint3d::kOrigin), 0.0);
    }
    // One holder behind both faces, and it is not the taker's own traits face.
    EXPECT_EQ(&world.subEntityTraits(), &viewport.subEntityTraits());
    // The taker can be reached as KtGiSubEntityTraits by two routes, through KtGiLayerTraits and
    // through KtGiSubEntityTraits_, so the cast has to name the route before it compares
    // addresses.
    EXPECT_NE(&world.subEntityTraits(),
              static_cast<KtGiSubEntityTraits *>(static_cast<KtGiLayerTraits *>(&taker)));
    EXPECT_NE(dynamic_cast<KtGiSubEntityTraitsBase *>(&world.subEntityTraits()), nullptr);
    EXPECT_NE(dynamic_cast<KtGiDummyViewport *>(&viewport.viewport()), nullptr);
    // Two calls must give the same object; a viewport made anew for each call would fail here.
    EXPECT_EQ(&viewport.viewport(), &viewport.viewport());
    EXPECT_EQ(viewport.sequenceNumber(), 0u);
    EXPECT_TRUE(viewport.isValidId(42));
    EXPECT_TRUE(viewport.viewportObjectId().isNull());

    // geometry() is the taker's own geometry face of the matching kind.
    EXPECT_EQ(&world.geometry(), static_cast<KtGiWorldGeometry *>(&taker));
    EXPECT_EQ(&viewport.geometry(), static_cast<KtGiViewportGeometry *>(&taker));
}

TEST_F(KtGiLayerTraitsTakerTest, GeometryDrawsNothingAndTellsTheDrawableToStop)
{
    KtGiLayerTraitsTaker taker;
    KtGiWorldGeometry &geometry = taker;
    KtGiViewportGeometry &viewportGeometry = taker;
    const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 3)};
    const KtGeVector3d normal(0, 0, 1);

    // The 7.0 at row 0, column 3 makes the matrix differ from the identity. A transform query that
    // wrote an identity into its argument, rather than leaving it alone, would therefore be
    // caught.
    KtGeMatrix3d matrix;
    matrix(0, 3) = 7.0;
    const KtGeMatrix3d before = matrix;
    geometry.getModelToWorldTransform(matrix);
    EXPECT_EQ(matrix(0, 3), before(0, 3));
    geometry.getWorldToModelTransform(matrix);
    EXPECT_TRUE(matrix == before);

    EXPECT_TRUE(geometry.pushModelTransform(normal));
    EXPECT_TRUE(geometry.pushModelTransform(matrix));
    EXPECT_TRUE(geometry.popModelTransform());
    EXPECT_TRUE(geometry.popModelTransform());
    EXPECT_TRUE(geometry.popModelTransform()); // no stack to run out of
    // True is the answer that makes a caller stop, just as polypoint gives up at the first true
    // from polyline. Both overloads of circle and circularArc are called, by center and by three
    // points.
    EXPECT_TRUE(geometry.circle(points[0], 1.0, normal));
    EXPECT_TRUE(geometry.circle(points[0], points[1], KtGePoint3d(4, 0, 0)));
    EXPECT_TRUE(geometry.circularArc(points[0], 1.0, normal, KtGeVector3d(1, 0, 0), 1.0));
    EXPECT_TRUE(geometry.circularArc(points[0], points[1], KtGePoint3d(4, 0, 0)));
    EXPECT_TRUE(geometry.polyline(2, points));
    EXPECT_TRUE(geometry.polygon(2, points));
    EXPECT_TRUE(geometry.polypoint(2, points));
    EXPECT_TRUE(geometry.xline(points[0], points[1]));
    EXPECT_TRUE(geometry.ray(points[0], points[1]));
    EXPECT_TRUE(geometry.worldLine(points));
    EXPECT_TRUE(geometry.pushClipBoundary(nullptr));
    geometry.popClipBoundary();
    geometry.setExtents(points);
    EXPECT_TRUE(viewportGeometry.polylineEye(2, points));
    EXPECT_TRUE(viewportGeometry.polygonEye(2, points));
    EXPECT_TRUE(viewportGeometry.polylineDc(2, points));
    EXPECT_TRUE(viewportGeometry.polygonDc(2, points));
    EXPECT_TRUE(viewportGeometry.ownerDrawDc(0, 0, 0, 1, 1, nullptr));
    KtGePoint3d low;
    KtGePoint3d high;
    EXPECT_TRUE(viewportGeometry.ownerDraw3d(low, high, nullptr));

    // Nested drawables are never asked to draw.
    CountingDrawable drawable;
    EXPECT_TRUE(geometry.draw(&drawable));
    EXPECT_TRUE(taker.drawHatch(&drawable));
    EXPECT_EQ(drawable.calls, 0u);
}

TEST_F(KtGiLayerTraitsTakerTest, TraitQueriesAnswerFixedValuesOnBothFaces)
{
    KtGiLayerTraitsTaker taker;
    // Both references lead to the same taker through different bases. Values are set through
    // either one and read back through both, so the two routes have to agree.
    KtGiSubEntityTraits &primary = static_cast<KtGiLayerTraits &>(taker);
    KtGiSubEntityTraits &second = static_cast<KtGiSubEntityTraits_ &>(taker);

    // Setters that keep nothing, and the layer's setters, whose values only reach the block.
    primary.setColor(3);
    // This setter and setLineType do reach the block, as the checks of m_color and m_lineTypeId
    // further down show, yet trueColor() and lineTypeId() go on answering their fixed values.
    primary.setTrueColor(KtCmEntityColor(0xC2102030u));
    second.setLayer(kTakerMaterial);
    primary.setLineType(kTakerLinetype);
    primary.setFillType(kKtGiFillNever);
    primary.setLineTypeScale(4.0);
    primary.setThickness(2.0);
    primary.setVisualStyle(kTakerMaterial);
    primary.setSectionable(false);
    primary.setSelectionGeom(false);
    // Success is reported although the value is dropped: drawFlags() still answers 0 afterwards,
    // not 5.
    EXPECT_EQ(primary.setDrawFlags(5), Tavo::eOk);
    EXPECT_EQ(second.setShadowFlags(KtGiSubEntityTraits::kShadowsIgnore), Tavo::eOk);
    expectFixedTraits(primary);
    expectFixedTraits(second);

    // The members outside the interface keep nothing either.
    taker.setColor(KtCmEntityColor(0xC3000005u));
    taker.setLineweight(static_cast<KtDb::LineWeight>(50));
    taker.setLinetype(KtDbObjectId::kNull);
    KtCmTransparency alpha;
    alpha.setMethod(KtCmTransparency::kByAlpha);
    taker.setTransparency(alpha);
    // The block still holds what setTrueColor and setLineType left in it, so the later setColor
    // with 0xC3000005 and setLinetype with a null id changed neither field.
    EXPECT_EQ(taker.m_color.color(), 0xC2102030u);
    EXPECT_EQ(taker.m_lineTypeId, kTakerLinetype);
    EXPECT_EQ(taker.m_transparency.method(), KtCmTransparency::kByLayer);
    EXPECT_EQ(taker.lineweight(), 0);
    EXPECT_TRUE(taker.plotStyleNameId().isNull());
    EXPECT_EQ(taker.transparency().method(), KtCmTransparency::kByLayer);
}

TEST_F(KtGiLayerTraitsTakerTest, ALayerFillsTheBlockWithItsOwnTraits)
{
    KtGiLayerTraitsTaker taker;
    // The test owns this layer and deletes it below, once both draw calls are done with it.
    auto *layer = new KtDbLayerTableRecord;
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    layer->setColor(red);
    layer->setLinetypeObjectId(kTakerLinetype);
    layer->setLineWeight(static_cast<KtDb::LineWeight>(50));
    layer->setMaterialId(kTakerMaterial);

    // The writer's steps: setAttributes on the primary face, its answer into the flags word,
    // then worldDraw and, when that answers false, viewportDraw.
    taker.m_flags = layer->setAttributes(static_cast<KtGiLayerTraits *>(&taker));
    // The setters called inside setAttributes have filled the other fields by now. The returned 16
    // then replaces the default flags word 0x40000 as a whole; the two are not combined.
    EXPECT_EQ(taker.m_flags, 16u);
    EXPECT_EQ(taker.m_color.color(), red.entityColor().color());
    EXPECT_EQ(taker.m_lineTypeId, kTakerLinetype);
    EXPECT_EQ(taker.m_lineWeight, 50);
    EXPECT_EQ(taker.m_materialId, kTakerMaterial);
    EXPECT_EQ(taker.m_plotStyleNameType, KtDb::kPlotStyleNameById);
    EXPECT_EQ(taker.m_transparency.method(), KtCmTransparency::kByLayer);
    // Even with the block filled, the getters keep to their fixed answers, so a layer's values
    // have to be read from the m_ fields.
    expectFixedTraits(static_cast<KtGiLayerTraits &>(taker));

    // A true answer would let a caller skip viewportDraw for this layer. The test calls it below
    // all the same, to see where its values go.
    EXPECT_TRUE(layer->worldDraw(static_cast<KtGiWorldDraw *>(&taker)));

    // Per-viewport values land in the member holder, never in the block.
    taker.m_color = KtCmEntityColor(0xC5000000u);
    layer->viewportDraw(static_cast<KtGiViewportDraw *>(&taker));
    // Fetched from the world face although viewportDraw filled it, which works because both faces
    // hand out the same holder.
    KtGiSubEntityTraits &holder = static_cast<KtGiWorldDraw &>(taker).subEntityTraits();
    EXPECT_EQ(holder.trueColor().color(), red.entityColor().color());
    EXPECT_EQ(holder.lineTypeId(), kTakerLinetype);
    EXPECT_EQ(taker.m_color.color(), 0xC5000000u);
    delete layer;

    // A plot style handed in by id replaces type and id together.
    taker.setPlotStyleName(static_cast<KtDb::PlotStyleNameType>(1), kTakerPlotStyle);
    EXPECT_EQ(taker.m_plotStyleNameType, 1);
    EXPECT_EQ(taker.m_plotStyleNameId, kTakerPlotStyle);
}
