// Bringing an associated dimension up to date: references that no longer evaluate, the feature
// points of each kind, the scale factor of a dimension measured through a viewport, the angle
// test of the angular updates, and re-targeting references after an edit.

#include "KtDb2LineAngularDimension.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDictionary.h"
#include "KtDbPolyline.h"
#include "KtDbRadialDimension.h"
#include "PvDimAssocHostTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class KtDbDimAssocUpdateTest : public PvDimAssocHostTest
{
protected:
    /// Opens the association of a dimension for write.
    KtDbDimAssoc *openAssoc(const KtDbObjectId &assocId)
    {
        // The result is null when the open fails, so callers assert on it before use. The
        // association stays open, and the caller has to close it.
        KtDbDimAssoc *assoc = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(assocId, assoc, KtDb::kForWrite), Tavo::eOk);
        return assoc;
    }

    /// The value after the name in an application's data on the dimension; NaN without one.
    double xdataReal(const KtDbObjectId &dimId, const wchar_t *app)
    {
        KtDbDimension *dim = open(dimId, KtDb::kForRead);
        // NaN marks missing data, so a recorded 0 cannot be mistaken for it. It compares unequal
        // to every number, itself included, hence the std::isnan in the tests.
        double value = std::nan("");
        if (resbuf *data = dim->xData(app)) {
            // The chain starts with the application name; the value is the second item and counts
            // if it is a real, group code 1040.
            if (data->rbnext && data->rbnext->restype == 1040)
                value = data->rbnext->resval.rreal;
            (void)ktutRelRb(data);
        }
        EXPECT_EQ(dim->close(), Tavo::eOk);
        return value;
    }

    double dimlfacOf(const KtDbObjectId &dimId)
    {
        KtDbDimension *dim = open(dimId, KtDb::kForRead);
        const double value = dim->dimlfac();
        EXPECT_EQ(dim->close(), Tavo::eOk);
        return value;
    }
};

TEST_F(KtDbDimAssocUpdateTest, ReferencesThatNoLongerEvaluateAreDroppedUnlessKept)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = tie(dimId, lineId, 1);
    eraseObject(lineId);

    // Kept: nothing changes, and the association stays tied.
    KtDbDimAssoc *assoc = openAssoc(assocId);
    ASSERT_NE(assoc, nullptr);
    EXPECT_EQ(assoc->updateDimension(true, true), Tavo::eOk);
    EXPECT_NE(assoc->pointRef(1), nullptr);
    EXPECT_TRUE(assoc->assocFlag(1));
    EXPECT_FALSE(impOf(assoc)->isUpdating()) << "the flag lives for one update";
    EXPECT_EQ(assoc->close(), Tavo::eOk);
    EXPECT_TRUE(isTied(dimId));

    // Not kept: the slot empties, and with none left the association leaves its dimension.
    assoc = openAssoc(assocId);
    ASSERT_NE(assoc, nullptr);
    EXPECT_EQ(assoc->updateDimension(true, false), Tavo::eOk);
    EXPECT_EQ(assoc->pointRef(1), nullptr);
    EXPECT_EQ(assoc->assocFlag(), 0);
    EXPECT_FALSE(impOf(assoc)->isUpdating());
    EXPECT_EQ(assoc->close(), Tavo::eOk);
    EXPECT_TRUE(assocId.isErased());
    EXPECT_FALSE(isTied(dimId));
}

TEST_F(KtDbDimAssocUpdateTest, UpdatingOneDimensionFindsItsAssociation)
{
    const KtDbObjectId styleId = addStandard();
    const KtDbObjectId plain = addDimension(styleId);
    EXPECT_EQ(ktdbUpdateDimension(plain), Tavo::eOk) << "no extension dictionary";
    KtDbDimension *dim = open(plain, KtDb::kForWrite);
    ASSERT_EQ(dim->createExtensionDictionary(), Tavo::eOk);
    EXPECT_EQ(dim->close(), Tavo::eOk);
    // An empty extension dictionary is a different case from none: without a dictionary there is
    // nothing to update and the call succeeds, with an empty one it gives eKeyNotFound.
    EXPECT_EQ(ktdbUpdateDimension(plain), Tavo::eKeyNotFound);
    EXPECT_NE(ktdbUpdateDimension(KtDbObjectId()), Tavo::eOk);

    const KtDbObjectId dimId = addDimension(styleId);
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId assocId = tie(dimId, lineId);
    eraseObject(lineId);
    // This entry point drops stale references instead of keeping them. The erased line filled the
    // one slot in use, so the association is left empty and is erased.
    EXPECT_EQ(ktdbUpdateDimension(dimId), Tavo::eOk);
    EXPECT_TRUE(assocId.isErased());
}

TEST_F(KtDbDimAssocUpdateTest, DispatchClosesAnObjectOfNoKnownKind)
{
    const KtDbObjectId dimId = addDimension(addStandard());
    KtDbDimAssoc assoc;
    KtGePoint3d points[4];
    KtDbObject *none = nullptr;
    // The null pointer is passed as a named variable because the parameter is a reference, through
    // which the call can reset the caller's pointer.
    EXPECT_EQ(impOf(&assoc)->updateAssocDim(none, points, true), Tavo::eInvalidInput);
    KtDbObject *object = open(dimId, KtDb::kForWrite);
    // The dimension made by addDimension is of no kind the dispatch handles. updateAssocDim still
    // closes it and sets the caller's pointer to null, so the pointer must not be used afterwards.
    EXPECT_EQ(impOf(&assoc)->updateAssocDim(object, points, true), Tavo::eInvalidInput);
    EXPECT_EQ(object, nullptr);
    // Closed: it opens for write again.
    KtDbDimension *again = open(dimId, KtDb::kForWrite);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->close(), Tavo::eOk);
}

TEST_F(KtDbDimAssocUpdateTest, FeaturePointsFollowTheSlotsOfEachKind)
{
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbDimAssoc assoc;
    // None of the dimensions below has this point, so an entry that still holds it was not
    // written.
    const KtGePoint3d unset(-7, -7, -7);

    KtDbAlignedDimension aligned(KtGePoint3d(1, 2, 0), KtGePoint3d(5, 2, 0), KtGePoint3d(3, 6, 0));
    KtGePoint3d points[4] = {unset, unset, unset, unset};
    impOf(&assoc)->calcDimFeaturePnts(&aligned, points);
    EXPECT_EQ(points[0], KtGePoint3d(1, 2, 0));
    EXPECT_EQ(points[1], KtGePoint3d(5, 2, 0));
    EXPECT_EQ(points[2], unset) << "the entries of no slot stay as they were";

    KtDbDiametricDimension diametric(KtGePoint3d(2, 0, 0), KtGePoint3d(-2, 4, 0), 1.0);
    impOf(&assoc)->calcDimFeaturePnts(&diametric, points);
    EXPECT_EQ(points[0], KtGePoint3d(2, 0, 0));
    EXPECT_EQ(points[1], KtGePoint3d(-2, 4, 0));
    // Tied at the centre only: the slot stands for the middle of the diameter.
    ASSERT_EQ(assoc.setPointRef(1, startOf({lineId})), Tavo::eOk);
    impOf(&assoc)->calcDimFeaturePnts(&diametric, points);
    // The middle of (2, 0, 0) and (-2, 4, 0) is (0, 2, 0). It comes from the dimension's own
    // points; the referenced line merely occupies slot 1.
    EXPECT_EQ(points[1], KtGePoint3d(0, 2, 0));
    ASSERT_EQ(assoc.setPointRef(0, startOf({lineId})), Tavo::eOk);
    impOf(&assoc)->calcDimFeaturePnts(&diametric, points);
    // With slot 0 occupied too, the dimension is no longer tied at the centre only, and slot 1
    // stands for the second chord point again.
    EXPECT_EQ(points[1], KtGePoint3d(-2, 4, 0));

    KtDb2LineAngularDimension twoLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                      KtGePoint3d(0, 1, 0), KtGePoint3d(0, 2, 0),
                                      KtGePoint3d(1, 1, 0));
    impOf(&assoc)->calcDimFeaturePnts(&twoLine, points);
    EXPECT_EQ(points[2], KtGePoint3d(0, 1, 0));
    EXPECT_EQ(points[3], KtGePoint3d(0, 2, 0));

    KtDbLine other(KtGePoint3d(), KtGePoint3d(1, 1, 1));
    KtGePoint3d untouched[4] = {unset, unset, unset, unset};
    // Neither an entity that is no dimension nor a null pointer writes to the array.
    impOf(&assoc)->calcDimFeaturePnts(&other, untouched);
    impOf(&assoc)->calcDimFeaturePnts(nullptr, untouched);
    EXPECT_EQ(untouched[0], unset);
}

TEST_F(KtDbDimAssocUpdateTest, ScaleFactorThroughAViewportIsRecordedAndFollowsTheViewport)
{
    KtDbObjectId viewportId;
    // A fatal failure inside addViewport leaves just that helper; this wrapper ends the test as
    // well, before the unset viewport id is used.
    ASSERT_NO_FATAL_FAILURE(addViewport(50.0, 200.0, viewportId));
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId dimId = addDimension(addStandard());
    KtDbDimension *dim = open(dimId, KtDb::kForWrite);
    ASSERT_EQ(dim->setDimlfac(2.0), Tavo::eOk);
    EXPECT_EQ(dim->close(), Tavo::eOk);

    KtDbDimAssoc assoc;
    ASSERT_EQ(assoc.setPointRef(0, startOf({viewportId, lineId})), Tavo::eOk);
    // The dimension is closed after each step so that the readers below can open it. What one
    // update hands to the next is kept in the dimension's extended data, not in this lambda.
    auto update = [&] {
        KtDbDimension *opened = open(dimId, KtDb::kForWrite);
        EXPECT_EQ(impOf(&assoc)->updateDimensionXData(opened), Tavo::eOk);
        EXPECT_EQ(opened->close(), Tavo::eOk);
    };
    update();
    // The path already leads through the viewport, but it is the flag on the association that
    // decides.
    EXPECT_TRUE(std::isnan(xdataReal(dimId, L"ACAD_DIMASSOC_DIMLFAC"))) << "not trans-spatial";

    ASSERT_EQ(assoc.setTransSpatial(true), Tavo::eOk);
    update();
    // With no record to compare against, the factor 2 is taken as it stands. It is recorded as the
    // current value and as the override, with 1 as the viewport factor.
    EXPECT_EQ(dimlfacOf(dimId), 2.0) << "the first update keeps the factor";
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_DIMLFAC"), 2.0);
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_CALC_DIMLFAC"), 1.0);
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_OVERRIDDEN_DIMLFAC"), 2.0);

    // The next update scales by the viewport (factor -4) against the factor recorded with it.
    update();
    // The new factor is the old one times the viewport factor over the recorded one: 2 * (-4 / 1)
    // = -8. The override stays at 2.
    EXPECT_EQ(dimlfacOf(dimId), -8.0);
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_DIMLFAC"), -8.0);
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_CALC_DIMLFAC"), -4.0);
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_OVERRIDDEN_DIMLFAC"), 2.0);

    // The user sets the factor: it is taken at the viewport's scale, and kept as the override.
    dim = open(dimId, KtDb::kForWrite);
    ASSERT_EQ(dim->setDimlfac(3.0), Tavo::eOk);
    EXPECT_EQ(dim->close(), Tavo::eOk);
    update();
    // The dimension held 3 while the record said -8, which shows a change made between updates.
    // The result is 3 * -4 = -12; scaling by the recorded ratio, -4 / -4, would have left 3.
    EXPECT_EQ(dimlfacOf(dimId), -12.0);
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_OVERRIDDEN_DIMLFAC"), 3.0);
}

TEST_F(KtDbDimAssocUpdateTest, DamagedRecordOfAZeroViewportFactorStartsAgain)
{
    KtDbObjectId viewportId;
    ASSERT_NO_FATAL_FAILURE(addViewport(50.0, 100.0, viewportId));
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId dimId = addDimension(addStandard());
    KtDbDimension *dim = open(dimId, KtDb::kForWrite);
    resbuf zero = {};
    zero.restype = 1040;
    zero.resval.rreal = 0.0;
    // Puts a zero where the viewport factor of the last update belongs. Dividing by it would give
    // an infinite or undefined factor, so the update has to start as if nothing were recorded.
    KtDbDimAssocUtil::modifyXDataValueOfObject(dim, L"ACAD_DIMASSOC_CALC_DIMLFAC", zero);
    KtDbDimAssoc assoc;
    ASSERT_EQ(assoc.setPointRef(0, startOf({viewportId, lineId})), Tavo::eOk);
    ASSERT_EQ(assoc.setTransSpatial(true), Tavo::eOk);
    EXPECT_EQ(impOf(&assoc)->updateDimensionXData(dim), Tavo::eOk);
    EXPECT_EQ(dim->dimlfac(), 1.0);
    EXPECT_TRUE(std::isfinite(dim->dimlfac()));
    EXPECT_EQ(dim->close(), Tavo::eOk);
    // The zero is replaced by 1, the value a first update records, so the next update has a usable
    // divisor.
    EXPECT_EQ(xdataReal(dimId, L"ACAD_DIMASSOC_CALC_DIMLFAC"), 1.0);
}

TEST_F(KtDbDimAssocUpdateTest, PointBetweenRaysLiesInTheSmallerAngle)
{
    KtDbDimAssoc assoc;
    const KtGeVector3d up = KtGeVector3d::kZAxis;
    const KtGePoint3d o(0, 0, 0);

    struct Case
    {
        KtGePoint3d p1, p2, p;
        bool inside;
    };

    // Measured from the positive X axis, the rays through (-10, 1) and (-10, -1) lie at about 174
    // and 186 degrees, those through (10, 1) and (10, -1) at about 6 and 354. The smaller angle of
    // the last pair encloses the X axis, so a plain test between 6 and 354 would accept (0, 5) at
    // 90 degrees and miss (5, 0) at 0.
    const Case cases[] = {
            {{10, 0, 0}, {0, 10, 0}, {5, 5, 0}, true},
            {{10, 0, 0}, {0, 10, 0}, {-5, -5, 0}, false},
            {{0, 10, 0}, {10, 0, 0}, {3, 1, 0}, true},
            {{10, 0, 0}, {0, 10, 0}, {10, 0, 0}, true},    // on a ray
            {{-10, 1, 0}, {-10, -1, 0}, {-5, 0, 0}, true}, // across the reference direction
            {{-10, 1, 0}, {-10, -1, 0}, {5, 0, 0}, false},
            {{10, 1, 0}, {10, -1, 0}, {5, 0, 0}, true},
            {{10, 1, 0}, {10, -1, 0}, {0, 5, 0}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(assoc.isPointBetweenRays(o, c.p1, c.p2, c.p, up), c.inside)
                << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y << " " << c.p.x << ","
                << c.p.y;
    // Seen from below, the plane turns over: the smaller angle is still the smaller one.
    EXPECT_TRUE(assoc.isPointBetweenRays(o, {10, 0, 0}, {0, 10, 0}, {5, 5, 0}, -up));
    // A point or a ray at the apex has no angle.
    EXPECT_FALSE(assoc.isPointBetweenRays(o, {10, 0, 0}, {0, 10, 0}, o, up));
    EXPECT_FALSE(assoc.isPointBetweenRays(o, o, {0, 10, 0}, {5, 5, 0}, up));
    EXPECT_FALSE(assoc.isPointBetweenRays(o, {10, 0, 0}, o, {5, 5, 0}, up));
}

TEST_F(KtDbDimAssocUpdateTest, RetargetingRefusesWhatItCannotUse)
{
    const KtDbObjectId styleId = addStandard();
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId dimId = appendToModelSpace(new KtDbAlignedDimension(
            KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(5, 5, 0), nullptr, styleId));
    const KtDbObjectId assocId = tie(dimId, lineId);
    KtDbDimAssoc *assoc = openAssoc(assocId);
    ASSERT_NE(assoc, nullptr);
    EXPECT_EQ(assoc->updateFillet(idsOf({})), Tavo::eInvalidInput);
    EXPECT_EQ(assoc->updateFillet(idsOf({lineId})), Tavo::eInvalidInput) << "no polyline";
    EXPECT_EQ(assoc->updateAssociativity(idsOf({})), Tavo::eInvalidInput);
    EXPECT_EQ(assoc->updateAssociativity(idsOf({lineId})), Tavo::eInvalidInput) << "named already";
    EXPECT_EQ(assoc->close(), Tavo::eOk);

    const KtDbObjectId angularId = appendToModelSpace(new KtDb2LineAngularDimension(
            KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(0, 0, 0),
            KtGePoint3d(0, 10, 0), KtGePoint3d(5, 5, 0), nullptr, styleId));
    const KtDbObjectId angularAssocId = tie(angularId, lineId);
    const KtDbObjectId newLine = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 3, 0));
    // The reference is stale from here on, and newLine starts at the same point (0, 0, 0). An
    // aligned dimension in this state would be moved to the new line.
    eraseObject(lineId);
    assoc = openAssoc(angularAssocId);
    ASSERT_NE(assoc, nullptr);
    // The call succeeds although nothing moves, so eOk does not tell the caller that a reference
    // was re-targeted.
    EXPECT_EQ(assoc->updateAssociativity(idsOf({newLine})), Tavo::eOk);
    KtArray<KtDbObjectId> named;
    EXPECT_EQ(assoc->getDimAssocGeomIds(named), Tavo::eOk);
    EXPECT_EQ(named.length(), 1);
    EXPECT_EQ(named.first(), lineId) << "a two-line angular dimension is left alone";
    EXPECT_EQ(assoc->close(), Tavo::eOk);
}

TEST_F(KtDbDimAssocUpdateTest, EditedGeometryIsReplacedByTheNewEntityThatGivesThePointAgain)
{
    const KtDbObjectId styleId = addStandard();
    const KtDbObjectId lineId = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId dimId = appendToModelSpace(new KtDbAlignedDimension(
            KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(5, 5, 0), nullptr, styleId));
    const KtDbObjectId assocId = tie(dimId, lineId);
    // The edit replaced the line by two: only the one starting at the dimension's point fits.
    const KtDbObjectId elsewhere = addLine(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 0, 0));
    const KtDbObjectId fitting = addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
    eraseObject(lineId);

    KtDbDimAssoc *assoc = openAssoc(assocId);
    ASSERT_NE(assoc, nullptr);
    // The list also holds the erased line and, ahead of the fitting one, a line starting at (1, 1,
    // 0). The first is gone and the second does not give the dimension's point (0, 0, 0), so both
    // are passed over.
    EXPECT_EQ(assoc->updateAssociativity(idsOf({lineId, elsewhere, fitting})), Tavo::eOk);
    KtArray<KtDbObjectId> named;
    EXPECT_EQ(assoc->getDimAssocGeomIds(named), Tavo::eOk);
    ASSERT_EQ(named.length(), 1);
    EXPECT_EQ(named.first(), fitting);
    EXPECT_TRUE(assoc->assocFlag(0));
    EXPECT_EQ(assoc->close(), Tavo::eOk);
}

TEST_F(KtDbDimAssocUpdateTest, FilletMovesACentreReferenceOntoTheArcSegmentOfTheNewPolyline)
{
    const KtDbObjectId styleId = addStandard();
    const double quarter = std::acos(-1.0) / 2.0;
    const KtDbObjectId arcId = appendToModelSpace(
            new KtDbArc(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 5.0, 0.0, quarter));
    const KtDbObjectId dimId = appendToModelSpace(new KtDbRadialDimension(
            KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), 1.0, nullptr, styleId));
    auto *assoc = new KtDbDimAssoc;
    ASSERT_EQ(assoc->setDimObjId(dimId), Tavo::eOk);
    auto *centre = new KtDbOsnapPointRef;
    ASSERT_EQ(centre->setOsnapType(KtDbPointRef::kSnapCenter), Tavo::eOk);
    // The reference starts at index 1 of the arc, so the index 2 found after the fillet cannot be
    // a leftover of the old path.
    ASSERT_EQ(centre->setIdPath(KtDbFullSubentPath(arcId, KtDbSubentId(2, 1))), Tavo::eOk);
    ASSERT_EQ(assoc->setPointRef(1, centre), Tavo::eOk);
    KtDbObjectId assocId;
    ASSERT_EQ(ktdbPostDimAssoc(dimId, assoc, assocId, true), Tavo::eOk);

    // The fillet made a polyline of a straight segment and the arc, and erased the arc.
    auto *polyline = new KtDbPolyline(3);
    ASSERT_EQ(polyline->addVertexAt(0, KtGePoint2d(10, 0)), Tavo::eOk);
    // The bulge of a polyline arc is the tangent of a quarter of its included angle: 90 degrees
    // gives tan(22.5) = 0.414. From (5, 0) to (0, 5) this is the same quarter circle as the arc,
    // centred at the origin.
    ASSERT_EQ(polyline->addVertexAt(1, KtGePoint2d(5, 0), std::tan(quarter / 4.0)), Tavo::eOk);
    ASSERT_EQ(polyline->addVertexAt(2, KtGePoint2d(0, 5)), Tavo::eOk);
    const KtDbObjectId polylineId = appendToModelSpace(polyline);
    eraseObject(arcId);

    KtDbDimAssoc *opened = openAssoc(assocId);
    ASSERT_NE(opened, nullptr);
    // The list names the erased arc and the polyline twice, so neither an erased id nor a
    // duplicate may stop the update.
    EXPECT_EQ(opened->updateFillet(idsOf({arcId, polylineId, polylineId})), Tavo::eOk);
    const auto *moved = KtDbOsnapPointRef::cast(opened->pointRef(1));
    ASSERT_NE(moved, nullptr);
    KtDbFullSubentPath path;
    ASSERT_EQ(moved->getIdPath(path), Tavo::eOk);
    ASSERT_EQ(path.objectIds().length(), 1);
    EXPECT_EQ(path.objectIds().first(), polylineId);
    // Segment numbers start at 1: the straight piece from (10, 0) to (5, 0) is 1 and the arc is 2.
    EXPECT_EQ(path.subentId().index(), 2) << "the arc is the second segment";
    EXPECT_EQ(path.subentId().type(), 2u);
    KtGePoint3d point;
    ASSERT_EQ(moved->evalPoint(point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

} // namespace
