// The 3D solid: an empty solid's answers, the size checks against the modeler's resolution, the
// operations' steps through a recording module object, and the sweep path check.

#include "KtDb3dSolid.h"

#include "KtCmColor.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dSolidImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbLoftOptions.h"
#include "KtDbRegion.h"
#include "KtDbRevolveOptions.h"
#include "KtDbSpline.h"
#include "KtDbSweepOptions.h"
#include "KtDbSweepPath.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvEntityTestSupport.h"
#include "PvSpaModelerMgr.h"
#include "TavoSpaModeler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// A module object whose bodies are tokens it counts: builders, copies and wires make one,
// booleans succeed or fail as told.
class SolidTestModeler : public TavoSpaModeler
{
public:
    // Frees the tokens a test leaves in the set. They were allocated as int, so they are cast back
    // to int before the delete; deleting through the entity type would be undefined.
    ~SolidTestModeler() override
    {
        for (TavoSpaEntity *body : live)
            delete reinterpret_cast<int *>(body);
    }

    // Allocates an int with a running number and passes its address off as a body. The address is
    // the identity that tests compare, and the token must never be dereferenced as a real body.
    TavoSpaBody *make()
    {
        auto *body = reinterpret_cast<TavoSpaBody *>(new int(++made));
        live.insert(body);
        return body;
    }

    // Erasing from the set decides whether anything is freed: null, a token already removed or a
    // pointer that make() never returned is ignored. Without that test a repeated call would free
    // the same int twice.
    void deleteEntity(TavoSpaEntity *entity) override
    {
        if (entity && live.erase(entity) != 0)
            delete reinterpret_cast<int *>(entity);
    }

    // A token counts as solid while it is in the set, so a test can ask here whether a body has
    // been deleted. The cast is needed because the set's keys are pointers to non-const.
    bool isSolidBody(const TavoSpaBody *body) override
    {
        return live.count(const_cast<TavoSpaBody *>(body)) != 0;
    }

    // The sizes of 1e-6 in the tests sit exactly on this value, so they show that a size equal to
    // the resolution is refused and not just a smaller one.
    double getDistanceTolerance() override { return 1e-6; }

    Tavo::ErrorStatus createBox(double, double, double, TavoSpaBody *&body) override
    {
        body = make();
        return Tavo::eOk;
    }

    Tavo::ErrorStatus createWedge(double, double, double, TavoSpaBody *&body) override
    {
        body = make();
        return Tavo::eOk;
    }

    Tavo::ErrorStatus createFrustum(double, double, double, double, TavoSpaBody *&body) override
    {
        body = make();
        return Tavo::eOk;
    }

    Tavo::ErrorStatus createTorus(double, double, TavoSpaBody *&body) override
    {
        body = make();
        return Tavo::eOk;
    }

    // Keeps the side count, so that a test can see which number reached the modeler after the
    // solid's own range check.
    Tavo::ErrorStatus createPyramid(int sides, double, double, double, double,
                                    TavoSpaBody *&body) override
    {
        lastSides = sides;
        body = make();
        return Tavo::eOk;
    }

    Tavo::ErrorStatus transformBody(TavoSpaBody *, const KtGeMatrix3d &) override
    {
        return Tavo::eOk;
    }

    // The copy is a fresh token with no tie to its source. It counts in the set like a built body,
    // so a copy that an operation forgets to delete shows up in the size of the set.
    Tavo::ErrorStatus copyEntity(const TavoSpaEntity *, TavoSpaEntity *&copy) override
    {
        copy = make();
        return Tavo::eOk;
    }

    Tavo::ErrorStatus applyEntityColor(const KtCmEntityColor &, TavoSpaBody *,
                                       const KtCmEntityColor &) override
    {
        return Tavo::eOk;
    }

    // On success the first body is consumed: it is deleted and the caller's pointer nulled, while
    // the second stays as the result. On failure neither is touched, so the caller still has both
    // to dispose of. The kind of operation is ignored.
    Tavo::ErrorStatus booleanOperation(TavoSpaBody *&other, TavoSpaBody *&, int) override
    {
        if (!booleanWorks)
            return Tavo::eGeneralModelingFailure;
        deleteEntity(other);
        other = nullptr;
        return Tavo::eOk;
    }

    // Fills the tensor with 10 to 18, nine different values, so that reading a wrong element gives
    // a wrong number instead of passing by symmetry. The first two outputs are left as the caller
    // set them.
    Tavo::ErrorStatus getMassProperties(double &, double &, double &volume, KtGePoint3d &centroid,
                                        double inertia[9], double principalMoments[3],
                                        KtGeVector3d principalAxes[3], KtGePoint3d &lower,
                                        KtGePoint3d &upper, const TavoSpaBody *) override
    {
        volume = 4.0;
        centroid.set(1.0, 2.0, 3.0);
        for (int i = 0; i < 9; ++i)
            inertia[i] = 10.0 + i;
        for (int i = 0; i < 3; ++i) {
            principalMoments[i] = 1.0;
            principalAxes[i] = KtGeVector3d::kXAxis;
        }
        lower.set(0.0, 0.0, 0.0);
        upper.set(1.0, 1.0, 1.0);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus makeBodyWireFromEntity(TavoSpaBody *&body, const KtDbEntity *) override
    {
        body = make();
        return Tavo::eOk;
    }

    // A live token passes for a region as well as for a solid, which lets a test build a region
    // straight from make().
    bool isRegion(const TavoSpaBody *body) override { return isSolidBody(body); }

    // Records the angle before it decides, so the angle is kept for a refused axis too. A refusal
    // reports both the flag and a general failure; the caller has to look at the flag to tell a
    // bad axis from other failures.
    Tavo::ErrorStatus revolve(TavoSpaBody *&, const KtGePoint3d &, const KtGeVector3d &,
                              bool &badAxis, int, double angle, double, double, double,
                              int) override
    {
        lastAngle = angle;
        badAxis = refuseAxis;
        return refuseAxis ? Tavo::eGeneralModelingFailure : Tavo::eOk;
    }

    // The taper goes into the same field as the revolution angle, so a test must read lastAngle
    // before the next call of either kind.
    Tavo::ErrorStatus sweepRegionAlongPath(TavoSpaBody *&, const TavoSpaBody *, int option,
                                           int flags, double taperAngle) override
    {
        lastOption = option;
        lastAngle = taperAngle;
        return Tavo::eOk;
    }

    // Lets a test say that a boolean succeeded and yet left nothing, as when two solids do not
    // meet.
    bool isEmptyBody(const TavoSpaBody *) override { return emptyResults; }

    // Records the plane and leaves the body as it is, so a slice keeps the same token.
    Tavo::ErrorStatus sliceBody(TavoSpaBody *, const KtGePoint3d &point,
                                const KtGeVector3d &normal) override
    {
        slicedAt = point;
        slicedAlong = normal;
        return Tavo::eOk;
    }

    // The set owns its tokens. Its size is the number of bodies not yet deleted, which is how the
    // tests find leaked copies and wires.
    std::set<TavoSpaEntity *> live;
    int made = 0;
    bool emptyResults = false;
    KtGePoint3d slicedAt;
    KtGeVector3d slicedAlong;
    int lastOption = -1;
    double lastAngle = 0.0;
    bool refuseAxis = false;
    int lastSides = 0;
    // Starts as false, so a test that needs a working boolean has to switch it on first.
    bool booleanWorks = false;
};

// Every test here runs with the recording module object in place of the module's.
class KtDb3dSolidTest : public PvEntityDatabaseTest
{
protected:
    KtDb3dSolidTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // Keeps the object that was installed before, so that TearDown can put it back. The
        // recording object is in place before the test body runs and builds its first solid.
        m_former = pvInstallSpaModeler(&modeler);
    }

    // The base goes first, while the recording object is still installed: a body released during
    // that step must reach the object that made its token. With the order reversed, the former
    // modeler would be handed pointers to plain ints.
    void TearDown() override
    {
        PvEntityDatabaseTest::TearDown();
        (void)pvInstallSpaModeler(m_former);
    }

    // Returns the model space record open for write, and the caller must close it. The status of
    // getAt is not looked at, so callers test the pointer instead; null also stands for a block
    // table that did not open.
    KtDbBlockTableRecord *openModelSpace()
    {
        KtDbBlockTable *table = nullptr;
        KtDbBlockTableRecord *model = nullptr;
        if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
        (void)table->getAt(L"*Model_Space", model, KtDb::kForWrite);
        (void)table->close();
        return model;
    }

    // Appends entity to model space and closes it; its id.
    KtDbObjectId append(KtDbEntity *entity)
    {
        KtDbObjectId id;
        KtDbBlockTableRecord *model = openModelSpace();
        EXPECT_NE(model, nullptr);
        // EXPECT_NE records the failure but does not stop the function, so this return is what
        // keeps the null pointer from being used below.
        if (!model)
            return id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)model->close();
        return id;
    }

    SolidTestModeler modeler;

private:
    TavoSpaModeler *m_former = nullptr;
};

} // namespace

TEST_F(KtDb3dSolidTest, AnEmptySolidAnswersItsNeutralValues)
{
    KtDb3dSolid solid;
    EXPECT_TRUE(solid.isNull());
    EXPECT_EQ(solid.body(), nullptr);
    EXPECT_FALSE(solid.recordHistory());
    EXPECT_FALSE(solid.showHistory());
    EXPECT_EQ(solid.setRecordHistory(true), Tavo::eNotImplementedYet);
    EXPECT_EQ(solid.setShowHistory(true), Tavo::eNotImplementedYet);

    // Taken after the history setters, so the comparison below covers the refused setBody alone: a
    // call that is turned down must not count as a change.
    const std::uint32_t changes = solid.numChanges();
    EXPECT_EQ(solid.setBody(nullptr), Tavo::eInvalidInput);
    EXPECT_TRUE(solid.isNull());
    EXPECT_EQ(solid.numChanges(), changes);

    GUID id{};
    EXPECT_EQ(solid.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xED2A50B1u);
    EXPECT_EQ(id.Data4[7], 0x55);

    // The outputs start with values that are not the expected ones, so the zero volume and the
    // origin below must have been written by the call.
    double volume = -1.0;
    KtGePoint3d centroid(5.0, 5.0, 5.0);
    double moments[3], products[3], principal[3], gyration[3];
    KtGeVector3d axes[3];
    KtDbExtents extents;
    EXPECT_EQ(solid.getMassProp(volume, centroid, moments, products, principal, axes, gyration,
                                extents),
              Tavo::eOk);
    EXPECT_EQ(volume, 0.0);
    EXPECT_EQ(centroid, KtGePoint3d::kOrigin);
    EXPECT_EQ(axes[0], KtGeVector3d::kXAxis);
    EXPECT_EQ(axes[2], KtGeVector3d::kZAxis);

    double area = -1.0;
    EXPECT_EQ(solid.getArea(area), Tavo::eOk);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(solid.stlOut(L"never.stl", true), Tavo::eInvalidInput);
    // Both outputs start with the opposite of the expected answer. An empty solid interferes with
    // nothing, even itself, and the call must clear the flag and null the pointer although a
    // common solid was asked for.
    bool interferes = true;
    KtDb3dSolid *common = &solid;
    EXPECT_EQ(solid.checkInterference(&solid, true, interferes, common), Tavo::eOk);
    EXPECT_FALSE(interferes);
    EXPECT_EQ(common, nullptr);
}

TEST_F(KtDb3dSolidTest, PrimitiveSizesAreCheckedAgainstTheResolution)
{
    // One build and the status it must give. The builder is a plain function pointer, which the
    // lambdas convert to because they capture nothing.
    struct Case
    {
        const char *what;
        Tavo::ErrorStatus (*build)(KtDb3dSolid &);
        Tavo::ErrorStatus expected;
    };

    // The pairs sit on both sides of each limit. A torus may have a negative first radius if the
    // second is larger than its magnitude: -2 with 3 passes, -2 with 2 does not. A pyramid takes 3
    // to 64 sides, so 2 and 65 fail. The last argument may be zero for a frustum but not for a
    // pyramid. A wedge's lengths are judged by magnitude, so -1, -2, -3 pass and a zero fails.
    const Case cases[] = {
            {"box", [](KtDb3dSolid &s) { return s.createBox(1, 2, 3); }, Tavo::eOk},
            {"box at the resolution", [](KtDb3dSolid &s) { return s.createBox(1, 1e-6, 3); },
             Tavo::eOutOfRange},
            {"frustum without top", [](KtDb3dSolid &s) { return s.createFrustum(2, 1, 1, 0); },
             Tavo::eOk},
            {"frustum negative top", [](KtDb3dSolid &s) { return s.createFrustum(2, 1, 1, -1); },
             Tavo::eOutOfRange},
            {"sphere", [](KtDb3dSolid &s) { return s.createSphere(1e-6); }, Tavo::eOutOfRange},
            {"torus -2 3", [](KtDb3dSolid &s) { return s.createTorus(-2, 3); }, Tavo::eOk},
            {"torus -2 2", [](KtDb3dSolid &s) { return s.createTorus(-2, 2); }, Tavo::eOutOfRange},
            {"torus 0 1", [](KtDb3dSolid &s) { return s.createTorus(0, 1); }, Tavo::eOutOfRange},
            {"pyramid 3 sides", [](KtDb3dSolid &s) { return s.createPyramid(1, 3, 1, 0.5); },
             Tavo::eOk},
            {"pyramid 64 sides", [](KtDb3dSolid &s) { return s.createPyramid(1, 64, 1, 0.5); },
             Tavo::eOk},
            {"pyramid 2 sides", [](KtDb3dSolid &s) { return s.createPyramid(1, 2, 1, 0.5); },
             Tavo::eOutOfRange},
            {"pyramid 65 sides", [](KtDb3dSolid &s) { return s.createPyramid(1, 65, 1, 0.5); },
             Tavo::eOutOfRange},
            {"pointed pyramid", [](KtDb3dSolid &s) { return s.createPyramid(1, 4, 1, 0); },
             Tavo::eOutOfRange},
            {"wedge of negative lengths", [](KtDb3dSolid &s) { return s.createWedge(-1, -2, -3); },
             Tavo::eOk},
            {"flat wedge", [](KtDb3dSolid &s) { return s.createWedge(-1, 0, -3); },
             Tavo::eOutOfRange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh solid for each case, so that isNull() speaks for this build alone: a refused
        // size must leave the solid without a body.
        KtDb3dSolid solid;
        EXPECT_EQ(c.build(solid), c.expected);
        EXPECT_EQ(solid.isNull(), c.expected != Tavo::eOk);
    }
    // The table shows that 64 is accepted; this shows that it also reaches the modeler unchanged.
    KtDb3dSolid pyramid;
    ASSERT_EQ(pyramid.createPyramid(1, 64, 1, 0.5), Tavo::eOk);
    EXPECT_EQ(modeler.lastSides, 64);
}

TEST_F(KtDb3dSolidTest, AFailedBooleanLeavesBothSolidsAsTheyWere)
{
    KtDb3dSolid mine;
    KtDb3dSolid other;
    ASSERT_EQ(mine.createBox(1, 1, 1), Tavo::eOk);
    ASSERT_EQ(other.createBox(2, 2, 2), Tavo::eOk);
    // Plain addresses kept for comparison. After a successful boolean they no longer point to live
    // tokens and must not be used to reach a body.
    void *mineBody = mine.body();
    void *otherBody = other.body();

    // The recording object refuses booleans at first, so this takes the failure path: the
    // operation has worked on copies, and both solids must still hold the very bodies they had.
    EXPECT_EQ(mine.booleanOper(KtDb::kBoolUnite, &other), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(mine.body(), mineBody);
    EXPECT_EQ(other.body(), otherBody);
    EXPECT_TRUE(modeler.isSolidBody(static_cast<TavoSpaBody *>(mineBody)));
    EXPECT_TRUE(modeler.isSolidBody(static_cast<TavoSpaBody *>(otherBody)));
    // Only the two bodies are left: the copies went.
    EXPECT_EQ(modeler.live.size(), 2u);

    // With the boolean working, the result replaces the body of the first solid and the second is
    // emptied. The set goes from two tokens to one, which shows that the old bodies and the spent
    // copy were all released.
    modeler.booleanWorks = true;
    EXPECT_EQ(mine.booleanOper(KtDb::kBoolUnite, &other), Tavo::eOk);
    EXPECT_FALSE(mine.isNull());
    EXPECT_NE(mine.body(), mineBody);
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(modeler.live.size(), 1u);
    EXPECT_EQ(mine.booleanOper(KtDb::kBoolUnite, nullptr), Tavo::eInvalidInput);
    // Combined with itself, the solid keeps its body.
    void *kept = mine.body();
    EXPECT_EQ(mine.booleanOper(KtDb::kBoolUnite, &mine), Tavo::eInvalidInput);
    EXPECT_EQ(mine.body(), kept);
    EXPECT_FALSE(mine.isNull());
}

TEST_F(KtDb3dSolidTest, MassPropertiesComeFromTheTensor)
{
    KtDb3dSolid solid;
    ASSERT_EQ(solid.createBox(1, 1, 1), Tavo::eOk);
    double volume = 0.0;
    KtGePoint3d centroid;
    double moments[3], products[3], principal[3], gyration[3];
    KtGeVector3d axes[3];
    KtDbExtents extents;
    ASSERT_EQ(solid.getMassProp(volume, centroid, moments, products, principal, axes, gyration,
                                extents),
              Tavo::eOk);
    // The box has sides of 1, yet the volume is 4 because the numbers come from the recording
    // object; the solid passes them on and does not work them out from its size.
    EXPECT_EQ(volume, 4.0);
    // The diagonal, then rows 0/1, 1/2 and 2/0 of the row-major tensor 10..18.
    EXPECT_EQ(moments[0], 10.0);
    EXPECT_EQ(moments[1], 14.0);
    EXPECT_EQ(moments[2], 18.0);
    // An element's index is three times the row plus the column, so row 2, column 0 is index 6 and
    // gives 16. Its mirror, row 0 and column 2, would give 12, so the test pins which of the two
    // is read.
    EXPECT_EQ(products[0], 11.0);
    EXPECT_EQ(products[1], 15.0);
    EXPECT_EQ(products[2], 16.0);
    // The radius of gyration is the root of moment over volume: 10 / 4 = 2.5, whose root is about
    // 1.58.
    EXPECT_DOUBLE_EQ(gyration[0], std::sqrt(10.0 / 4.0));
    EXPECT_EQ(extents.maxPoint(), KtGePoint3d(1.0, 1.0, 1.0));
    // A body it holds is never written as a file.
    EXPECT_EQ(solid.stlOut(L"never.stl", false), Tavo::eInvalidInput);
}

TEST_F(KtDb3dSolidTest, ExtrusionAndRevolutionRefuseWhatIsNoRegion)
{
    // The region has no body, so it is refused just like a null pointer, before an angle or a
    // height matters.
    KtDb3dSolid solid;
    KtDbRegion empty;
    EXPECT_EQ(solid.extrude(nullptr, 1.0), Tavo::eInvalidInput);
    EXPECT_EQ(solid.extrude(&empty, 1.0), Tavo::eInvalidInput);
    EXPECT_EQ(solid.revolve(&empty, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 1.0),
              Tavo::eInvalidInput);
    EXPECT_EQ(solid.extrudeAlongPath(&empty, nullptr), Tavo::eInvalidInput);
    KtDbLine line(KtGePoint3d::kOrigin, KtGePoint3d(1, 0, 0));
    // Without a path the input itself is invalid. The same call with a path gets further and fails
    // with a different status, which shows that the null check comes first.
    EXPECT_EQ(solid.sweep(0, &line, nullptr, 0, KtGePoint3d::kOrigin, KtGePoint3d::kOrigin,
                          KtGeMatrix3d::kIdentity, 0.0, 0.0),
              Tavo::eInvalidInput);
    // A path outside any drawing cannot be opened for the check.
    KtDbLine path(KtGePoint3d::kOrigin, KtGePoint3d(0, 0, 1));
    EXPECT_EQ(solid.sweep(0, &line, &path, 0, KtGePoint3d::kOrigin, KtGePoint3d::kOrigin,
                          KtGeMatrix3d::kIdentity, 0.0, 0.0),
              Tavo::eNotInDatabase);
    KtArray<KtDbEntity *> none;
    EXPECT_EQ(solid.loft(0, none, none, nullptr, nullptr, 0), Tavo::eInvalidInput);

    // The entity form of a revolved solid checks its input and builds nothing yet; the other
    // forms do nothing.
    KtDbRevolveOptions revolve;
    KtDbSweepOptions sweep;
    KtDbLoftOptions loft;
    const KtGePoint3d o = KtGePoint3d::kOrigin;
    const KtGeVector3d z = KtGeVector3d::kZAxis;
    EXPECT_EQ(solid.createRevolvedSolid(nullptr, o, z, 1.0, 0.0, revolve), Tavo::eInvalidInput);
    // The angle is judged by magnitude, and 1e-6 is exactly the resolution, so it is out of range.
    // The next call, with 1.0, passes the checks and stops only at the unbuilt step.
    EXPECT_EQ(solid.createRevolvedSolid(&line, o, z, -1e-6, 0.0, revolve), Tavo::eOutOfRange);
    EXPECT_EQ(solid.createRevolvedSolid(&line, o, z, 1.0, 0.0, revolve), Tavo::eNotImplementedYet);
    const KtDbSubentId face(1, 1);
    EXPECT_EQ(solid.createRevolvedSolid(&line, face, o, z, 1.0, 0.0, revolve),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(solid.createSweptSolid(&line, &path, sweep), Tavo::eNotImplementedYet);
    EXPECT_EQ(solid.createExtrudedSolid(&line, z, sweep), Tavo::eNotImplementedYet);
    EXPECT_EQ(solid.createExtrudedSolid(&line, face, 2.0, sweep), Tavo::eNotImplementedYet);
    EXPECT_EQ(solid.createLoftedSolid(none, none, nullptr, loft), Tavo::eNotImplementedYet);
    // After all these refusals the solid must still be empty: none of them may leave a partial
    // body.
    EXPECT_TRUE(solid.isNull());
}

TEST_F(KtDb3dSolidTest, TheSweepPathCheckTakesPlanarSplinesAndOpenSimple3dPolylines)
{
    // The first three points span the plane z = y. The fourth has y = 1 and z = 3, so it lies off
    // that plane and no single plane holds all four.
    KtArray<KtGePoint3d> twisted;
    twisted.append(KtGePoint3d(0, 0, 0));
    twisted.append(KtGePoint3d(1, 0, 0));
    twisted.append(KtGePoint3d(1, 1, 1));
    twisted.append(KtGePoint3d(0, 1, 3));
    // All points have z = 0, so a curve fitted through them is planar.
    KtArray<KtGePoint3d> flat;
    flat.append(KtGePoint3d(0, 0, 0));
    flat.append(KtGePoint3d(1, 0, 0));
    flat.append(KtGePoint3d(1, 1, 0));
    flat.append(KtGePoint3d(0, 2, 0));

    // The curve is set after construction, which has the spline find its planarity anew.
    auto fitted = [](const KtArray<KtGePoint3d> &points) {
        auto *spline = new KtDbSpline;
        EXPECT_EQ(spline->setFitData(points, 3, 0.0, KtGeVector3d(), KtGeVector3d()), Tavo::eOk);
        return spline;
    };

    // An entity and whether it may serve as a path. The loop hands the entity to model space
    // through append(), so the table must not delete it.
    struct Case
    {
        const char *what;
        KtDbEntity *entity;
        bool accepted;
    };

    const Case cases[] = {
            {"non-planar spline", fitted(twisted), false},
            {"planar spline", fitted(flat), true},
            {"open simple non-planar 3D polyline", new KtDb3dPolyline(KtDb::kSimplePoly3d, twisted),
             true},
            {"closed non-planar 3D polyline",
             new KtDb3dPolyline(KtDb::kSimplePoly3d, twisted, true), false},
            {"line", new KtDbLine(KtGePoint3d::kOrigin, KtGePoint3d(1, 1, 1)), true},
            {"text", new KtDbText, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const KtDbObjectId id = append(c.entity);
        // A non-null value that is no real wire. A refusal has to overwrite it with null, which a
        // pointer that started as null could not show.
        void *wire = reinterpret_cast<void *>(1);
        KtDbEntity *entity = nullptr;
        EXPECT_EQ(ktdbValidatePathEnt(id, wire, entity), c.accepted);
        EXPECT_EQ(wire != nullptr, c.accepted);
        // The entity is handed back for refused paths too, so the pointer alone does not tell a
        // caller that the path was accepted.
        EXPECT_EQ(entity, c.entity);
        // An accepted wire belongs to the caller, who deletes it here. For a refused path the
        // pointer is null and the call does nothing, so the check after the loop would find a wire
        // that was made and dropped.
        modeler.deleteEntity(static_cast<TavoSpaEntity *>(wire));
    }
    // Refused paths leave no wire behind.
    EXPECT_TRUE(modeler.live.empty());
    void *wire = nullptr;
    KtDbEntity *entity = nullptr;
    // A null id names no entity and is refused as well.
    EXPECT_FALSE(ktdbValidatePathEnt(KtDbObjectId(), wire, entity));
}

TEST_F(KtDb3dSolidTest, RevolutionAndPathExtrusionPassTheirAnglesAsTheRulesSay)
{
    KtDbRegion region;
    // The region takes a bare token as its body, because the recording object accepts a live token
    // as a region.
    ASSERT_EQ(region.setBody(modeler.make()), Tavo::eOk);
    const double twoPi = 6.283185307179586;

    struct Case
    {
        double angle;
        double passed;
    };

    // An angle of more than a full turn is cut to one full turn, and the sign goes with it: -10 is
    // passed as plus two pi, not minus. An angle within a turn, such as -1, keeps its sign. The
    // comparison is exact, so the cut must give this very double.
    for (const Case c : {Case{10.0, twoPi}, Case{-10.0, twoPi}, Case{-1.0, -1.0}}) {
        SCOPED_TRACE(c.angle);
        KtDb3dSolid solid;
        EXPECT_EQ(solid.revolve(&region, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, c.angle),
                  Tavo::eOk);
        EXPECT_EQ(modeler.lastAngle, c.passed);
        EXPECT_FALSE(solid.isNull());
    }
    KtDb3dSolid solid;
    // The angle equals the resolution and is refused before the modeler sees it.
    EXPECT_EQ(solid.revolve(&region, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 1e-6),
              Tavo::eOutOfRange);
    // The modeler now reports a general failure together with its bad-axis flag. The solid must
    // turn the pair into eInvalidAxis and remain empty.
    modeler.refuseAxis = true;
    EXPECT_EQ(solid.revolve(&region, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 1.0),
              Tavo::eInvalidAxis);
    EXPECT_TRUE(solid.isNull());

    // A closed path takes no taper; an open one keeps it; near a right angle is refused.
    const KtDbObjectId circleId =
            append(new KtDbCircle(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 1.0));
    const KtDbObjectId lineId =
            append(new KtDbLine(KtGePoint3d::kOrigin, KtGePoint3d(0.0, 0.0, 5.0)));
    KtDbObject *circle = nullptr;
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(circle, circleId, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(line, lineId, KtDb::kForRead), Tavo::eOk);
    KtDb3dSolid swept;
    EXPECT_EQ(swept.extrudeAlongPath(&region, KtDbCurve::cast(circle), 0.1), Tavo::eOk);
    // The taper of 0.1 was dropped because a circle is closed. With the line, the same 0.1 arrives
    // unchanged.
    EXPECT_EQ(modeler.lastAngle, 0.0);
    EXPECT_EQ(modeler.lastOption, 2);
    EXPECT_EQ(swept.extrudeAlongPath(&region, KtDbCurve::cast(line), 0.1), Tavo::eOk);
    EXPECT_EQ(modeler.lastAngle, 0.1);
    // The angle is about 2.7e-8 short of a right angle and is still refused, so the limit has a
    // margin. The next call shows that a negative taper is judged by magnitude.
    EXPECT_EQ(swept.extrudeAlongPath(&region, KtDbCurve::cast(line), 1.5707963), Tavo::eOutOfRange);
    EXPECT_EQ(swept.extrudeAlongPath(&region, KtDbCurve::cast(line), -2.0), Tavo::eOutOfRange);
    (void)circle->close();
    (void)line->close();
}

TEST_F(KtDb3dSolidTest, FaceEditingChecksItsInputBeforeTheModeler)
{
    KtDbSubentId face(1, 1);
    KtDbSubentId edge(2, 1);
    KtArray<KtDbSubentId *> none;
    // The arrays hold pointers to the ids, not the ids themselves, so the ids must outlive every
    // call that takes the array.
    KtArray<KtDbSubentId *> faces;
    faces.append(&face);
    KtCmColor red;
    red.setColorIndex(1);

    // Without a body the editing operations have nothing to do.
    KtDb3dSolid empty;
    EXPECT_EQ(empty.extrudeFaces(faces, 1.0, 0.0), Tavo::eOk);
    EXPECT_EQ(empty.cleanBody(), Tavo::eOk);
    EXPECT_EQ(empty.offsetBody(-1.0), Tavo::eOk);
    // The list is empty and the answer is still eOk, because the missing body is noticed before
    // the list is looked at. With a body the same call is invalid.
    EXPECT_EQ(empty.removeFaces(none), Tavo::eOk);
    EXPECT_EQ(empty.setSubentColor(face, red), Tavo::eOk);
    KtDbEntity *copy = nullptr;
    // Copying differs from editing: it owes the caller a new entity, so a solid without a body
    // gives an error instead of a quiet success.
    EXPECT_EQ(empty.copyFace(face, copy), Tavo::eInvalidInput);

    KtDb3dSolid solid;
    ASSERT_EQ(solid.createBox(1, 1, 1), Tavo::eOk);
    EXPECT_EQ(solid.extrudeFaces(none, 1.0, 0.0), Tavo::eInvalidInput);
    EXPECT_EQ(solid.offsetBody(-1.0), Tavo::eInvalidInput);
    EXPECT_EQ(solid.offsetFaces(faces, -1.0), Tavo::eInvalidInput);
    EXPECT_EQ(solid.removeFaces(none), Tavo::eInvalidInput);
    EXPECT_EQ(solid.shellBody(none, 1.0), Tavo::eInvalidInput);
    EXPECT_EQ(solid.taperFaces(none, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 0.1),
              Tavo::eInvalidInput);
    EXPECT_EQ(solid.transformFaces(none, KtGeMatrix3d::kIdentity), Tavo::eInvalidInput);
    EXPECT_EQ(solid.imprintEntity(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(solid.extrudeFacesAlongPath(faces, nullptr), Tavo::eInvalidInput);
    // A face the body does not have is refused, and nothing changed.
    const std::uint32_t changes = solid.numChanges();
    EXPECT_EQ(solid.extrudeFaces(faces, 1.0, 0.0), Tavo::eInvalidInput);
    EXPECT_EQ(solid.setSubentColor(KtDbSubentId(3, 1), red), Tavo::eInvalidInput);
    EXPECT_EQ(solid.setSubentColor(face, red), Tavo::eInvalidInput);
    EXPECT_EQ(solid.numChanges(), changes);
    // Copies need the right kind of id and one the body has.
    copy = reinterpret_cast<KtDbEntity *>(&solid);
    EXPECT_EQ(solid.copyEdge(face, copy), Tavo::eInvalidInput);
    EXPECT_EQ(solid.copyFace(edge, copy), Tavo::eInvalidInput);
    EXPECT_EQ(solid.copyFace(face, copy), Tavo::eInvalidInput);
    EXPECT_EQ(copy, nullptr);
    // The rest of the unbuilt group.
    KtCmColor color;
    EXPECT_EQ(solid.getSubentColor(face, color), Tavo::eNotImplementedYet);
    EXPECT_EQ(solid.setSubentMaterial(face, KtDbObjectId()), Tavo::eNotImplementedYet);
    // The empty edge list is not reported as invalid input: this operation answers that it is not
    // built without judging its arguments.
    EXPECT_EQ(solid.chamferEdges(none, face, 1.0, 1.0), Tavo::eNotImplementedYet);
    KtDbRegion *section = nullptr;
    EXPECT_EQ(solid.getSection(KtGePlane::kXYPlane, section), Tavo::eNotImplementedYet);
}

TEST_F(KtDb3dSolidTest, InterferenceAndSlicesWorkOnTheBodies)
{
    KtDb3dSolid mine;
    KtDb3dSolid other;
    ASSERT_EQ(mine.createBox(1, 1, 1), Tavo::eOk);
    ASSERT_EQ(other.createBox(1, 1, 1), Tavo::eOk);
    void *mineBody = mine.body();
    // Starts as true, so the failed boolean must set it to false. Otherwise a caller who overlooks
    // the status would read a stale answer.
    bool interferes = true;
    KtDb3dSolid *common = nullptr;
    // The intersection fails with the modeler's boolean: a failure, no new solid.
    EXPECT_EQ(mine.checkInterference(&other, true, interferes, common),
              Tavo::eGeneralModelingFailure);
    EXPECT_FALSE(interferes);
    modeler.booleanWorks = true;
    // The boolean now succeeds but its result is empty, which means no interference. That is a
    // success and not an error, and no common solid is made although one was asked for.
    modeler.emptyResults = true;
    EXPECT_EQ(mine.checkInterference(&other, true, interferes, common), Tavo::eOk);
    EXPECT_FALSE(interferes);
    EXPECT_EQ(common, nullptr);
    modeler.emptyResults = false;
    // Passing false asks only whether the solids meet: the flag is set, and the intersection body
    // is dropped instead of being returned.
    EXPECT_EQ(mine.checkInterference(&other, false, interferes, common), Tavo::eOk);
    EXPECT_TRUE(interferes);
    EXPECT_EQ(common, nullptr);
    EXPECT_EQ(mine.checkInterference(&other, true, interferes, common), Tavo::eOk);
    ASSERT_NE(common, nullptr);
    EXPECT_FALSE(common->isNull());
    // The common solid belongs to the caller. Deleting it releases its token, which the count of
    // two below depends on.
    delete common;
    // Neither solid changed, and no intersection body was left behind.
    EXPECT_EQ(mine.body(), mineBody);
    EXPECT_FALSE(other.isNull());
    EXPECT_EQ(modeler.live.size(), 2u);

    // A slice needs a drawing for its colours; it hands the plane's point and normal to the
    // modeler and keeps the body.
    const KtGePlane plane(KtGePoint3d(0, 0, 0.5), KtGeVector3d::kZAxis);
    KtDb3dSolid *negative = nullptr;
    EXPECT_EQ(mine.getSlice(plane, false, negative), Tavo::eNoDatabase);
    // A second box, this time one that goes into the drawing. append() closes it, so it has to be
    // opened again for write before it can be sliced.
    auto *resident = new KtDb3dSolid;
    ASSERT_EQ(resident->createBox(1, 1, 1), Tavo::eOk);
    const KtDbObjectId id = append(resident);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    auto *solid = KtDb3dSolid::cast(opened);
    ASSERT_NE(solid, nullptr);
    void *body = solid->body();
    EXPECT_EQ(solid->getSlice(plane, false, negative), Tavo::eOk);
    EXPECT_EQ(modeler.slicedAt, KtGePoint3d(0, 0, 0.5));
    EXPECT_EQ(modeler.slicedAlong, KtGeVector3d::kZAxis);
    // The slice works on the body in place, so the address stays the same. The negative half was
    // not asked for, and its pointer stays null.
    EXPECT_EQ(solid->body(), body);
    EXPECT_EQ(negative, nullptr);
    (void)solid->close();
}
