// Circles and arcs: parameters, snaps, split, extend, grips, transformation and filing, and
// every CIRCLE and ARC of the text DXF files of the corpus.

#include "KtDbArc.h"
#include "KtDbArcImp.h"
#include "KtDbCircle.h"
#include "KtDbCircleImp.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEllipse.h"
#include "KtDbEntityReactor.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiBaseVectorizer.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kCircArcPi = 3.141592653589793;

void circArcStartRuntime()
{
    // The runtime system is set up once for the process and later calls skip it, so each fixture
    // can call this without minding which test ran first.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

/// A memory DWG filer of the given type and version.
class CircArcDwgFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    // Type and version are plain numbers fixed at construction, so a test can loop over versions
    // and have the entity's filing code take the matching branch.
    CircArcDwgFiler(int type, int version) : m_type(type), m_version(version) {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        // The entity asks for the version while filing, so the same number must hold for writing
        // and for reading back.
        version = static_cast<KtDb::KtDbDwgVersion>(m_version);
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Writing leaves the position at the end of the data; without going back to 0 a read would
    // start behind it.
    void rewind() { (void)buffer().setPosition(0); }

private:
    int m_type;
    int m_version;
};

/// Takes ownership of the curves a curve operation hands out.
std::vector<std::unique_ptr<KtDbArc>> circArcTakeArcs(KtArray<void *> &curves)
{
    std::vector<std::unique_ptr<KtDbArc>> arcs;
    // A curve that is not an arc becomes a null entry, which circArcExpectAngles reports with its
    // index position instead of dereferencing.
    for (int i = 0; i < curves.length(); ++i)
        arcs.emplace_back(KtDbArc::cast(static_cast<KtDbCurve *>(curves[i])));
    // The raw pointers are dropped from the array because the smart pointers now own them. The
    // caller can then pass the same array to the next operation.
    curves.removeAll();
    return arcs;
}

// Compares pieces and expected start and end angles pair by pair, so the order of the pieces
// counts as well. The size check comes first, since the loop indexes both vectors with one
// counter.
void circArcExpectAngles(const std::vector<std::unique_ptr<KtDbArc>> &arcs,
                         const std::vector<std::pair<double, double>> &angles)
{
    ASSERT_EQ(arcs.size(), angles.size());
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        ASSERT_NE(arcs[i], nullptr);
        EXPECT_DOUBLE_EQ(arcs[i]->startAngle(), angles[i].first) << i;
        EXPECT_DOUBLE_EQ(arcs[i]->endAngle(), angles[i].second) << i;
    }
}

class KtDbCircleArcTest : public ::testing::Test
{
protected:
    void SetUp() override { circArcStartRuntime(); }
};

TEST_F(KtDbCircleArcTest, TangentSnapsLieInTheCirclesOwnPlane)
{
    struct Case
    {
        KtGeVector3d normal;
        KtGePoint3d last;
        KtGePoint3d first;
        KtGePoint3d second;
    };

    // For radius 2 and a point 4 from the centre, the tangent points lie 2 * 2 / 4 = 1 along the
    // line to that point and sqrt(4 - 1) = sqrt(3) to either side of it. All three cases use these
    // lengths, turned into different planes.
    const double h = std::sqrt(3.0);
    const Case cases[] = {
            {KtGeVector3d::kZAxis, KtGePoint3d(4, 0, 0), KtGePoint3d(1, h, 0),
             KtGePoint3d(1, -h, 0)},
            // A circle standing in the YZ plane: world x and y alone would miss its tangents.
            {KtGeVector3d::kXAxis, KtGePoint3d(0, 4, 0), KtGePoint3d(0, 1, -h),
             KtGePoint3d(0, 1, h)},
            {KtGeVector3d(0, 0, -1), KtGePoint3d(0, 4, 0), KtGePoint3d(h, 1, 0),
             KtGePoint3d(-h, 1, 0)},
    };
    for (const Case &c : cases) {
        KtDbCircle circle(KtGePoint3d(0, 0, 0), c.normal, 2.0);
        KtArray<KtGePoint3d> snaps;
        ASSERT_EQ(circle.getOsnapPoints(KtDb::kOsModeTan, 0, KtGePoint3d(), c.last, KtGeMatrix3d(),
                                        snaps),
                  Tavo::eOk);
        ASSERT_EQ(snaps.length(), 2);
        // The two tangent points may come in either order, so both pairings are accepted.
        const bool inOrder = snaps[0].isEqualTo(c.first) && snaps[1].isEqualTo(c.second);
        const bool swapped = snaps[0].isEqualTo(c.second) && snaps[1].isEqualTo(c.first);
        EXPECT_TRUE(inOrder || swapped)
                << c.normal.x << " " << snaps[0].x << "," << snaps[0].y << "," << snaps[0].z;
    }
    // From inside there is no tangent; a thick circle adds the raised copies.
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2.0);
    KtArray<KtGePoint3d> snaps;
    (void)circle.getOsnapPoints(KtDb::kOsModeTan, 0, KtGePoint3d(), KtGePoint3d(1, 0, 0),
                                KtGeMatrix3d(), snaps);
    // The point (1, 0, 0) is inside the radius of 2. The array staying empty also lets the next
    // query be counted without clearing it.
    EXPECT_EQ(snaps.length(), 0);
    (void)circle.setThickness(3.0);
    (void)circle.getOsnapPoints(KtDb::kOsModeTan, 0, KtGePoint3d(), KtGePoint3d(4, 0, 0),
                                KtGeMatrix3d(), snaps);
    // Two tangent points, each with a copy raised by the thickness.
    ASSERT_EQ(snaps.length(), 4);
    // A raised copy directly follows the point it belongs to, 3 higher along the normal.
    EXPECT_TRUE(snaps[1].isEqualTo(snaps[0] + KtGeVector3d(0, 0, 3)));
}

TEST_F(KtDbCircleArcTest, CircleParametersAndSplit)
{
    // With normal -Z the circle's own X axis points along world -X, so parameter 0 lies at 1 - 2 =
    // -1 in x.
    KtDbCircle circle(KtGePoint3d(1, 1, 0), KtGeVector3d(0, 0, -1), 2.0);
    KtGePoint3d point;
    ASSERT_EQ(circle.getPointAtParam(0.0, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(-1, 1, 0))); // the frame's X axis is world -X
    double param = -1.0;
    // (5, 1, 0) is 4 from the centre and not on the circle of radius 2, yet it is accepted: in the
    // circle's plane the angle alone decides. It lies opposite parameter 0, hence pi.
    EXPECT_EQ(circle.getParamAtPoint(KtGePoint3d(5, 1, 0), param), Tavo::eOk);
    EXPECT_NEAR(param, kCircArcPi, 1e-12);
    // At the centre no angle exists, so the call fails and sets the parameter to 0.
    EXPECT_EQ(circle.getParamAtPoint(KtGePoint3d(1, 1, 0), param), Tavo::eInvalidInput);
    EXPECT_EQ(param, 0.0);
    // Distance from the plane is judged strictly: this point would be on the circle but for a
    // height of 1e-9.
    EXPECT_EQ(circle.getParamAtPoint(KtGePoint3d(1, 3, 1e-9), param), Tavo::eInvalidInput);

    KtDbCircle flat(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2.0);
    KtArray<double> params;
    KtArray<void *> curves;
    // Without parameters a circle yields no pieces, whereas an arc yields a copy of itself.
    ASSERT_EQ(flat.getSplitCurves(params, curves), Tavo::eOk);
    EXPECT_EQ(curves.length(), 0);
    // The repeated 1.0 must not produce a piece of no length. Two distinct parameters cut a closed
    // circle into two arcs, 1 to 2 and from 2 on round to 1.
    params.append(1.0);
    params.append(1.0);
    params.append(2.0);
    ASSERT_EQ(flat.getSplitCurves(params, curves), Tavo::eOk);
    const auto arcs = circArcTakeArcs(curves);
    circArcExpectAngles(arcs, {{1.0, 2.0}, {2.0, 1.0}});
    EXPECT_EQ(arcs[0]->radius(), 2.0);

    // An offset of -2 would leave radius 0, so no curve is made, but the call still succeeds.
    ASSERT_EQ(flat.getOffsetCurves(-2.0, curves), Tavo::eOk);
    EXPECT_EQ(curves.length(), 0);
    // The given normal must agree with the circle's own; X lies in the plane of this circle.
    EXPECT_EQ(flat.getOffsetCurvesGivenPlaneNormal(KtGeVector3d::kXAxis, 1.0, curves),
              Tavo::eInvalidInput);
    EXPECT_EQ(flat.extend(1.0), Tavo::eNotApplicable);
}

TEST_F(KtDbCircleArcTest, CircleTakesCentreRadiusAndNormalFromAGeometryCircle)
{
    KtDbCircle circle;
    // The geometry conversion is called on the implementation object behind the facade, while the
    // results are read through the facade.
    auto *imp = static_cast<KtDbCircleImp *>(KtDbSystemInternals::getImpObject(&circle));
    // A normal other than +Z shows that the normal is really taken over and not left at its
    // default.
    const KtGeCircArc3d tilted(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 1, 0), 4.0);
    ASSERT_EQ(imp->setFromGeCircleData(tilted), Tavo::eOk);
    EXPECT_TRUE(circle.center().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(circle.radius(), 4.0);
    EXPECT_TRUE(circle.normal().isEqualTo(KtGeVector3d(0, 1, 0)));

    // A given normal wins over the geometry circle's; +Z leaves no stored normal behind.
    const KtGeVector3d up = KtGeVector3d::kZAxis;
    // The same tilted circle is passed again, so the change of normal can come from the extra
    // argument alone.
    ASSERT_EQ(imp->setFromGeCircleData(tilted, &up), Tavo::eOk);
    EXPECT_TRUE(circle.normal().isEqualTo(KtGeVector3d::kZAxis));
    KtGeCircArc3d back;
    // Reading the geometry back checks that centre and radius survived the change of normal.
    imp->getGeCircleData(back);
    EXPECT_TRUE(back.center().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(back.radius(), 4.0);
}

TEST_F(KtDbCircleArcTest, CircleGripsAndTransforms)
{
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2.0);
    (void)circle.setThickness(1.0);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(circle.getGripPoints(grips, modes, ids), Tavo::eOk);
    // A flat circle has five grips, four quadrants and the centre. Thickness adds the same five
    // raised, so index n + 5 is the twin of index n.
    ASSERT_EQ(grips.length(), 10);
    // Index 6 is the twin of quadrant 1: (0, 2, 0) raised by the thickness of 1.
    EXPECT_TRUE(grips[6].isEqualTo(KtGePoint3d(0, 2, 1)));
    // A raised quadrant sets the radius as its plain twin would; centre and raised centre
    // together move the circle once.
    KtArray<int> raisedQuadrant;
    // Index 5 is the twin of the quadrant at (2, 0, 0); dragging it by 1 in x makes the radius 3.
    raisedQuadrant.append(5);
    ASSERT_EQ(circle.moveGripPointsAt(raisedQuadrant, KtGeVector3d(1, 0, 0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(circle.radius(), 3.0);
    KtArray<int> centres;
    // Indices 4 and 9 are the centre and its raised twin. Applying the offset once for each would
    // put the centre at (2, 4, 0).
    centres.append(4);
    centres.append(9);
    ASSERT_EQ(circle.moveGripPointsAt(centres, KtGeVector3d(1, 2, 0)), Tavo::eOk);
    EXPECT_TRUE(circle.center().isEqualTo(KtGePoint3d(1, 2, 0)));

    KtGeMatrix3d mirror;
    // Mirroring in the circle's own plane leaves its outline where it was and turns the normal
    // over.
    mirror.setToMirroring(KtGePlane::kXYPlane);
    ASSERT_EQ(circle.transformBy(mirror), Tavo::eOk);
    EXPECT_TRUE(circle.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_DOUBLE_EQ(circle.radius(), 3.0);
    // Radius goes from 3 to 6 and thickness from 1 to 2: a uniform scale applies to both.
    ASSERT_EQ(circle.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(circle.radius(), 6.0);
    EXPECT_DOUBLE_EQ(circle.thickness(), 2.0);
    KtGeMatrix3d stretch;
    // Stretching x alone would make an ellipse, which a circle cannot hold. The refusal must leave
    // the radius at 6.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(circle.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_DOUBLE_EQ(circle.radius(), 6.0);
}

/// The 1040 value an entity holds for the application "PVAPP"; NaN when it holds none.
double circArcXDataReal(const KtDbEntity &entity)
{
    // The chain starts with the application name, so the value sits in the second item. Both links
    // are tested because an entity without such data has no chain.
    resbuf *chain = entity.xData(L"PVAPP");
    // The value is copied out before the chain is released on the next line.
    const double value = chain && chain->rbnext ? chain->rbnext->resval.rreal : std::nan("");
    (void)ktutRelRb(chain);
    return value;
}

namespace {

/// A grip overrule that counts the grip-data questions it is asked and answers eOk.
class CircArcGripOverrule : public KtDbGripOverrule
{
public:
    Tavo::ErrorStatus getGripPoints(const KtDbEntity *, KtArray<KtDbGripData *> &, double, int,
                                    const KtGeVector3d &, int) override
    {
        // The count tells an answer given by this overrule apart from an eOk that came from
        // elsewhere.
        ++asked;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus moveGripPointsAt(KtDbEntity *, const KtArray<void *> &, const KtGeVector3d &,
                                       int) override
    {
        return Tavo::eOk;
    }

    // Starts at 0 with each new overrule, so one entity's questions do not count for the next.
    int asked = 0;
};

} // namespace

TEST_F(KtDbCircleArcTest, GripDataOfCirclesArcsAndSplinesComesFromAnAttachedOverrule)
{
    // Circles, arcs and splines leave grip data to the entity base, which asks the overrule
    // attached to the class; lines and ellipses answer at once so that callers use the points.
    KtArray<KtGePoint3d> fit;
    fit.append(KtGePoint3d(0, 0, 0));
    fit.append(KtGePoint3d(1, 2, 0));
    fit.append(KtGePoint3d(3, 1, 0));

    struct Case
    {
        const char *name;
        KtRxClass *cls;
        std::unique_ptr<KtDbEntity> entity;
        Tavo::ErrorStatus expected;
        int asked;
    };

    // Each case pairs an entity with its runtime class, the status expected once the overrule is
    // attached, and how often the overrule should have been asked. For line and ellipse the count
    // is 0, which proves that they answered without it.
    Case cases[] = {
            {"circle", KtDbCircle::desc(),
             std::make_unique<KtDbCircle>(KtGePoint3d(1, 2, 0), KtGeVector3d::kZAxis, 3.0),
             Tavo::eOk, 1},
            {"arc", KtDbArc::desc(), std::make_unique<KtDbArc>(KtGePoint3d(1, 2, 0), 3.0, 0.0, 2.0),
             Tavo::eOk, 1},
            {"spline", KtDbSpline::desc(), std::make_unique<KtDbSpline>(fit, 3, 0.0), Tavo::eOk, 1},
            {"line", KtDbLine::desc(),
             std::make_unique<KtDbLine>(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)),
             Tavo::eNotImplementedYet, 0},
            {"ellipse", KtDbEllipse::desc(),
             std::make_unique<KtDbEllipse>(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis,
                                           KtGeVector3d(2, 0, 0), 0.5),
             Tavo::eNotImplementedYet, 0},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbGripDataPtrArray grips;
        // Without an overrule nothing answers the grip data.
        EXPECT_EQ(c.entity->getGripPoints(grips, 1.0, 3, KtGeVector3d::kZAxis, 0),
                  Tavo::eNotImplementedYet);
        CircArcGripOverrule overrule;
        // The overrule is attached to the class and not to the entity, so it affects other objects
        // of that class until removed. addX returns what was attached before.
        KtRxObject *former = c.cls->addX(KtDbGripOverrule::desc(), &overrule);
        EXPECT_EQ(c.entity->getGripPoints(grips, 1.0, 3, KtGeVector3d::kZAxis, 0), c.expected);
        // The overrule lives on the stack of this loop pass, so it is detached right after the
        // count is checked, and a former one put back.
        EXPECT_EQ(overrule.asked, c.asked);
        (void)c.cls->delX(KtDbGripOverrule::desc());
        if (former)
            (void)c.cls->addX(KtDbGripOverrule::desc(), former);
    }
}

TEST_F(KtDbCircleArcTest, OffsetsAndSplitPiecesKeepTheExtendedData)
{
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 2.0);
    KtDbArc arc(KtGePoint3d(0, 0, 0), 2.0, 0.0, kCircArcPi);
    for (KtDbEntity *entity :
         {static_cast<KtDbEntity *>(&circle), static_cast<KtDbEntity *>(&arc)}) {
        // One application name followed by one real value, the smallest chain circArcXDataReal can
        // read.
        resbuf *list = ktutBuildList(1001, L"PVAPP", 1040, 2.5, RB_NONE);
        ASSERT_EQ(entity->setXData(list), Tavo::eOk);
        (void)ktutRelRb(list);
        // The list has been released by now, so a correct value shows that the entity keeps data
        // of its own. It also makes sure that the pieces below have something to inherit.
        ASSERT_DOUBLE_EQ(circArcXDataReal(*entity), 2.5);
    }
    KtArray<double> params;
    // Both values lie inside the arc's range of 0 to pi, so the same parameters split circle and
    // arc.
    params.append(1.0);
    params.append(2.0);

    struct Case
    {
        const char *name;
        const KtDbCurve *curve;
        bool split;
    };

    const Case cases[] = {{"circle offset", &circle, false},
                          {"circle split", &circle, true},
                          {"arc offset", &arc, false},
                          {"arc split", &arc, true}};
    for (const Case &c : cases) {
        KtArray<void *> curves;
        ASSERT_EQ(c.split ? c.curve->getSplitCurves(params, curves)
                          : c.curve->getOffsetCurves(1.0, curves),
                  Tavo::eOk)
                << c.name;
        // An empty result would let the loop below pass without checking anything.
        ASSERT_FALSE(curves.isEmpty()) << c.name;
        for (int i = 0; i < curves.length(); ++i) {
            // Takes over the piece at once, so it is freed at the end of the pass.
            std::unique_ptr<KtDbCurve> piece(static_cast<KtDbCurve *>(curves[i]));
            EXPECT_DOUBLE_EQ(circArcXDataReal(*piece), 2.5) << c.name << " " << i;
        }
    }
}

TEST_F(KtDbCircleArcTest, ArcQuadrantsFollowTheUcsOfItsDatabase)
{
    // The database and its objects call these services, so they are installed before the database
    // is made and replaced after the inner block has destroyed it.
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        // The UCS axes are set straight in the header of the database, from where the arc takes
        // them.
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(&db)->headerVar();
        // A centre off the origin shows whether quadrant points are measured from the centre. With
        // radius 2, the right-hand one is (3, 1, 0).
        const KtGePoint3d c(1, 1, 0);

        struct Case
        {
            const char *name;
            double start;
            double end;
            double thickness;
            KtGeVector3d x;
            KtGeVector3d y;
            Tavo::ErrorStatus status;
            std::vector<KtGePoint3d> points;
        };

        const KtGeVector3d wx(1, 0, 0);
        const KtGeVector3d wy(0, 1, 0);
        // The thick case lists each quadrant followed by its raised copy. In the turned case the
        // angles 0 and pi/2 still select two quadrants, but they are laid along the UCS axes (0,
        // 1, 0) and (-1, 0, 0), giving (1, 3, 0) and (-1, 1, 0). In the last case the UCS plane
        // stands upright on the arc, so no quadrant can be named.
        const Case cases[] = {
                {"first quarter",
                 0.0,
                 kCircArcPi / 2,
                 0.0,
                 wx,
                 wy,
                 Tavo::eOk,
                 {{3, 1, 0}, {1, 3, 0}}},
                // The start above the end is taken a turn lower: -pi to 0.
                {"lower half",
                 kCircArcPi,
                 0.0,
                 0.0,
                 wx,
                 wy,
                 Tavo::eOk,
                 {{3, 1, 0}, {-1, 1, 0}, {1, -1, 0}}},
                {"thick",
                 0.0,
                 kCircArcPi / 2,
                 1.0,
                 wx,
                 wy,
                 Tavo::eOk,
                 {{3, 1, 0}, {3, 1, 1}, {1, 3, 0}, {1, 3, 1}}},
                // The arc's own angles choose; the points lie along the turned UCS axes.
                {"turned ucs",
                 0.0,
                 kCircArcPi / 2,
                 0.0,
                 wy,
                 -wx,
                 Tavo::eOk,
                 {{1, 3, 0}, {-1, 1, 0}}},
                {"ucs across the arc",
                 0.0,
                 kCircArcPi / 2,
                 0.0,
                 wx,
                 KtGeVector3d(0, 0, 1),
                 Tavo::eInvalidAxis,
                 {}},
        };
        for (const Case &t : cases) {
            (void)header._setUcsxdir(&t.x);
            (void)header._setUcsydir(&t.y);
            // Adding the arc hands it to the database, which is why a raw pointer is used and the
            // arc is closed, not deleted, at the end of the pass.
            auto *arc = new KtDbArc(c, 2.0, t.start, t.end);
            (void)arc->setThickness(t.thickness);
            ASSERT_EQ(db.addKtDbObject(arc), Tavo::eOk) << t.name;
            KtArray<KtGePoint3d> points;
            EXPECT_EQ(arc->getOsnapPoints(KtDb::kOsModeQuad, 0, KtGePoint3d(), KtGePoint3d(),
                                          KtGeMatrix3d(), points),
                      t.status)
                    << t.name;
            // Stops the test on a wrong count, since the loop below indexes the expected points
            // with the same counter. A refused case expects none.
            ASSERT_EQ(points.length(), static_cast<int>(t.points.size())) << t.name;
            for (int i = 0; i < points.length(); ++i)
                EXPECT_TRUE(points[i].isEqualTo(t.points[i])) << t.name << " " << i;
            (void)arc->close();
        }
    }
    (void)KtDbImpObject::setDatabaseServices(former);

    // Outside a database there is no UCS and so no quadrant.
    KtDbArc loose(KtGePoint3d(1, 1, 0), 2.0, 0.0, kCircArcPi);
    KtArray<KtGePoint3d> points;
    (void)loose.getOsnapPoints(KtDb::kOsModeQuad, 0, KtGePoint3d(), KtGePoint3d(), KtGeMatrix3d(),
                               points);
    EXPECT_TRUE(points.isEmpty());
}

/// Keeps the circles and arcs it is handed and the fill type the entity had set for each.
class CircArcDrawRecorder : public KtGiBaseVectorizer
{
public:
    // Lets a test choose the regeneration type that the entity sees when it decides how to draw.
    KtGiRegenType regenType() const override { return regen; }

    bool circle(const KtGePoint3d &center, double radius, const KtGeVector3d &normal) const override
    {
        // The fill type is recorded during the call because it belongs to the current traits and
        // may differ for the next shape. A circle has no start vector or sweep, so those are
        // stored as zero.
        circles.push_back(
                {center, radius, normal, KtGeVector3d(), 0.0, subEntityTraits().fillType()});
        return false;
    }

    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle, KtGiArcType) const override
    {
        // Start vector and sweep are kept exactly as the entity passed them, so the test can check
        // the arc's own arithmetic.
        arcs.push_back(
                {center, radius, normal, startVector, sweepAngle, subEntityTraits().fillType()});
        return false;
    }

    struct Shape
    {
        KtGePoint3d center;
        double radius;
        KtGeVector3d normal;
        KtGeVector3d start;
        double sweep;
        KtGiFillType fill;
    };

    KtGiRegenType regen = kKtGiStandardDisplay;
    // The drawing callbacks are const, so the lists they fill have to be mutable.
    mutable std::vector<Shape> circles;
    mutable std::vector<Shape> arcs;
};

TEST_F(KtDbCircleArcTest, CircleFillsOnlyForHideAndTheArcDrawsItsSweep)
{
    const KtGeVector3d n(0, 0, 1);
    KtDbCircle circle(KtGePoint3d(1, 2, 3), n, 2.0);
    for (KtGiRegenType regen : {kKtGiStandardDisplay, static_cast<KtGiRegenType>(3)}) {
        // A new recorder for each type keeps the count of one circle valid.
        CircArcDrawRecorder recorder;
        recorder.regen = regen;
        // The entity reports that it drew itself completely, so no viewport pass is needed.
        EXPECT_TRUE(circle.worldDraw(&recorder));
        ASSERT_EQ(recorder.circles.size(), 1u);
        EXPECT_TRUE(recorder.circles[0].center.isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_DOUBLE_EQ(recorder.circles[0].radius, 2.0);
        // The geometry stays the same for both types; just the fill differs.
        EXPECT_EQ(recorder.circles[0].fill, regen == 3 ? kKtGiFillAlways : kKtGiFillNever);
    }

    // From 3pi/2 round to pi/2 is half a turn, starting straight down.
    KtDbArc arc(KtGePoint3d(1, 2, 0), 2.0, -kCircArcPi / 2, kCircArcPi / 2 + 2 * kCircArcPi);
    // The start of -pi/2 was given below zero and the end above a full turn; both are brought into
    // one turn, here to 3pi/2.
    ASSERT_DOUBLE_EQ(arc.startAngle(), 3 * kCircArcPi / 2);
    CircArcDrawRecorder recorder;
    EXPECT_TRUE(arc.worldDraw(&recorder));
    ASSERT_EQ(recorder.arcs.size(), 1u);
    // The start vector has unit length although the radius is 2: it gives a direction, and the
    // radius is passed separately.
    EXPECT_TRUE(recorder.arcs[0].start.isEqualTo(KtGeVector3d(0, -1, 0)));
    // The end at pi/2 lies below the start at 3pi/2, so a turn is added: 5pi/2 - 3pi/2 = pi.
    EXPECT_NEAR(recorder.arcs[0].sweep, kCircArcPi, 1e-12);
    EXPECT_TRUE(recorder.arcs[0].normal.isEqualTo(n));
    // An arc must not also be handed over as a full circle.
    EXPECT_TRUE(recorder.circles.empty());
}

/// Keeps what LIST shows.
class CircArcListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Text arrives in pieces and is joined, so a label can be found even if it was output in
        // several calls.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

TEST_F(KtDbCircleArcTest, ListShowsThicknessAndNormalOnlyWhenTheyDifferFromTheDefault)
{
    // The host is a local object installed for the whole process, so it is taken out again before
    // the test returns.
    CircArcListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    auto has = [&](const wchar_t *label) { return host.shown.find(label) != std::wstring::npos; };
    for (bool plain : {true, false}) {
        // The plain pass uses the default normal +Z and no thickness; the other uses -Z and a
        // thickness of 1, so both optional lines are expected together.
        const KtGeVector3d n = plain ? KtGeVector3d::kZAxis : -KtGeVector3d::kZAxis;
        KtDbCircle circle(KtGePoint3d(0, 0, 0), n, 2.0);
        KtDbArc arc(KtGePoint3d(0, 0, 0), n, 2.0, 0.0, kCircArcPi / 2);
        if (!plain) {
            (void)circle.setThickness(1.0);
            (void)arc.setThickness(1.0);
        }
        host.shown.clear();
        circle.list();
        for (const wchar_t *label : {L"Center point:", L"Radius:", L"Circumference:", L"Area:"})
            EXPECT_TRUE(has(label)) << label << "\n" << host.shown;
        // With radius 2, circumference 2 * pi * 2 and area pi * 4 are both 12.566, so this finds
        // either of them.
        EXPECT_NE(host.shown.find(L"12.566"), std::wstring::npos) << host.shown;
        EXPECT_EQ(has(L"Thickness:"), !plain) << host.shown;
        EXPECT_EQ(has(L"Normal relative to UCS:"), !plain) << host.shown;

        // Clearing the text keeps the circle's labels from satisfying the checks on the arc.
        host.shown.clear();
        arc.list();
        for (const wchar_t *label : {L"Center point:", L"Radius:", L"Start Point:", L"End Point:",
                                     L"Arc Length:", L"Start angle:", L"End angle:"})
            EXPECT_TRUE(has(label)) << label << "\n" << host.shown;
        // A quarter turn at radius 2 has the length 2 * pi/2 = pi.
        EXPECT_NE(host.shown.find(L"3.14159"), std::wstring::npos) << host.shown;
        EXPECT_EQ(has(L"Thickness:"), !plain) << host.shown;
        // The arc labels its normal differently from the circle, so the two checks cannot share a
        // string.
        EXPECT_EQ(has(L"Extrusion direction relative to UCS:"), !plain) << host.shown;
        EXPECT_FALSE(has(L"Circumference:"));
    }
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtDbCircleArcTest, ArcAnglesAreBroughtIntoOneTurn)
{
    const double twoPi = 2 * kCircArcPi;
    // A full turn becomes 0 but minus a full turn becomes 2pi, so the two ends of the range are
    // not treated alike. 5pi/2 loses one turn and gives pi/2.
    const std::pair<double, double> cases[] = {
            {-kCircArcPi / 2, 3 * kCircArcPi / 2},
            {twoPi, 0.0},
            {-twoPi, twoPi},
            {5 * kCircArcPi / 2, kCircArcPi / 2},
    };
    for (const auto &c : cases) {
        KtDbArc arc;
        ASSERT_EQ(arc.setStartAngle(c.first), Tavo::eOk);
        EXPECT_NEAR(arc.startAngle(), c.second, 1e-15) << c.first;
    }
}

TEST_F(KtDbCircleArcTest, ArcParametersRunFromStartToEnd)
{
    // This arc crosses angle 0: it runs from 3pi/2 up to pi/2, so its end parameter is given one
    // turn higher, at 5pi/2, to keep parameters rising.
    KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 3 * kCircArcPi / 2, kCircArcPi / 2);
    double end = 0.0;
    ASSERT_EQ(arc.getEndParam(end), Tavo::eOk);
    EXPECT_DOUBLE_EQ(end, kCircArcPi / 2 + 2 * kCircArcPi);
    KtGePoint3d point;
    // pi lies in the open half of the circle and is refused, and adding a turn does not bring it
    // into the range either.
    EXPECT_EQ(arc.getPointAtParam(kCircArcPi, point), Tavo::eInvalidInput);
    // 0 is below the start parameter but stands for 2pi, which is on the arc.
    ASSERT_EQ(arc.getPointAtParam(0.0, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, 0, 0)));

    // Points on the circle beyond the arc answer the nearer end.
    KtDbArc quarter(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCircArcPi / 2);
    double param = -1.0;
    // A point 0.1 beyond the end, still on the circle, is refused as not on the arc; the parameter
    // is set to pi/2 all the same.
    const double past = kCircArcPi / 2 + 0.1;
    EXPECT_EQ(quarter.getParamAtPoint(KtGePoint3d(std::cos(past), std::sin(past), 0), param),
              Tavo::eInvalidInput);
    EXPECT_DOUBLE_EQ(param, kCircArcPi / 2);
    // The same on the other side: 0.1 before the start gives the start parameter 0.
    EXPECT_EQ(quarter.getParamAtPoint(KtGePoint3d(std::cos(-0.1), std::sin(-0.1), 0), param),
              Tavo::eInvalidInput);
    EXPECT_EQ(param, 0.0);
    EXPECT_EQ(quarter.getParamAtPoint(KtGePoint3d(0, 1, 0), param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, kCircArcPi / 2);
    // The quarter arc is pi/2, about 1.57, long, so no point lies at distance 2.
    EXPECT_EQ(quarter.getParamAtDist(2.0, param), Tavo::eInvalidInput);
    double area = 0.0;
    ASSERT_EQ(quarter.getArea(area), Tavo::eOk);
    // The area is that between arc and chord: the quarter sector pi/4 less the triangle 1/2.
    EXPECT_NEAR(area, kCircArcPi / 4 - 0.5, 1e-12);
    EXPECT_FALSE(quarter.isClosed());

    // Closest points keep to the arc unless it may be extended to its circle.
    KtGePoint3d closest;
    // The nearest point of the full circle lies below the x axis, off the arc, so the nearer end
    // is returned.
    ASSERT_EQ(quarter.getClosestPointTo(KtGePoint3d(2, -1, 0), closest), Tavo::eOk);
    EXPECT_TRUE(closest.isEqualTo(KtGePoint3d(1, 0, 0)));
    // With extension allowed the whole circle counts, and (0, -1, 0) is returned although it is
    // off the arc.
    ASSERT_EQ(quarter.getClosestPointTo(KtGePoint3d(0, -2, 0), closest, true), Tavo::eOk);
    EXPECT_TRUE(closest.isEqualTo(KtGePoint3d(0, -1, 0)));
}

TEST_F(KtDbCircleArcTest, ArcSplitAndExtend)
{
    KtDbArc half(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCircArcPi);

    struct Case
    {
        std::vector<double> params;
        std::vector<std::pair<double, double>> pieces;
    };

    // Whole multiples of a quarter of pi keep the expected angles exact enough for the comparison
    // of doubles.
    const double q = kCircArcPi / 4;
    // The second case gives its parameters in falling order. The piece between them still runs
    // upwards, from q to 2q, while the last piece starts at the parameter given last. It thus
    // overlaps the middle one. Without parameters one piece, the whole arc, is expected.
    const Case cases[] = {
            {{2 * q}, {{0.0, 2 * q}, {2 * q, kCircArcPi}}},
            {{2 * q, q}, {{0.0, 2 * q}, {q, 2 * q}, {q, kCircArcPi}}},
            {{}, {{0.0, kCircArcPi}}},
    };
    for (const Case &c : cases) {
        KtArray<double> params;
        for (double p : c.params)
            params.append(p);
        KtArray<void *> curves;
        ASSERT_EQ(half.getSplitCurves(params, curves), Tavo::eOk);
        circArcExpectAngles(circArcTakeArcs(curves), c.pieces);
    }
    KtArray<double> outside;
    // 4.0 is past the end at pi, and a single parameter off the arc refuses the split.
    outside.append(4.0);
    KtArray<void *> curves;
    EXPECT_EQ(half.getSplitCurves(outside, curves), Tavo::eInvalidInput);

    KtDbArc quarter(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCircArcPi / 2);
    // pi/4 is already on the arc, so there is nothing to extend.
    EXPECT_EQ(quarter.extend(kCircArcPi / 4), Tavo::eInvalidInput);
    // The start moves to pi and the end stays: the arc now runs from pi through 0 to pi/2, three
    // quarters of a turn.
    ASSERT_EQ(quarter.extend(kCircArcPi), Tavo::eOk);
    EXPECT_DOUBLE_EQ(quarter.startAngle(), kCircArcPi);
    EXPECT_DOUBLE_EQ(quarter.endAngle(), kCircArcPi / 2);
}

TEST_F(KtDbCircleArcTest, ArcGripsAndMirror)
{
    KtDbArc arc(KtGePoint3d(0, 0, 0), 2.0, 0.0, kCircArcPi / 2);
    KtArray<int> centre;
    // Index 3 is the centre grip. Moving it carries the arc along, including in z, and leaves
    // radius and angles alone.
    centre.append(3);
    ASSERT_EQ(arc.moveGripPointsAt(centre, KtGeVector3d(1, 2, 3)), Tavo::eOk);
    EXPECT_TRUE(arc.center().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(arc.radius(), 2.0);
    EXPECT_NEAR(arc.endAngle(), kCircArcPi / 2, 1e-12);

    // Moving the start grip refits the arc through the start, middle and end grips.
    KtDbArc refit(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCircArcPi);
    KtArray<int> start;
    start.append(0);
    // The start goes from (1, 0, 0) to (1, -1, 0), while the middle (0, 1, 0) and the end (-1, 0,
    // 0) stay. These three points determine the new circle.
    ASSERT_EQ(refit.moveGripPointsAt(start, KtGeVector3d(0, -1, 0)), Tavo::eOk);
    KtGePoint3d point;
    (void)refit.getStartPoint(point);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, -1, 0)));
    (void)refit.getEndPoint(point);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(-1, 0, 0)));
    // The old middle must lie on the new circle, which is checked by its distance from the new
    // centre.
    EXPECT_NEAR(refit.center().distanceTo(KtGePoint3d(0, 1, 0)), refit.radius(), 1e-9);

    // Stretching one end keeps the other; both ends move the arc whole.
    KtDbArc stretched(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCircArcPi);
    KtArray<int> endOnly;
    endOnly.append(1);
    // Index 1 is the end, which goes from (-1, 0, 0) to (-2, 0, 0).
    ASSERT_EQ(stretched.moveStretchPointsAt(endOnly, KtGeVector3d(-1, 0, 0)), Tavo::eOk);
    (void)stretched.getStartPoint(point);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, 0, 0)));
    (void)stretched.getEndPoint(point);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(-2, 0, 0)));
    // The middle slides by half the change of the chord and keeps its height.
    double middle = 0.0;
    // The middle of the chord moves from x = 0 to x = -0.5, so the arc now peaks at (-0.5, 1, 0).
    EXPECT_EQ(stretched.getParamAtPoint(KtGePoint3d(-0.5, 1, 0), middle), Tavo::eOk);
    KtArray<int> bothEnds;
    bothEnds.append(0);
    bothEnds.append(1);
    // An offset along z with both ends chosen lifts the arc out of its plane as a whole, without
    // refitting.
    ASSERT_EQ(stretched.moveStretchPointsAt(bothEnds, KtGeVector3d(0, 0, 1)), Tavo::eOk);
    EXPECT_NEAR(stretched.center().z, 1.0, 1e-12);
    KtArray<int> onto;
    onto.append(1);
    // The end at (-2, 0, 1) would land on the start at (1, 0, 1). Two equal points and a middle
    // fix no arc, so the stretch is refused.
    EXPECT_EQ(stretched.moveStretchPointsAt(onto, KtGeVector3d(3, 0, 0)), Tavo::eInvalidInput);

    KtDbArc mirrored(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCircArcPi / 2);
    KtGeMatrix3d mirror;
    // Mirroring in the plane x = 0 sends the start (1, 0, 0) to (-1, 0, 0) and leaves the end (0,
    // 1, 0) where it is. The ends come out exchanged: the image of the old end is the new start.
    mirror.setToMirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    ASSERT_EQ(mirrored.transformBy(mirror), Tavo::eOk);
    (void)mirrored.getStartPoint(point);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(0, 1, 0)));
    (void)mirrored.getEndPoint(point);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(-1, 0, 0)));
}

// The geometric elliptical arc of an ellipse entity made by a copy or a projection.
KtGeEllipArc3d circArcEllipseOf(const KtDbEntity *entity)
{
    const KtDbEllipse *ellipse = KtDbEllipse::cast(entity);
    // A fatal assertion needs a function that returns void, so this one records the failure and a
    // default arc is returned below.
    EXPECT_NE(ellipse, nullptr);
    if (!ellipse)
        return KtGeEllipArc3d();
    const KtGeVector3d major = ellipse->majorAxis();
    const KtGeVector3d minor = ellipse->minorAxis();
    double start = 0.0;
    double end = 0.0;
    (void)ellipse->getStartParam(start);
    (void)ellipse->getEndParam(end);
    // The axes are passed as unit directions with their lengths as separate radii, and the
    // parameter range makes the result a piece of the ellipse.
    return KtGeEllipArc3d(ellipse->center(), major.normal(), minor.normal(), major.length(),
                          minor.length(), start, end);
}

TEST_F(KtDbCircleArcTest, NonUniformCopyOfAnArcIsTheEllipticalArcBetweenItsEnds)
{
    KtDbArc arc(KtGePoint3d(1, 0, 0), KtGeVector3d(0, 0, -1), 1.0, kCircArcPi / 6, kCircArcPi);
    KtGeMatrix3d stretch;
    // x is stretched by 3, and the entry in row 1, column 3 shifts y by 2. The shift shows whether
    // the centre is transformed too.
    stretch(0, 0) = 3.0;
    stretch(1, 3) = 2.0;
    KtDbEntity *copy = nullptr;
    ASSERT_EQ(arc.getTransformedCopy(stretch, copy), Tavo::eOk);
    // The copy belongs to the caller. The smart pointer is reset with each later copy, which frees
    // the one before.
    std::unique_ptr<KtDbEntity> owned(copy);
    KtGePoint3d start;
    KtGePoint3d end;
    KtGePoint3d mid;
    (void)arc.getStartPoint(start);
    (void)arc.getEndPoint(end);
    (void)arc.getPointAtParam(7 * kCircArcPi / 12, mid);
    // Start, end and the middle of the arc are compared as points in space. The middle parameter
    // 7pi/12 is halfway between pi/6 and pi, so it tells the right piece of the ellipse from the
    // opposite one.
    KtGeEllipArc3d made = circArcEllipseOf(copy);
    // transformBy changes the point in place, which is why start and end are read from the arc
    // again before the projections are checked.
    EXPECT_TRUE(made.startPoint().isEqualTo(start.transformBy(stretch)));
    EXPECT_TRUE(made.endPoint().isEqualTo(end.transformBy(stretch)));
    EXPECT_TRUE(made.isOn(mid.transformBy(stretch)));
    // The radius 1 lies along the stretched x axis and becomes 3.
    EXPECT_NEAR(made.majorRadius(), 3.0, 1e-12);

    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    ASSERT_EQ(circle.getTransformedCopy(stretch, copy), Tavo::eOk);
    owned.reset(copy);
    // A full circle must become a full ellipse, with no gap where its parameters begin and end.
    EXPECT_TRUE(circArcEllipseOf(copy).isClosed());

    // Projected onto a tilted plane the arc becomes an elliptical arc there; onto a parallel
    // plane it stays an arc; along a direction in the plane nothing is made.
    const KtGePlane tilted(KtGePoint3d(0, 0, 5), KtGeVector3d(0, 1, 1));
    KtDbCurve *projected = nullptr;
    ASSERT_EQ(arc.getProjectedCurve(tilted, KtGeVector3d::kZAxis, projected), Tavo::eOk);
    std::unique_ptr<KtDbCurve> ownedCurve(projected);
    (void)arc.getStartPoint(start);
    (void)arc.getEndPoint(end);
    made = circArcEllipseOf(projected);
    EXPECT_TRUE(
            made.startPoint().isEqualTo(KtGePoint3d(start).project(tilted, KtGeVector3d::kZAxis)));
    EXPECT_TRUE(made.endPoint().isEqualTo(KtGePoint3d(end).project(tilted, KtGeVector3d::kZAxis)));
    // Projected straight up to z = 2, the centre (1, 0, 0) becomes (1, 0, 2) and the type stays an
    // arc.
    ASSERT_EQ(arc.getOrthoProjectedCurve(KtGePlane(KtGePoint3d(0, 0, 2), KtGeVector3d::kZAxis),
                                         projected),
              Tavo::eOk);
    // Replaces the previous projection, which is freed here, so its pointer must not be used from
    // now on.
    ownedCurve.reset(projected);
    ASSERT_NE(KtDbArc::cast(projected), nullptr);
    EXPECT_TRUE(KtDbArc::cast(projected)->center().isEqualTo(KtGePoint3d(1, 0, 2)));
    // The x axis is perpendicular to the plane's normal (0, 1, 1), so the projection never meets
    // the plane. The result pointer is cleared; the arc from before is still held by its owner.
    EXPECT_EQ(arc.getProjectedCurve(tilted, KtGeVector3d::kXAxis, projected), Tavo::eInvalidInput);
    EXPECT_EQ(projected, nullptr);

    // A uniform matrix gives a transformed arc.
    ASSERT_EQ(arc.getTransformedCopy(KtGeMatrix3d::scaling(2.0), copy), Tavo::eOk);
    owned.reset(copy);
    const KtDbArc *scaled = KtDbArc::cast(copy);
    // Stops here if the copy is not an arc, since the lines below use the pointer.
    ASSERT_NE(scaled, nullptr);
    EXPECT_DOUBLE_EQ(scaled->radius(), 2.0);
    // Scaling is about the origin, so the centre moves from x = 1 to x = 2 while the angles stay.
    EXPECT_TRUE(scaled->center().isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_NEAR(scaled->startAngle(), arc.startAngle(), 1e-12);
}

TEST_F(KtDbCircleArcTest, DwgFilingMendsRadiusAndNormalAndKeepsTheCentreInWorld)
{
    // Values that all differ from their defaults, with a normal of -Z, so a field that was skipped
    // or read in the wrong order shows up.
    KtDbArc arc(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, -1), 2.0, 0.5, 1.5);
    (void)arc.setThickness(4.0);
    for (int version : {21, 27}) {
        CircArcDwgFiler filer(KtDb::kFileFiler, version);
        ASSERT_EQ(arc.dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbArc back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // With normal -Z the arc's own axes differ from the world's, so a centre left in those
        // axes would not compare equal.
        EXPECT_TRUE(back.center().isEqualTo(KtGePoint3d(1, 2, 3))) << version;
        EXPECT_TRUE(back.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
        EXPECT_EQ(back.thickness(), 4.0);
        EXPECT_EQ(back.startAngle(), 0.5);
        EXPECT_EQ(back.endAngle(), 1.5);
    }
    CircArcDwgFiler filer(KtDb::kFileFiler, 21);
    // A plain curve writes just the common entity part. The circle's own fields are then written
    // by hand behind it, which allows values that a circle would not file itself.
    KtDbCurve entityPart;
    ASSERT_EQ(entityPart.dwgOutFields(&filer), Tavo::eOk);
    (void)filer.writePoint3d(KtGePoint3d(1, 0, 0));
    (void)filer.writeDouble(-1.0);
    (void)filer.writeDouble(0.0);
    (void)filer.writeVector3d(KtGeVector3d(0, 0, 0));
    filer.rewind();
    KtDbCircle back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    // The negative radius of -1 is read as 0.
    EXPECT_EQ(back.radius(), 0.0);
    // A normal of zero length is replaced by -Z, not by the usual default of +Z.
    EXPECT_TRUE(back.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    // The centre was filed as (1, 0, 0) in the circle's own axes. With normal -Z its X axis points
    // along world -X, so in world it is (-1, 0, 0).
    EXPECT_TRUE(back.center().isEqualTo(KtGePoint3d(-1, 0, 0)));
}

// A file read gives the same values to a curve just made and to one met again in a database,
// which is enabled for write through its setters.
TEST_F(KtDbCircleArcTest, FileReadOfANewAndOfAReopenedCurveTakesTheSameValues)
{
    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        // Circle and line carry values away from their defaults, so a field lost in reading cannot
        // pass unnoticed.
        KtDbCircle circle(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, -1), 2.0);
        (void)circle.setThickness(4.0);
        KtDbLine line(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
        (void)line.setThickness(-2.0);
        (void)line.setNormal(KtGeVector3d(0, 1, 0));
        for (int version : {21, 27}) {
            // The bytes are written once for each version and read by both passes below, so the
            // new and the reopened curve see the same input.
            CircArcDwgFiler circleFiler(KtDb::kFileFiler, version);
            ASSERT_EQ(circle.dwgOutFields(&circleFiler), Tavo::eOk);
            CircArcDwgFiler lineFiler(KtDb::kFileFiler, version);
            ASSERT_EQ(line.dwgOutFields(&lineFiler), Tavo::eOk);
            // The pass with false reads into objects that belong to no database, the one with true
            // into objects that were added, closed and opened again for write.
            for (bool reopened : {false, true}) {
                // Before 2004 an entity with an id reads the links of its block's chain.
                if (reopened && version < 24)
                    continue;
                // Ownership depends on the pass: a new curve goes to a smart pointer, a reopened
                // one belongs to the database and is just closed.
                auto *backCircle = new KtDbCircle;
                auto *backLine = new KtDbLine;
                KtDbObjectId circleId;
                KtDbObjectId lineId;
                std::unique_ptr<KtDbCircle> ownedCircle;
                std::unique_ptr<KtDbLine> ownedLine;
                if (reopened) {
                    ASSERT_EQ(db.addKtDbObject(circleId, backCircle), Tavo::eOk);
                    ASSERT_EQ(db.addKtDbObject(lineId, backLine), Tavo::eOk);
                    (void)backCircle->close();
                    (void)backLine->close();
                    // Opening writes the pointer again, so the reads below go through the object
                    // as the database returned it.
                    ASSERT_EQ(ktdbOpenObjectAs(circleId, backCircle, KtDb::kForWrite), Tavo::eOk);
                    ASSERT_EQ(ktdbOpenObjectAs(lineId, backLine, KtDb::kForWrite), Tavo::eOk);
                    // Makes sure the curve really is an existing object by now; otherwise both
                    // passes would test the same case.
                    ASSERT_FALSE(backCircle->isNewObject());
                } else {
                    ownedCircle.reset(backCircle);
                    ownedLine.reset(backLine);
                }
                // The position is wherever writing or the previous pass left it, so both filers go
                // back to the start.
                circleFiler.rewind();
                lineFiler.rewind();
                ASSERT_EQ(backCircle->dwgInFields(&circleFiler), Tavo::eOk);
                ASSERT_EQ(backLine->dwgInFields(&lineFiler), Tavo::eOk);
                // Version and pass are added to the messages, as the same checks run in several
                // combinations.
                const std::string at = std::to_string(version) + (reopened ? " reopened" : " new");
                EXPECT_EQ(backCircle->thickness(), 4.0) << at;
                EXPECT_TRUE(backCircle->normal().isEqualTo(KtGeVector3d(0, 0, -1))) << at;
                EXPECT_TRUE(backCircle->center().isEqualTo(KtGePoint3d(1, 2, 3))) << at;
                EXPECT_EQ(backLine->thickness(), -2.0) << at;
                EXPECT_TRUE(backLine->normal().isEqualTo(KtGeVector3d(0, 1, 0))) << at;
                EXPECT_TRUE(backLine->endPoint().isEqualTo(KtGePoint3d(4, 5, 6))) << at;
                if (reopened) {
                    // Reading new values into an existing object has to mark its graphics as
                    // changed.
                    EXPECT_TRUE(backCircle->isModifiedGraphics()) << at;
                    (void)backCircle->close();
                    (void)backLine->close();
                }
            }
        }
    }
    (void)KtDbImpObject::setDatabaseServices(former);
}

// Corpus: the groups of the circle and arc subclasses as read and as written back.

struct CircArcDbServices : KtDbImpDatabaseServices
{
    // Accepts each class and keeps no count, which is enough for curves that are read without
    // being put into a database.
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

/// Code to values of the subclass groups that the circle and arc own.
using CircArcGroups = std::map<short, std::vector<double>>;

// In DXF these are centre, thickness, radius, start and end angle, and normal. Other groups of the
// entity are left out of the comparison.
bool circArcOwnsGroup(short code)
{
    return code == 10 || code == 39 || code == 40 || code == 50 || code == 51 || code == 210;
}

void circArcKeep(CircArcGroups &groups, short code, const resbuf &rb)
{
    // Groups 10 and 210 carry three coordinates, the others one real. The matching member of the
    // value has to be read; a repeated code replaces the earlier value.
    if (code == 10 || code == 210)
        groups[code] = {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
    else
        groups[code] = {rb.resval.rreal};
}

/// The input filer that keeps the owned groups read while keeping is on.
class CircArcKeepingInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        // The base filer reads first, so the entity gets exactly what it would get without the
        // recording.
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        // Failed reads leave nothing valid to keep, and groups read while keeping is off belong to
        // the walk through the file.
        if (es != Tavo::eOk || !rb || !keeping)
            return es;
        if (circArcOwnsGroup(rb->restype))
            circArcKeep(groups, rb->restype, *rb);
        return es;
    }

    bool keeping = false;
    CircArcGroups groups;
};

/// The output filer that keeps the owned groups written.
class CircArcKeepingOutFiler : public PvDbDxfFilerStub
{
public:
    // Entities may file differently for other purposes, so this filer presents itself as a file.
    int filerType() const override { return KtDb::kFileFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        // One version is fixed for output, whatever version the input file had; the comparison is
        // of values and not of layout.
        version = static_cast<KtDb::KtDbDwgVersion>(27);
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Strings, integers, flags and references are accepted and dropped, since none of the compared
    // groups has such a type.
    Tavo::ErrorStatus writeString(short, const wchar_t *) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeString(short, const KtString &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt16(short, short) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt32(short, int) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeInt8(short, char) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeBool(short, bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeObjectId(short, const KtDbObjectId &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeKtDbHandle(short, const KtDbHandle &) override { return Tavo::eOk; }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        // Doubles, points and vectors are kept without asking circArcOwnsGroup. An unexpected one
        // adds an entry and so fails the comparison by size.
        groups[code] = {value};
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        groups[code] = {p.x, p.y, p.z};
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &v, int) override
    {
        groups[code] = {v.x, v.y, v.z};
        return Tavo::eOk;
    }

    CircArcGroups groups;
};

/// The groups with their defaults filled in: no thickness is 0, no normal +Z.
CircArcGroups circArcWithDefaults(CircArcGroups groups)
{
    // emplace adds an entry where the code is absent and leaves an existing one alone. A file that
    // omits the thickness thus compares equal to one that states 0.
    groups.emplace(39, std::vector<double>{0.0});
    groups.emplace(210, std::vector<double>{0.0, 0.0, 1.0});
    return groups;
}

bool circArcSame(const CircArcGroups &read, const CircArcGroups &written)
{
    // With equal sizes and each code read also found among those written, no extra code can remain
    // on the written side.
    if (read.size() != written.size())
        return false;
    for (const auto &entry : read) {
        const auto found = written.find(entry.first);
        if (found == written.end() || found->second.size() != entry.second.size())
            return false;
        for (std::size_t i = 0; i < entry.second.size(); ++i) {
            const double a = entry.second[i];
            const double b = found->second[i];
            // The tolerance is relative for large values and absolute below 1: 1000000 may differ
            // by 0.001, 0.5 by 1e-9.
            if (std::fabs(a - b) > 1e-9 * std::fmax(1.0, std::fabs(a)))
                return false;
        }
    }
    return true;
}

// Gives the groups in rising order of code, as the map holds them, for the failure message.
std::string circArcText(const CircArcGroups &groups)
{
    std::string text;
    for (const auto &entry : groups) {
        text += " " + std::to_string(entry.first) + "=";
        for (double value : entry.second)
            text += std::to_string(value) + ",";
    }
    return text;
}

/// Reads every CIRCLE and ARC of the AC1003 to AC1027 text files whose path holds filter and
/// hands each to check with the groups read; the number of entities.
long circArcReadCorpus(
        const std::string &filter,
        const std::function<void(KtDbCurve &, const CircArcGroups &, bool r12)> &check)
{
    // Counts the entities handed to check, so a caller can tell a clean run from one that found
    // nothing.
    long entities = 0;
    (void)pvDbWalkCorpusDxfObjects<CircArcKeepingInFiler>(
            "AC1003", "AC1027",
            [&](const PvDbCorpusDxfFile &file) {
                return file.path.find(filter) != std::string::npos;
            },
            nullptr,
            [&](const std::wstring &type, CircArcKeepingInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                std::unique_ptr<KtDbCurve> curve;
                if (type == L"CIRCLE")
                    curve = std::make_unique<KtDbCircle>();
                else if (type == L"ARC")
                    curve = std::make_unique<KtDbArc>();
                else
                    return true;
                // Files before R13 carry the R12 layout of the entities.
                const bool r12 = file.version < "AC1012";
                ++entities;
                // The filer serves many entities, so groups of the one before are removed first.
                filer.groups.clear();
                // Recording is on just while the entity reads itself, so the groups hold nothing
                // from the walk between entities.
                filer.keeping = true;
                // R12 entities have no class boundaries: their reader runs to the next group 0
                // itself.
                filer.haltAtClassBoundries(!r12);
                // The R12 reader belongs to the implementation object, while the newer one is
                // reached through the facade.
                KtDbImpObject *imp = KtDbSystemInternals::getImpObject(curve.get());
                EXPECT_EQ(r12 ? imp->dxfInFields_R12(&filer) : curve->dxfInFields(&filer),
                          Tavo::eOk)
                        << file.path;
                filer.keeping = false;
                // Halting at class boundaries suits the entity's reader but not the walk, which
                // goes on with the same filer.
                filer.haltAtClassBoundries(false);
                // Reading up to a boundary leaves the filer with a status other than eOk, which
                // would stop the walk at the next object.
                filer.resetFilerStatus();
                // The curve is destroyed when this function returns, so check must not keep a
                // reference to it.
                check(*curve, filer.groups, r12);
                return true;
            });
    return entities;
}

class KtDbCircleArcCorpusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the files the test is skipped before any services are replaced, so installed
        // stays false.
        if (!pvDbHasCorpus())
            GTEST_SKIP() << "no corpus";
        circArcStartRuntime();
        // The former services are kept for TearDown, because the setting is shared by the whole
        // process.
        former = KtDbImpObject::setDatabaseServices(&services);
        installed = true;
    }

    // The services in place before are put back even when there were none, so later tests do
    // not reach the services of a finished test.
    void TearDown() override
    {
        // TearDown also runs after a skip. Without the flag it would then put back a null pointer
        // in place of services it never replaced.
        if (installed)
            (void)KtDbImpObject::setDatabaseServices(former);
    }

    // Lives as long as the fixture, so the services outlast the curves made in the test body.
    CircArcDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    bool installed = false;
};

TEST_F(KtDbCircleArcCorpusTest, EveryCircleAndArcWritesBackTheValuesRead)
{
    long mismatches = 0;
    const long entities =
            circArcReadCorpus("", [&](KtDbCurve &curve, const CircArcGroups &read, bool r12) {
                // The defaults are filled in on both sides, so leaving out a default value on
                // either side is not a difference.
                CircArcGroups expected = circArcWithDefaults(read);
                // Negative radii are read as 0.
                if (expected.count(40) && expected[40][0] < 0.0)
                    expected[40][0] = 0.0;
                CircArcKeepingOutFiler out;
                const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(&curve);
                // An entity is written in the layout it was read in, so R12 values are not
                // compared with those of a newer layout.
                EXPECT_EQ(r12 ? imp->dxfOutFields_R12(&out) : curve.dxfOutFields(&out), Tavo::eOk);
                const CircArcGroups written = circArcWithDefaults(out.groups);
                // The counter rises just for differences, because the first condition shields it.
                // The first five are described in full; the rest are counted and reported through
                // the total.
                if (!circArcSame(expected, written) && ++mismatches <= 5)
                    ADD_FAILURE() << "read" << circArcText(expected) << "; written"
                                  << circArcText(written);
            });
    // Guards against passing on a corpus with hardly any circles and arcs in it.
    EXPECT_GT(entities, 100);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(KtDbCircleArcCorpusTest, TheNegativeRadiusOfARealFileBecomesZero)
{
    std::vector<double> radii;
    circArcReadCorpus("circle_radius_le_0", [&](KtDbCurve &curve, const CircArcGroups &, bool) {
        // The cast result is used directly, so the files chosen by this filter must hold circles
        // and no arcs.
        radii.push_back(KtDbCircle::cast(&curve)->radius());
    });
    // Exactly two circles are expected, and both radii must be exactly 0, so a missing or an
    // additional entity fails too.
    EXPECT_EQ(radii, (std::vector<double>{0.0, 0.0}));
}

} // namespace
