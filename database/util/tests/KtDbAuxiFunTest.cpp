// Intersection with extension, closest points and the geometry forms of database curves. The
// arc, circle and spline are the real entities through their registered kind tables; the
// composite curves and block references are stood in for by small fakes.

#include "KtDbAuxiFun.h"

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRasterImage.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbWipeout.h"
#include "KtDbXline.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeRay3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kAuxiTestPi = 3.14159265358979323846;

class AuxiFunTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

/// A polyline stand-in: explodes into lines through its vertices, closed as told.
class AuxiTestChain : public KtDbCurve
{
public:
    AuxiTestChain(std::vector<KtGePoint3d> vertices, bool closed)
        : m_vertices(std::move(vertices)), m_closed(closed)
    {}

    bool isClosed() const override { return m_closed; }

    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override
    {
        for (size_t i = 0; i + 1 < m_vertices.size(); ++i)
            entitySet.append(new KtDbLine(m_vertices[i], m_vertices[i + 1]));
        return Tavo::eOk;
    }

private:
    std::vector<KtGePoint3d> m_vertices;
    bool m_closed;
};

/// A composite curve whose explode fails after making one piece.
class AuxiTestFailingChain : public KtDbCurve
{
public:
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override
    {
        entitySet.append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
        return Tavo::eNotApplicable;
    }
};

/// An entity that only records how it was asked to intersect.
class AuxiTestRecorder : public KtDbEntity
{
public:
    Tavo::ErrorStatus intersectWith(const KtDbEntity *, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, std::intptr_t,
                                    std::intptr_t) const override
    {
        m_asked.push_back(intType);
        points.append(KtGePoint3d(42.0, 0.0, 0.0));
        return Tavo::eOk;
    }

    mutable std::vector<KtDb::Intersect> m_asked;
};

/// A block reference stand-in that explodes into the entities it is given.
class AuxiTestBlockRef : public KtDbBlockReference
{
public:
    std::vector<KtDbEntity *> m_content;

    ~AuxiTestBlockRef() override
    {
        for (KtDbEntity *entity : m_content)
            delete entity;
    }

    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override
    {
        for (KtDbEntity *entity : m_content) {
            if (auto *nested = dynamic_cast<AuxiTestBlockRef *>(entity)) {
                auto *copy = new AuxiTestBlockRef;
                for (KtDbEntity *inner : nested->m_content) {
                    auto *line = KtDbLine::cast(inner);
                    copy->m_content.push_back(line ? static_cast<KtDbEntity *>(new KtDbLine(
                                                      line->startPoint(), line->endPoint()))
                                                   : static_cast<KtDbEntity *>(new KtDbArc));
                }
                entitySet.append(copy);
            } else if (auto *line = KtDbLine::cast(entity)) {
                entitySet.append(new KtDbLine(line->startPoint(), line->endPoint()));
            } else {
                entitySet.append(new KtDbArc);
            }
        }
        return Tavo::eOk;
    }
};

/// An entity with fixed extents.
class AuxiTestBox : public KtDbEntity
{
public:
    AuxiTestBox(const KtGePoint3d &lo, const KtGePoint3d &hi) : m_box(lo, hi) {}

    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override
    {
        extents = m_box;
        return Tavo::eOk;
    }

private:
    KtDbExtents m_box;
};

std::unique_ptr<KtDbArc> auxiTestQuarterArc()
{
    return std::make_unique<KtDbArc>(KtGePoint3d::kOrigin, 1.0, 0.0, kAuxiTestPi / 2.0);
}

} // namespace

TEST_F(AuxiFunTest, LinePairMeetsOnlyWhereTheExtensionReaches)
{
    const KtDbLine first(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbLine second(KtGePoint3d(2, -1, 0), KtGePoint3d(2, 1, 0));

    struct Case
    {
        KtDb::Intersect intType;
        AUXI_DB_FUN::ExtendType thisExtend;
        AUXI_DB_FUN::ExtendType otherExtend;
        bool meets;
    };

    const Case cases[] = {
            {KtDb::kExtendNeither, AUXI_DB_FUN::kExtendAtBothEnds, AUXI_DB_FUN::kExtendAtBothEnds,
             false},
            {KtDb::kExtendThisOne, AUXI_DB_FUN::kExtendAtEnd, AUXI_DB_FUN::kExtendNowhere, true},
            {KtDb::kExtendThisOne, AUXI_DB_FUN::kExtendAtStart, AUXI_DB_FUN::kExtendNowhere, false},
            {KtDb::kExtendThisOne, AUXI_DB_FUN::kExtendNowhere, AUXI_DB_FUN::kExtendNowhere, false},
            {KtDb::kExtendArgument, AUXI_DB_FUN::kExtendAtBothEnds, AUXI_DB_FUN::kExtendAtBothEnds,
             false},
            {KtDb::kExtendBothOperands, AUXI_DB_FUN::kExtendAtBothEnds,
             AUXI_DB_FUN::kExtendAtBothEnds, true},
    };
    for (const Case &c : cases) {
        KtArray<KtGePoint3d> points;
        AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(&first, &second, c.intType, c.thisExtend,
                                                 c.otherExtend, nullptr, points, 0, true);
        SCOPED_TRACE(static_cast<int>(c.intType) * 10 + c.thisExtend);
        ASSERT_EQ(points.length(), c.meets ? 1 : 0);
        if (c.meets) {
            EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(2, 0, 0)));
        }
    }
    // The argument extended: the roles seen from the second line.
    KtArray<KtGePoint3d> points;
    AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(&second, &first, KtDb::kExtendArgument,
                                             AUXI_DB_FUN::kExtendNowhere, AUXI_DB_FUN::kExtendAtEnd,
                                             nullptr, points, 0, true);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(2, 0, 0)));
}

TEST_F(AuxiFunTest, PointsAccumulateAndAnEntityDoesNotMeetItself)
{
    const KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    const KtDbLine cross(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 0, 0));
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(9, 9, 9));
    AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(
            &line, &line, KtDb::kExtendBothOperands, AUXI_DB_FUN::kExtendAtBothEnds,
            AUXI_DB_FUN::kExtendAtBothEnds, nullptr, points, 0, true);
    EXPECT_EQ(points.length(), 1);
    AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(
            &line, &cross, KtDb::kExtendNeither, AUXI_DB_FUN::kExtendAtBothEnds,
            AUXI_DB_FUN::kExtendAtBothEnds, nullptr, points, 0, true);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(9, 9, 9)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(0.5, 0.5, 0)));
}

TEST_F(AuxiFunTest, QuarterArcMeetsALineAwayFromItOnlyWhenExtended)
{
    const std::unique_ptr<KtDbArc> arc = auxiTestQuarterArc();
    const KtDbLine line(KtGePoint3d(-0.5, -2, 0), KtGePoint3d(-0.5, 2, 0));
    for (KtDb::Intersect intType : {KtDb::kExtendNeither, KtDb::kExtendArgument}) {
        KtArray<KtGePoint3d> points;
        AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(
                arc.get(), &line, intType, AUXI_DB_FUN::kExtendAtBothEnds,
                AUXI_DB_FUN::kExtendAtBothEnds, nullptr, points, 0, true);
        EXPECT_EQ(points.length(), 0) << intType;
    }
    for (KtDb::Intersect intType : {KtDb::kExtendThisOne, KtDb::kExtendBothOperands}) {
        KtArray<KtGePoint3d> points;
        AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(
                arc.get(), &line, intType, AUXI_DB_FUN::kExtendAtBothEnds,
                AUXI_DB_FUN::kExtendAtBothEnds, nullptr, points, 0, true);
        ASSERT_EQ(points.length(), 2) << intType;
        const double y = std::sqrt(0.75);
        const bool upFirst = points[0].y > 0;
        EXPECT_TRUE(points[upFirst ? 0 : 1].isEqualTo(KtGePoint3d(-0.5, y, 0)));
        EXPECT_TRUE(points[upFirst ? 1 : 0].isEqualTo(KtGePoint3d(-0.5, -y, 0)));
    }
}

TEST_F(AuxiFunTest, ExtensionMakesRaysAndXlinesAndKeepsWhatCannotGrow)
{
    const KtDbLine line(KtGePoint3d(1, 1, 0), KtGePoint3d(3, 1, 0));
    KtDbEntity *out = nullptr;
    AUXI_DB_FUN::ExtendSimpleEnt_For_intersectWith(&line, out, AUXI_DB_FUN::kExtendAtStart);
    {
        AUXI_DB_FUN::AutoEntityDel guard(&out, &line, AUXI_DB_FUN::kExtendAtStart);
        const KtDbRay *ray = KtDbRay::cast(out);
        ASSERT_NE(ray, nullptr);
        EXPECT_TRUE(ray->basePoint().isEqualTo(KtGePoint3d(3, 1, 0)));
        EXPECT_TRUE(ray->unitDir().isEqualTo(KtGeVector3d(-1, 0, 0)));
    }
    EXPECT_EQ(out, nullptr);
    AUXI_DB_FUN::ExtendSimpleEnt_For_intersectWith(&line, out, AUXI_DB_FUN::kExtendNowhere);
    EXPECT_EQ(out, &line);

    KtDbRay ray;
    ASSERT_EQ(ray.setBasePoint(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(ray.setUnitDir(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    AUXI_DB_FUN::ExtendSimpleEnt_For_intersectWith(&ray, out, AUXI_DB_FUN::kExtendAtEnd);
    EXPECT_EQ(out, &ray);
    AUXI_DB_FUN::ExtendSimpleEnt_For_intersectWith(&ray, out, AUXI_DB_FUN::kExtendAtStart);
    AUXI_DB_FUN::AutoEntityDel guard(&out, &ray, AUXI_DB_FUN::kExtendAtStart);
    const KtDbXline *xline = KtDbXline::cast(out);
    ASSERT_NE(xline, nullptr);
    EXPECT_TRUE(xline->basePoint().isEqualTo(KtGePoint3d(1, 2, 3)));
}

TEST_F(AuxiFunTest, ExtentsApartWithAndWithoutAPlane)
{
    const AuxiTestBox unit(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1));
    const AuxiTestBox touching(KtGePoint3d(1 + 5e-7, 0, 0), KtGePoint3d(2, 1, 1));
    const AuxiTestBox beside(KtGePoint3d(1 + 1e-5, 0, 0), KtGePoint3d(2, 1, 1));
    const AuxiTestBox above(KtGePoint3d(0, 0, 5), KtGePoint3d(1, 1, 6));
    const KtGePlane xy(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis);
    EXPECT_FALSE(AUXI_DB_FUN::IsEntExtsDisjont(&unit, &touching, &xy));
    EXPECT_TRUE(AUXI_DB_FUN::IsEntExtsDisjont(&unit, &touching, nullptr));
    EXPECT_TRUE(AUXI_DB_FUN::IsEntExtsDisjont(&unit, &beside, &xy));
    EXPECT_TRUE(AUXI_DB_FUN::IsEntExtsDisjont(&unit, &above, nullptr));
    EXPECT_FALSE(AUXI_DB_FUN::IsEntExtsDisjont(&unit, &above, &xy));
    // A line measures its own extents through the extents world draw: far off, it is apart.
    const KtDbLine far(KtGePoint3d(100, 100, 100), KtGePoint3d(101, 100, 100));
    EXPECT_TRUE(AUXI_DB_FUN::IsEntExtsDisjont(&unit, &far, nullptr));
}

TEST_F(AuxiFunTest, NonSimpleArgumentIsAskedWithTheRolesSwapped)
{
    const KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    AuxiTestRecorder other;
    KtArray<KtGePoint3d> points;
    AUXI_DB_FUN::SimpleCrv_intersectWith_Ent(&line, &other, KtDb::kExtendThisOne,
                                             AUXI_DB_FUN::kExtendAtEnd, AUXI_DB_FUN::kExtendNowhere,
                                             nullptr, points, 0, true);
    ASSERT_EQ(other.m_asked.size(), 1U);
    EXPECT_EQ(other.m_asked[0], KtDb::kExtendArgument);
    EXPECT_EQ(points.length(), 1);
    EXPECT_EQ(AUXI_DB_FUN::SwapIntType(KtDb::kExtendBothOperands), KtDb::kExtendBothOperands);
    EXPECT_EQ(AUXI_DB_FUN::SwapIntType(KtDb::kExtendNeither), KtDb::kExtendNeither);
}

TEST_F(AuxiFunTest, CompositeExtendsOnlyTheOpenEnds)
{
    // (0,0) - (1,0) - (1,1) - (2,1): first piece grows before its start, the last beyond its
    // end; the vertical middle piece never grows.
    const std::vector<KtGePoint3d> vertices = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                               KtGePoint3d(1, 1, 0), KtGePoint3d(2, 1, 0)};
    const AuxiTestChain open(vertices, false);
    const AuxiTestChain closed(vertices, true);

    struct Case
    {
        const AuxiTestChain *chain;
        KtGePoint3d from;
        KtGePoint3d to;
        int count;
        KtGePoint3d at;
    };

    const Case cases[] = {
            {&open, KtGePoint3d(-1, -5, 0), KtGePoint3d(-1, 5, 0), 1, KtGePoint3d(-1, 0, 0)},
            {&open, KtGePoint3d(3, -5, 0), KtGePoint3d(3, 5, 0), 1, KtGePoint3d(3, 1, 0)},
            {&open, KtGePoint3d(-10, 5, 0), KtGePoint3d(10, 5, 0), 0, KtGePoint3d()},
            {&closed, KtGePoint3d(-1, -5, 0), KtGePoint3d(-1, 5, 0), 0, KtGePoint3d()},
            {&closed, KtGePoint3d(0.5, -5, 0), KtGePoint3d(0.5, 5, 0), 1, KtGePoint3d(0.5, 0, 0)},
    };
    for (const Case &c : cases) {
        const KtDbLine other(c.from, c.to);
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(AUXI_DB_FUN::CompositCrv_intersetWith_Ent(
                          c.chain, &other, KtDb::kExtendThisOne, AUXI_DB_FUN::kExtendNowhere,
                          AUXI_DB_FUN::kExtendNowhere, nullptr, points, 0, 0, true, true),
                  Tavo::eOk);
        SCOPED_TRACE(c.from.x);
        ASSERT_EQ(points.length(), c.count);
        if (c.count == 1) {
            EXPECT_TRUE(points[0].isEqualTo(c.at));
        }
    }
}

TEST_F(AuxiFunTest, ExplodeToSimpleEntitiesFlattensNestedReferences)
{
    AuxiTestBlockRef outer;
    outer.m_content.push_back(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    auto *nested = new AuxiTestBlockRef;
    nested->m_content.push_back(new KtDbArc);
    outer.m_content.push_back(nested);
    PvVector<KtRxObject *> pieces;
    AUXI_DB_FUN::ExplodeToSimpleEntSet(&outer, pieces);
    ASSERT_EQ(pieces.length(), 2);
    EXPECT_NE(KtDbLine::cast(pieces[0]), nullptr);
    EXPECT_EQ(pieces[1]->isA(), KtDbArc::desc());
    for (int i = 0; i < pieces.length(); ++i)
        delete pieces[i];
}

TEST_F(AuxiFunTest, ClosestPointOnSimpleAndCompositeCurves)
{
    const KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtGePoint3d out;
    ASSERT_EQ(AUXI_DB_FUN::getClosestPointTo_SimpleCrv(&line, KtGePoint3d(5, 1, 0), nullptr, out,
                                                       AUXI_DB_FUN::kExtendNowhere),
              Tavo::eOk);
    EXPECT_TRUE(out.isEqualTo(KtGePoint3d(1, 0, 0)));
    ASSERT_EQ(AUXI_DB_FUN::getClosestPointTo_SimpleCrv(&line, KtGePoint3d(5, 1, 0), nullptr, out,
                                                       AUXI_DB_FUN::kExtendAtBothEnds),
              Tavo::eOk);
    EXPECT_TRUE(out.isEqualTo(KtGePoint3d(5, 0, 0)));
    // Seen along z the height of the given point does not count; the point found is on the
    // line itself, not on its projection.
    const KtDbLine raised(KtGePoint3d(0, 0, 2), KtGePoint3d(1, 0, 2));
    const KtGeVector3d alongZ = KtGeVector3d::kZAxis;
    ASSERT_EQ(AUXI_DB_FUN::getClosestPointTo_SimpleCrv(&raised, KtGePoint3d(0.5, 3, 7), &alongZ,
                                                       out, AUXI_DB_FUN::kExtendNowhere),
              Tavo::eOk);
    EXPECT_TRUE(out.isEqualTo(KtGePoint3d(0.5, 0, 2)));

    const AuxiTestChain chain({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0),
                               KtGePoint3d(2, 1, 0)},
                              false);
    // Above the chain the last piece is nearest; left of it the first piece's extension.
    KtGePoint3d onChain;
    ASSERT_EQ(AUXI_DB_FUN::getClosestPointTo_CompositCrv(&chain, KtGePoint3d(1.2, 5, 0), nullptr,
                                                         onChain, AUXI_DB_FUN::kExtendAtBothEnds,
                                                         true),
              Tavo::eOk);
    EXPECT_TRUE(onChain.isEqualTo(KtGePoint3d(1.2, 1, 0)));
    ASSERT_EQ(AUXI_DB_FUN::getClosestPointTo_CompositCrv(&chain, KtGePoint3d(-3, 0.1, 0), nullptr,
                                                         onChain, AUXI_DB_FUN::kExtendAtBothEnds,
                                                         true),
              Tavo::eOk);
    EXPECT_TRUE(onChain.isEqualTo(KtGePoint3d(-3, 0, 0)));
}

// Regression: a composite curve that gave no piece answered eOk with out never set.
TEST_F(AuxiFunTest, ClosestPointOnCompositeCurveWithoutPiecesFails)
{
    const KtGePoint3d untouched(7, 7, 7);
    KtGePoint3d out = untouched;
    const AuxiTestChain single({KtGePoint3d(1, 2, 0)}, false);
    EXPECT_EQ(AUXI_DB_FUN::getClosestPointTo_CompositCrv(&single, KtGePoint3d(0, 0, 0), nullptr,
                                                         out, AUXI_DB_FUN::kExtendNowhere, true),
              Tavo::eInvalidInput);
    EXPECT_EQ(AUXI_DB_FUN::getClosestPointTo_CompositCrv(nullptr, KtGePoint3d(0, 0, 0), nullptr,
                                                         out, AUXI_DB_FUN::kExtendNowhere, true),
              Tavo::eInvalidInput);
    // A failed explode answers its status, even when it left a piece behind.
    const AuxiTestFailingChain failing;
    EXPECT_EQ(AUXI_DB_FUN::getClosestPointTo_CompositCrv(&failing, KtGePoint3d(0, 0, 0), nullptr,
                                                         out, AUXI_DB_FUN::kExtendNowhere, true),
              Tavo::eNotApplicable);
    EXPECT_TRUE(out.isEqualTo(untouched));
}

TEST(AuxiFunAngles, FloorAngleBringsIntoOneTurn)
{
    const struct
    {
        double in;
        double out;
    } cases[] = {{-kAuxiTestPi / 2.0, 3.0 * kAuxiTestPi / 2.0},
                 {7.0 * kAuxiTestPi, kAuxiTestPi},
                 {-1e-11, 0.0},
                 {2.0 * kAuxiTestPi + 1e-11, 0.0},
                 {1.0, 1.0},
                 {-4.0 * kAuxiTestPi - 1.0, 2.0 * kAuxiTestPi - 1.0}};

    for (const auto &c : cases)
        EXPECT_NEAR(AUXI_DB_FUN::floorAngle(c.in), c.out, 1e-12) << c.in;
}

TEST_F(AuxiFunTest, KindCodesByExactClass)
{
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbLine::desc()), 0);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbRay::desc()), 1);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbXline::desc()), 2);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbArc::desc()), 3);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbCircle::desc()), 4);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbPolyline::desc()), 15);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbPoint::desc()), 16);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbCurve::desc()), 17);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(nullptr), 17);
    // The raster image is known by its exact class; the wipeout derived from it is not.
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbRasterImage::desc()), 7);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbWipeout::desc()), 17);
    // A curve of any other class is not simple.
    const KtDbLine line;
    const AuxiTestChain chain({}, false);
    EXPECT_TRUE(AUXI_DB_FUN::IsSimpleEnt_For_intersectWith(&line));
    EXPECT_FALSE(AUXI_DB_FUN::IsSimpleEnt_For_intersectWith(&chain));
}

TEST_F(AuxiFunTest, GeometryCurvesToEntitiesAndBack)
{
    const KtDbLine line(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    KtArray<KtGeCurve3d *> curves3d;
    KtArray<KtGeCurve2d *> curves2d;
    bool is3d = false;
    const KtGeMatrix3d shift = KtGeMatrix3d::translation(KtGeVector3d(0, 0, 1));
    ASSERT_EQ(AUXI_DB_FUN::KtDbImplToKtGe(&line, curves3d, curves2d, false, is3d, nullptr, nullptr,
                                          &shift),
              Tavo::eOk);
    EXPECT_TRUE(is3d);
    ASSERT_EQ(curves3d.length(), 1);
    std::unique_ptr<KtGeCurve3d> segment(curves3d[0]);
    KtGePoint3d start;
    ASSERT_TRUE(segment->hasStartPoint(start));
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(1, 2, 4)));

    // An arc without a curve (degenerate) answers false; an unsupported kind true without one.
    const auto zeroArc = std::make_unique<KtDbArc>();
    KtGeLineSeg3d stale;
    KtGeCurve3d *out = &stale;
    EXPECT_FALSE(AUXI_DB_FUN::SimpleKtDbToKtGeImpl(zeroArc.get(), out));
    EXPECT_EQ(out, nullptr);
    const AuxiTestChain chain({}, false);
    EXPECT_TRUE(AUXI_DB_FUN::SimpleKtDbToKtGeImpl(&chain, out));
    EXPECT_EQ(out, nullptr);

    struct Case
    {
        std::unique_ptr<KtGeCurve3d> curve;
        const KtRxClass *made;
    };

    Case cases[3];
    cases[0] = {std::make_unique<KtGeLineSeg3d>(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)),
                KtDbLine::desc()};
    cases[1] = {std::make_unique<KtGeRay3d>(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 2, 0)),
                KtDbRay::desc()};
    cases[2] = {std::make_unique<KtGeLine3d>(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 2)),
                KtDbXline::desc()};
    for (const Case &c : cases) {
        KtDbEntity *made = nullptr;
        ASSERT_EQ(AUXI_DB_FUN::KtGeImplToKtDb(*c.curve, made, false), Tavo::eOk);
        EXPECT_EQ(made, nullptr);
        ASSERT_EQ(AUXI_DB_FUN::KtGeImplToKtDb(*c.curve, made, true), Tavo::eOk);
        const std::unique_ptr<KtDbEntity> owner(made);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), c.made);
    }
    KtDbEntity *made = nullptr;
    ASSERT_EQ(AUXI_DB_FUN::KtGeImplToKtDb(*cases[1].curve, made, true), Tavo::eOk);
    const std::unique_ptr<KtDbEntity> ray(made);
    EXPECT_TRUE(static_cast<KtDbRay *>(made)->unitDir().isEqualTo(KtGeVector3d(0, 1, 0)));
}

TEST_F(AuxiFunTest, ArcInItsOwnPlaneForTheFlatForm)
{
    const KtGeVector3d tilted = KtGeVector3d(0, 1, 1).normal();
    const auto arc = std::make_unique<KtDbArc>(KtGePoint3d(5, 5, 5), tilted, 2.0, 0.5, 2.0);
    KtArray<KtGeCurve3d *> curves3d;
    KtArray<KtGeCurve2d *> curves2d;
    bool is3d = true;
    KtGeVector3d normal;
    double elevation = -1.0;
    ASSERT_EQ(AUXI_DB_FUN::KtDbImplToKtGe(arc.get(), curves3d, curves2d, false, is3d, &normal,
                                          &elevation, nullptr),
              Tavo::eOk);
    EXPECT_FALSE(is3d);
    EXPECT_TRUE(curves3d.isEmpty());
    ASSERT_EQ(curves2d.length(), 1);
    const std::unique_ptr<KtGeCurve2d> flat(curves2d[0]);
    ASSERT_TRUE(flat->isKindOf(KtGe::kCircArc2d));
    const auto &flatArc = static_cast<const KtGeCircArc2d &>(*flat);
    EXPECT_TRUE(flatArc.center().isEqualTo(KtGePoint2d(0, 0)));
    EXPECT_DOUBLE_EQ(flatArc.radius(), 2.0);
    EXPECT_DOUBLE_EQ(flatArc.startAng(), 0.5);
    EXPECT_DOUBLE_EQ(flatArc.endAng(), 2.0);
    EXPECT_TRUE(normal.isEqualTo(tilted));
    EXPECT_EQ(elevation, 0.0);
}

TEST_F(AuxiFunTest, SplineIsFlatOnlyWhenItsControlPointsArePlanar)
{
    KtArray<KtGePoint3d> controlPoints;
    for (const KtGePoint3d &p :
         {KtGePoint3d(1, 1, 3), KtGePoint3d(4, 1, 3), KtGePoint3d(4, 3, 3), KtGePoint3d(1, 3, 3)})
        controlPoints.append(p);
    KtArray<double> knots;
    for (double k : {0.0, 0.0, 1.0, 2.0, 3.0, 3.0})
        knots.append(k);
    for (bool planar : {true, false}) {
        if (!planar)
            controlPoints[2].z = 4.0;
        const auto spline = std::make_unique<KtDbSpline>(1, false, false, false, controlPoints,
                                                         knots, KtArray<double>());
        KtArray<KtGeCurve3d *> curves3d;
        KtArray<KtGeCurve2d *> curves2d;
        bool is3d = true;
        KtGeVector3d normal;
        ASSERT_EQ(AUXI_DB_FUN::KtDbImplToKtGe(spline.get(), curves3d, curves2d, false, is3d,
                                              &normal, nullptr, nullptr),
                  Tavo::eOk);
        const std::unique_ptr<KtGeCurve3d> owner3d(curves3d.isEmpty() ? nullptr : curves3d[0]);
        const std::unique_ptr<KtGeCurve2d> owner2d(curves2d.isEmpty() ? nullptr : curves2d[0]);
        EXPECT_EQ(is3d, !planar);
        ASSERT_EQ(curves2d.length(), planar ? 1 : 0);
        ASSERT_EQ(curves3d.length(), planar ? 0 : 1);
        if (planar) {
            const auto &flat = static_cast<const KtGeNurbCurve2d &>(*owner2d);
            ASSERT_EQ(flat.numControlPoints(), 4);
            EXPECT_TRUE(flat.controlPointAt(0).isEqualTo(KtGePoint2d(0, 0)));
            EXPECT_NEAR(flat.controlPointAt(0).distanceTo(flat.controlPointAt(2)), std::sqrt(13.0),
                        1e-9);
            EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-12);
        }
    }
}

TEST_F(AuxiFunTest, GeometryArcsBecomeArcsInTheirObjectAxes)
{
    const double degree = kAuxiTestPi / 180.0;

    struct Case
    {
        KtGeVector3d reference;
        double start;
        double end;
        const KtRxClass *made;
        double arcStart;
        double arcEnd;
    };

    const Case cases[] = {
            {KtGeVector3d::kXAxis, 350 * degree, 370 * degree, KtDbArc::desc(), 350 * degree,
             370 * degree},
            {KtGeVector3d::kXAxis, -10 * degree, 10 * degree, KtDbArc::desc(), 350 * degree,
             370 * degree},
            {KtGeVector3d::kYAxis, 0.0, kAuxiTestPi / 2.0, KtDbArc::desc(), kAuxiTestPi / 2.0,
             kAuxiTestPi},
            {KtGeVector3d::kYAxis, 0.0, 2.0 * kAuxiTestPi, KtDbCircle::desc(), 0.0,
             2.0 * kAuxiTestPi},
    };
    for (const Case &c : cases) {
        const KtGeCircArc3d arc(KtGePoint3d(1, 2, 0), KtGeVector3d::kZAxis, c.reference, 3.0,
                                c.start, c.end);
        KtDbEntity *made = nullptr;
        ASSERT_EQ(AUXI_DB_FUN::KtGeImplToKtDb(arc, made, true), Tavo::eOk);
        const std::unique_ptr<KtDbEntity> owner(made);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), c.made);
        if (c.made == KtDbCircle::desc()) {
            const auto *circle = static_cast<const KtDbCircle *>(made);
            EXPECT_TRUE(circle->center().isEqualTo(KtGePoint3d(1, 2, 0)));
            EXPECT_DOUBLE_EQ(circle->radius(), 3.0);
            continue;
        }
        SCOPED_TRACE(c.start);
        const auto *madeArc = static_cast<const KtDbArc *>(made);
        EXPECT_TRUE(madeArc->center().isEqualTo(KtGePoint3d(1, 2, 0)));
        EXPECT_DOUBLE_EQ(madeArc->radius(), 3.0);
        // Angles from the object X axis; the entity keeps its end angle within one turn.
        EXPECT_NEAR(madeArc->startAngle(), c.arcStart, 1e-12);
        EXPECT_NEAR(std::remainder(madeArc->endAngle() - c.arcEnd, 2.0 * kAuxiTestPi), 0.0, 1e-12);
        KtGePoint3d start;
        KtGePoint3d end;
        ASSERT_EQ(madeArc->getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(madeArc->getEndPoint(end), Tavo::eOk);
        EXPECT_TRUE(start.isEqualTo(arc.startPoint()));
        EXPECT_TRUE(end.isEqualTo(arc.endPoint()));
    }
}

TEST(AuxiFunPlanarity, PointListsInOnePlane)
{
    KtArray<KtGePoint3d> rectangle;
    rectangle.append(KtGePoint3d(0, 0, 1));
    rectangle.append(KtGePoint3d(2, 0, 1));
    rectangle.append(KtGePoint3d(2, 1, 1));
    rectangle.append(KtGePoint3d(0, 1, 1));
    KtGeVector3d normal;
    ASSERT_TRUE(AUXI_DB_FUN::IsPlanarPtArr(rectangle, &normal));
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-12);
    EXPECT_NEAR(normal.length(), 1.0, 1e-12);
    rectangle[3].z = 1.5;
    EXPECT_FALSE(AUXI_DB_FUN::IsPlanarPtArr(rectangle, &normal));
    KtArray<KtGePoint3d> two;
    two.append(KtGePoint3d(0, 0, 0));
    two.append(KtGePoint3d(1, 5, 2));
    const KtGeVector3d untouched(7, 7, 7);
    normal = untouched;
    EXPECT_TRUE(AUXI_DB_FUN::IsPlanarPtArr(two, &normal));
    EXPECT_TRUE(normal.isEqualTo(untouched));

    KtArray<KtGePoint2d> flat;
    flat.append(KtGePoint2d(9, 9));
    KtGePoint3dArrToKtGePoint2dArr(two, flat);
    ASSERT_EQ(flat.length(), 3);
    EXPECT_TRUE(flat[2].isEqualTo(KtGePoint2d(1, 5)));
}
