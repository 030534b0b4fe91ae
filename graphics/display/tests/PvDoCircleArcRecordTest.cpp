// The circle-arc record and the curve record.

#include "PvDoCircleArcRecord.h"

#include "KtGeCircArc3d.h"
#include "KtGeLineSeg3d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoCurve3dRecord.h"
#include "PvDoRecordTestSupport.h"
#include "PvGeCurve3dForHide.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A circle of radius 5 about (3, 4) sampled at four points.
std::unique_ptr<PvDoCircleArc3dDoubleRecord> arcCircleRecord()
{
    auto record = std::make_unique<PvDoCircleArc3dDoubleRecord>();
    const KtGePoint3d points[4] = {KtGePoint3d(8, 4, 0), KtGePoint3d(3, 9, 0),
                                   KtGePoint3d(-2, 4, 0), KtGePoint3d(3, -1, 0)};
    // The samples are the circle's points at 0, 90, 180 and 270 degrees: (3 + 5, 4), (3, 4 + 5),
    // (3 - 5, 4) and (3, 4 - 5).
    record->setVertexList(4, points);
    record->setCircleArc(KtGeCircArc3d(KtGePoint3d(3, 4, 0), KtGeVector3d::kZAxis, 5.0));
    return record;
}

} // namespace

TEST(PvDoCircleArc3dDoubleRecord, ScalingAboutTheOriginScalesArcAndPoints)
{
    auto record = arcCircleRecord();
    // The scaling is about the origin, not the circle's centre, so the centre moves as well: (3,
    // 4) goes to (6, 8) while radius 5 becomes 10. The samples follow, (8, 4) to x 16 and (3, 9)
    // to y 18.
    record->transform(PvGrMatrix3d(KtGeMatrix3d::scaling(2.0)));
    ASSERT_NE(record->circleArc(), nullptr);
    EXPECT_DOUBLE_EQ(record->circleArc()->radius(), 10.0);
    EXPECT_DOUBLE_EQ(record->circleArc()->center().x, 6.0);
    EXPECT_DOUBLE_EQ(record->circleArc()->center().y, 8.0);
    EXPECT_DOUBLE_EQ(record->points()[0].x, 16.0);
    EXPECT_DOUBLE_EQ(record->points()[1].y, 18.0);
    EXPECT_TRUE(record->circleArc()->normal().isEqualTo(KtGeVector3d::kZAxis));
}

TEST(PvDoCircleArc3dDoubleRecord, DrawsTheArcAndIsNeverSelected)
{
    PvDoRecordScene scene;
    auto record = arcCircleRecord();
    EXPECT_TRUE(record->draw(scene.info));
    ASSERT_EQ(scene.renderer.arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(scene.renderer.arcs[0].radius(), 5.0);
    EXPECT_TRUE(scene.renderer.outputs().empty()); // no sampled polyline

    // A window around everything and a crossing through it: never a hit, marker untouched.
    for (auto mode : {PvDoSelectionMethod::kInside, PvDoSelectionMethod::kCrossing}) {
        const PvDoSelectorLink link =
                pvDoTestLink(PvDoSelectionMethod::kWindow, mode, {{-10, -10, 0}, {20, 20, 0}});
        // A value that selection would hardly produce by itself, so that a write to the marker
        // shows even when the call returns false.
        long long marker = 77;
        EXPECT_FALSE(record->isSelected(link, PvGrMatrix3d(), marker));
        EXPECT_EQ(marker, 77);
    }

    // Extents are those of the sample points.
    KtGeExtents3d ext;
    EXPECT_TRUE(record->calExtents(ext, PvGrMatrix3d()));
    // The leftmost sample is at 3 - 5 = -2 and the topmost at 4 + 5 = 9. These samples sit on the
    // quadrant points, so here their box is also that of the full circle.
    EXPECT_DOUBLE_EQ(ext.minPoint().x, -2.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().y, 9.0);
}

TEST(PvDoCircleArc3dDoubleRecord, CopyOwnsItsOwnArc)
{
    auto record = arcCircleRecord();
    // Set before copying, so that the comparison of flags below covers more than two fresh
    // records.
    record->addFlag(kPvDoHighlightedSegment);
    std::unique_ptr<PvDoDisplayRecord> copied(record->copy());
    auto *copy = dynamic_cast<PvDoCircleArc3dDoubleRecord *>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->circleArc(), nullptr);
    EXPECT_NE(copy->circleArc(), record->circleArc());
    EXPECT_EQ(copy->getFlag(), record->getFlag());
    EXPECT_EQ(copy->pointCount(), 4);
    // An arc shared with the source would now read 15; the copy keeps 5.
    record->transform(PvGrMatrix3d(KtGeMatrix3d::scaling(3.0)));
    EXPECT_DOUBLE_EQ(copy->circleArc()->radius(), 5.0);
}

TEST(PvDoCurve3dRecord, HoldsOneWrapperAndIsNeverCopied)
{
    PvDoCurve3dRecord record;
    // Code that copies records has to expect null from this type.
    EXPECT_EQ(record.copy(), nullptr);
    EXPECT_EQ(record.getPvGeCurve3dForHide(), nullptr);
    // The wrapper is made on the first request. Later requests return the same pointer, so one
    // taken earlier stays the record's current wrapper.
    PvGeCurve3dForHide *wrapper = record.createPvGeCurve3dForHide();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(record.createPvGeCurve3dForHide(), wrapper);
    EXPECT_EQ(record.getPvGeCurve3dForHide(), wrapper);

    // Starts as true so that the false below can only have been written by getFillType, whose
    // return value reports success and not the fill.
    bool fill = true;
    EXPECT_TRUE(wrapper->getFillType(fill));
    EXPECT_FALSE(fill);
    KtCmEntityColor color(0u);
    EXPECT_TRUE(wrapper->getColor(color));
    EXPECT_EQ(color.color(), 0xC2000000u);
    EXPECT_EQ(wrapper->getKtGeCurve3d(), nullptr);

    KtGeLineSeg3d segment(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
    EXPECT_FALSE(wrapper->setKtGeCurve3d(nullptr));
    EXPECT_TRUE(wrapper->setKtGeCurve3d(&segment));
    ASSERT_NE(wrapper->getKtGeCurve3d(), nullptr);
    // The wrapper keeps a curve of its own and not the address of the local segment. The point (2,
    // 0, 0), halfway along the segment, shows that the geometry came with it.
    EXPECT_NE(wrapper->getKtGeCurve3d(), static_cast<KtGeCurve3d *>(&segment));
    EXPECT_TRUE(wrapper->getKtGeCurve3d()->isOn(KtGePoint3d(2, 0, 0)));

    // Nothing to draw, measure or hit.
    PvDoRecordScene scene(3);
    // Drawing nothing counts as success, whereas extents and selection answer false when there is
    // nothing to measure or hit.
    EXPECT_TRUE(record.draw(scene.info));
    KtGeExtents3d ext;
    EXPECT_FALSE(record.calExtents(ext, PvGrMatrix3d()));
    long long marker = 5;
    EXPECT_FALSE(record.isSelected(pvDoTestWindow(PvDoSelectionMethod::kCrossing), PvGrMatrix3d(),
                                   marker));
    EXPECT_EQ(marker, 5);
}

TEST(PvDoCurve3dRecord, DisplayObjectsCollectTheWrappers)
{
    PvDoComplexDisplayObject object;
    auto *withCurve = new PvDoCurve3dRecord;
    // The wrapper's address is taken before the record goes into the object, to be compared with
    // the one collected.
    PvGeCurve3dForHide *wrapper = withCurve->createPvGeCurve3dForHide();
    object.addWorldDrawRecord(new PvDoCurve3dRecord); // no wrapper yet: not collected
    object.addWorldDrawRecord(withCurve);
    std::vector<PvGeCurve3dForHide *> curves;
    EXPECT_TRUE(object.getKtGeCurvesFormDo(curves));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0], wrapper);
}
