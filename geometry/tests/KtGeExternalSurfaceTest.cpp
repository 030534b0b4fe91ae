// External surfaces: answers from an outside object, neutral answers without one, ownership.
#include "KtGeExternalSurface.h"

#include "KtGeCurveBoundary.h"
#include "KtGeExternalBoundedSurface.h"
#include "KtGeExternalSurfaceImp.h"
#include "KtGeInterval.h"
#include "KtGePlane.h"

#include <gtest/gtest.h>

namespace {

// Number of fake objects alive now, raised by both constructors and lowered by the destructor. The
// tests compare it with a value taken at their start, so they don't depend on an absolute count.
int g_liveObjects = 0;

// The parts a fake modeler object shares: the plane z = height, with its own normal flag.
template <class Interface> class FakeObject : public Interface
{
public:
    explicit FakeObject(double height) : m_height(height) { ++g_liveObjects; }

    // Written out so that clones are counted too. An implicit copy constructor would skip the
    // increment while the destructor still decremented, and the ownership tests would see wrong
    // totals.
    FakeObject(const FakeObject &source)
        : Interface(),
          m_height(source.m_height),
          m_reversed(source.m_reversed),
          m_plane(source.m_plane),
          m_nurbs(source.m_nurbs)
    {
        ++g_liveObjects;
    }

    ~FakeObject() override { --g_liveObjects; }

    KtGe::ExternalEntityKind externalKind() const override { return KtGe::kOutsideModelerEntity; }

    // Answers from a public flag, so a test can change the reply after a surface has been built on
    // the object.
    bool isPlane() const override { return m_plane; }

    bool isSphere() const override { return false; }

    bool isCylinder() const override { return false; }

    bool isCone() const override { return false; }

    bool isEllipCylinder() const override { return false; }

    bool isEllipCone() const override { return false; }

    bool isTorus() const override { return false; }

    // Says true even for an object that is merely borrowed. A surface reporting false must
    // therefore be answering from its own ownership state.
    bool isOwnerOfSurface() const override { return true; }

    void getEnvelope(KtGeInterval &u, KtGeInterval &v) const override
    {
        u.set(0.0, 1.0);
        v.set(0.0, 1.0);
    }

    // True in u and false in v, so the true answer differs from the neutral one and shows that the
    // object was asked.
    bool isClosedInU(const KtGeTol &) const override { return true; }

    bool isClosedInV(const KtGeTol &) const override { return false; }

    KtGePoint3d evalPoint(const KtGePoint2d &p) const override
    {
        return KtGePoint3d(p.x, p.y, m_height);
    }

    // Ignores the requested order: the array is emptied and gets exactly one vector, whatever was
    // in it before.
    KtGePoint3d evalPoint(const KtGePoint2d &p, int, KtArray<KtGeVector3d> &d) const override
    {
        d.setLogicalLength(0);
        d.append(KtGeVector3d::kXAxis);
        return evalPoint(p);
    }

    KtGePoint3d evalPoint(const KtGePoint2d &p, int n, KtArray<KtGeVector3d> &d,
                          KtGeVector3d &normal) const override
    {
        // The normal follows the object's own flag, so reverseNormal() on the object shows up
        // here. Point and derivatives come from the overload above.
        normal = m_reversed ? -KtGeVector3d::kZAxis : KtGeVector3d::kZAxis;
        return evalPoint(p, n, d);
    }

    KtGePoint2d paramOf(const KtGePoint3d &p, const KtGeTol &) const override
    {
        return KtGePoint2d(p.x, p.y);
    }

    bool isNormalReversed() const override { return m_reversed; }

    bool isOn(const KtGePoint3d &p, KtGePoint2d &param, const KtGeTol &tol) const override
    {
        // Tests the distance in both directions in place of an absolute value. On a miss it
        // returns before param is written, so the caller's value survives.
        if (p.z - m_height > tol.pointTol() || m_height - p.z > tol.pointTol())
            return false;
        param = KtGePoint2d(p.x, p.y);
        return true;
    }

    KtGePoint3d closestPointTo(const KtGePoint3d &p, const KtGeTol &) const override
    {
        return KtGePoint3d(p.x, p.y, m_height);
    }

    double distanceTo(const KtGePoint3d &p, const KtGeTol &) const override
    {
        return p.z > m_height ? p.z - m_height : m_height - p.z;
    }

    // A toggle, so two calls restore the original direction.
    void reverseNormal() override { m_reversed = !m_reversed; }

    void getClosestPointTo(const KtGePoint3d &, KtGePointOnSurfaceImp &,
                           const KtGeTol &) const override
    {}

    bool project(const KtGePoint3d &p, KtGePoint3d &projected, const KtGeTol &) const override
    {
        projected = KtGePoint3d(p.x, p.y, m_height);
        return true;
    }

    double m_height;
    bool m_reversed = false;
    bool m_plane = false;
    bool m_nurbs = false;
};

// Stands for an unbounded surface. It reports only the kExternalSurface kind, which is what tells
// it apart from the face object below once both are passed as untyped pointers.
class FakeSurfaceObject : public FakeObject<KtGeExternalSurfaceEntity>
{
public:
    using FakeObject::FakeObject;

    bool isKindOf(KtGe::EntityId id) const override { return id == KtGe::kExternalSurface; }

    bool isNurbSurface() const override { return m_nurbs; }

    bool isDefined() const override { return true; }

    bool isNativeSurface(KtGeSurface *&) const override { return false; }

    // Returns a new object that the caller owns, with height and flags taken over by the counting
    // copy constructor.
    KtGeExternalSurfaceEntity *copy() const override { return new FakeSurfaceObject(*this); }
};

// Stands for a bounded face. Its interface has isNurbs() where the surface one has
// isNurbSurface(), and it adds base surface and contours.
class FakeFaceObject : public FakeObject<KtGeExternalFaceEntity>
{
public:
    using FakeObject::FakeObject;

    bool isKindOf(KtGe::EntityId id) const override { return id == KtGe::kExternalBoundedSurface; }

    bool isDefined() const override { return true; }

    // Allocates a new plane at each call, and the caller has to delete it.
    void getBaseSurface(KtGeSurface *&surface) const override { surface = new KtGePlane(); }

    void getBaseSurface(KtGeExternalSurface &) const override {}

    bool isNurbs() const override { return m_nurbs; }

    bool isExternalSurface() const override { return true; }

    int numContours() const override { return 2; }

    // The array comes from new[], so the caller must release it with delete[]. Its length matches
    // numContours().
    void getContours(int &n, KtGeCurveBoundary *&contours) const override
    {
        n = 2;
        contours = new KtGeCurveBoundary[2];
    }

    KtGeExternalFaceEntity *copy() const override { return new FakeFaceObject(*this); }
};

// The parameter type converts the pointer to KtGeExternalEntity before it becomes untyped. A void
// pointer may only be cast back to the type it was made from, so passing a derived pointer
// directly could give a wrong address.
void *asObject(KtGeExternalEntity *entity)
{
    return entity;
}

const KtGeExternalBoundedSurfaceImp &imp(const KtGeExternalBoundedSurface &surface)
{
    // Gives access to project(), which these tests call on the implementation. The cast is
    // unchecked and relies on a bounded surface holding this implementation class.
    return *static_cast<const KtGeExternalBoundedSurfaceImp *>(KtGeImpEntity3d::getImpl(&surface));
}

void *keptPointer(const KtGeExternalSurface &surface)
{
    // Starts as null, so a surface that keeps no object reads as null even if the call writes
    // nothing.
    void *kept = nullptr;
    surface.getExternalSurface(kept);
    return kept;
}

// Every query of a surface that has nothing to ask.
void expectNeutral(const KtGeSurface &surface)
{
    const KtGePoint3d q(1.0, 2.0, 3.0);
    // An arbitrary start value that must survive: a failed isOn() may not touch the parameter.
    KtGePoint2d param(5.0, 5.0);
    EXPECT_EQ(surface.evalPoint(KtGePoint2d(1.0, 1.0)), KtGePoint3d::kOrigin);
    EXPECT_FALSE(surface.isOn(q));
    EXPECT_FALSE(surface.isOn(q, param));
    EXPECT_EQ(param, KtGePoint2d(5.0, 5.0));
    EXPECT_FALSE(surface.isClosedInU());
    EXPECT_FALSE(surface.isClosedInV());
    EXPECT_EQ(surface.closestPointTo(q), KtGePoint3d::kOrigin);
    // The intervals are preset to values the fake object would not give. Its envelope starts at 0,
    // so a lower bound still at 1 shows that nothing was written.
    KtGeInterval u(1.0, 2.0), v(3.0, 4.0);
    surface.getEnvelope(u, v);
    EXPECT_DOUBLE_EQ(u.lowerBound(), 1.0);
}

} // namespace

TEST(KtGeExternalSurface, DefaultAndObjectlessSurfacesGiveNeutralAnswers)
{
    KtGeExternalSurface plain;
    EXPECT_EQ(plain.type(), KtGe::kExternalSurface);
    EXPECT_EQ(plain.externalSurfaceKind(), KtGe::kNoExternalEntity);
    EXPECT_FALSE(plain.isDefined());
    EXPECT_FALSE(plain.isOwnerOfSurface());
    EXPECT_FALSE(plain.isPlane() || plain.isSphere() || plain.isCylinder() || plain.isCone()
                 || plain.isTorus() || plain.isNurbSurface());
    expectNeutral(plain);

    KtGeExternalBoundedSurface bounded;
    EXPECT_EQ(bounded.type(), KtGe::kExternalBoundedSurface);
    EXPECT_FALSE(bounded.isDefined());
    EXPECT_EQ(bounded.numContours(), 0);
    EXPECT_FALSE(bounded.isExternalSurface() || bounded.isNurbs() || bounded.isPlane());
    // With no face to ask, getContours() must leave its outputs alone. A count of -1 tells this
    // apart from a written 0, which is what numContours() returns.
    int n = -1;
    KtGeCurveBoundary *contours = nullptr;
    bounded.getContours(n, contours);
    EXPECT_EQ(n, -1);
    KtGeSurface *base = nullptr;
    bounded.getBaseSurface(base);
    EXPECT_EQ(base, nullptr);
    // Again a start value that must stay unchanged when project() reports failure.
    KtGePoint3d projected(7.0, 7.0, 7.0);
    EXPECT_FALSE(imp(bounded).project(KtGePoint3d(1.0, 1.0, 1.0), projected));
    EXPECT_EQ(projected, KtGePoint3d(7.0, 7.0, 7.0));
    expectNeutral(bounded);

    // An outside-modeler kind with no object must not be asked anything.
    KtGeExternalSurface noObject(nullptr, KtGe::kOutsideModelerEntity, true);
    KtGeExternalBoundedSurface noFace(nullptr, KtGe::kOutsideModelerEntity, false);
    EXPECT_FALSE(noObject.isDefined());
    EXPECT_EQ(noObject.externalSurfaceKind(), KtGe::kOutsideModelerEntity);
    expectNeutral(noObject);
    expectNeutral(noFace);
    // With no object to pass the call to, the surface flips a flag of its own.
    noObject.reverseNormal();
    EXPECT_TRUE(noObject.isNormalReversed());
}

TEST(KtGeExternalSurface, KindDecidesWhatIsKept)
{
    FakeSurfaceObject object(1.0);
    // With kNoExternalEntity the pointer is dropped and the request to own is ignored, although a
    // real object was passed.
    KtGeExternalSurface none(asObject(&object), KtGe::kNoExternalEntity, true);
    EXPECT_EQ(keptPointer(none), nullptr);
    EXPECT_FALSE(none.isOwnerOfSurface());

    // An uninterpreted kind is kept as an opaque pointer and never asked.
    const auto foreign = static_cast<KtGe::ExternalEntityKind>(5);
    KtGeExternalSurface opaque(asObject(&object), foreign, false);
    EXPECT_TRUE(opaque.isDefined());
    EXPECT_EQ(opaque.externalSurfaceKind(), foreign);
    expectNeutral(opaque);
    // The bounded class is stricter: the same opaque pointer that makes the unbounded surface
    // defined leaves this one undefined.
    KtGeExternalBoundedSurface opaqueFace(asObject(&object), foreign, false);
    EXPECT_FALSE(opaqueFace.isDefined());

    const int before = g_liveObjects;
    // Owning needs a copy, and an object of an uninterpreted kind cannot be asked for one. The
    // surface then keeps nothing, since holding the original as its own would make it delete an
    // object that belongs to the caller.
    KtGeExternalSurface uncopied(asObject(&object), foreign, true);
    EXPECT_EQ(keptPointer(uncopied), nullptr);
    EXPECT_EQ(g_liveObjects, before);
}

TEST(KtGeExternalSurface, ModelerObjectAnswersTheQueries)
{
    FakeSurfaceObject object(2.0);
    object.m_plane = true;
    KtGeExternalSurface surface(asObject(&object), KtGe::kOutsideModelerEntity, false);
    EXPECT_EQ(keptPointer(surface), asObject(&object));
    EXPECT_TRUE(surface.isDefined());
    EXPECT_TRUE(surface.isPlane());
    EXPECT_FALSE(surface.isNurbSurface());
    // The object lies at height 2, so (1, 3) evaluates to (1, 3, 2). For the same reason, the
    // distance from z = 5 below is 5 - 2 = 3.
    EXPECT_EQ(surface.evalPoint(KtGePoint2d(1.0, 3.0)), KtGePoint3d(1.0, 3.0, 2.0));
    EXPECT_TRUE(surface.isOn(KtGePoint3d(4.0, 4.0, 2.0)));
    EXPECT_DOUBLE_EQ(surface.distanceTo(KtGePoint3d(0.0, 0.0, 5.0)), 3.0);
    EXPECT_TRUE(surface.isClosedInU());
    KtArray<KtGeVector3d> derivs;
    KtGeVector3d normal;
    surface.evalPoint(KtGePoint2d(0.0, 0.0), 1, derivs, normal);
    EXPECT_EQ(derivs.length(), 1);
    EXPECT_EQ(normal, KtGeVector3d::kZAxis);

    // A face object held by the unbounded class is asked only what both kinds answer.
    FakeFaceObject face(1.0);
    // Set so that a wrong call would show: the face says it is NURBS, yet the unbounded surface
    // must answer false because isNurbSurface() belongs to the other interface.
    face.m_nurbs = true;
    KtGeExternalSurface onFace(asObject(&face), KtGe::kOutsideModelerEntity, false);
    EXPECT_FALSE(onFace.isNurbSurface());
    EXPECT_EQ(onFace.evalPoint(KtGePoint2d(0.0, 0.0)), KtGePoint3d(0.0, 0.0, 1.0));
}

TEST(KtGeExternalSurface, ReverseNormalGoesToTheObjectWhenThereIsOne)
{
    FakeSurfaceObject object(0.0);
    KtGeExternalSurface asked(asObject(&object), KtGe::kOutsideModelerEntity, false);
    // The object is only borrowed and still gets changed, so the reversal is visible to whoever
    // else uses it.
    asked.reverseNormal();
    EXPECT_TRUE(object.m_reversed);
    EXPECT_TRUE(asked.isNormalReversed());

    KtGeExternalSurface plain;
    plain.reverseNormal();
    EXPECT_TRUE(plain.isNormalReversed());
    plain.reverseNormal();
    EXPECT_FALSE(plain.isNormalReversed());
}

TEST(KtGeExternalSurface, OwnedObjectsAreCopiedAndDeleted)
{
    // Taken before the object is built, so the object itself counts as 1 in all sums below.
    const int before = g_liveObjects;
    FakeSurfaceObject object(1.0);
    {
        KtGeExternalSurface surface(asObject(&object), KtGe::kOutsideModelerEntity, false);
        EXPECT_FALSE(surface.isOwnerOfSurface());
        // Replaces the borrowed pointer with a clone, which brings the count to 2. The second call
        // further down finds the surface already owning and must not clone again.
        surface.setToOwnSurface();
        void *owned = keptPointer(surface);
        EXPECT_NE(owned, asObject(&object));
        EXPECT_TRUE(surface.isOwnerOfSurface());
        EXPECT_EQ(g_liveObjects, before + 2);
        surface.setToOwnSurface();
        EXPECT_EQ(keptPointer(surface), owned);

        // Copying an owning surface clones the object, for a count of 3, because two owners of one
        // object would both delete it.
        KtGeExternalSurface copy(surface);
        EXPECT_NE(keptPointer(copy), owned);
        EXPECT_TRUE(copy.isOwnerOfSurface());
        EXPECT_EQ(g_liveObjects, before + 3);

        // Copying a borrowing surface passes on the same pointer without a clone. The temporary
        // source goes away without deleting the object.
        KtGeExternalSurface borrowCopy(
                KtGeExternalSurface(asObject(&object), KtGe::kOutsideModelerEntity, false));
        EXPECT_EQ(keptPointer(borrowCopy), asObject(&object));

        // Replacing an owned object deletes it, also when it is copied from itself.
        copy.set(keptPointer(copy), KtGe::kOutsideModelerEntity, true);
        // One clone is made and one object deleted, so the count stays at 3. The clone has to come
        // first, because the object being copied is the one being replaced.
        EXPECT_EQ(g_liveObjects, before + 3);
        copy.set(nullptr, KtGe::kNoExternalEntity, false);
        EXPECT_EQ(g_liveObjects, before + 2);

        // Handed back its own object to borrow, the surface keeps owning it.
        surface.set(owned, KtGe::kOutsideModelerEntity, false);
        // Turning to borrowing here would leave the object without anyone to delete it.
        EXPECT_TRUE(surface.isOwnerOfSurface());
        EXPECT_EQ(g_liveObjects, before + 2);
    }
    // The end of the block deletes the clone held by surface. Only the local object is left, as
    // borrowCopy never owned it.
    EXPECT_EQ(g_liveObjects, before + 1);
}

TEST(KtGeExternalSurface, BoundedSurfaceAsksAFaceFirst)
{
    const int before = g_liveObjects;
    {
        FakeFaceObject face(1.0);
        face.m_nurbs = true;
        KtGeExternalBoundedSurface bounded(asObject(&face), KtGe::kOutsideModelerEntity, true);
        // The local face and the clone the surface owns make 2.
        EXPECT_EQ(g_liveObjects, before + 2);
        EXPECT_TRUE(bounded.isDefined());
        EXPECT_TRUE(bounded.isNurbs());
        EXPECT_TRUE(bounded.isExternalSurface());
        EXPECT_TRUE(bounded.isOwnerOfSurface());
        EXPECT_EQ(bounded.numContours(), 2);
        int n = 0;
        KtGeCurveBoundary *contours = nullptr;
        bounded.getContours(n, contours);
        EXPECT_EQ(n, 2);
        delete[] contours;
        KtGeSurface *base = nullptr;
        bounded.getBaseSurface(base);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->type(), KtGe::kPlane);
        delete base;
        KtGePoint3d projected;
        // The point at z = 9 drops to the face's height 1, keeping x and y.
        EXPECT_TRUE(imp(bounded).project(KtGePoint3d(1.0, 1.0, 9.0), projected));
        EXPECT_EQ(projected, KtGePoint3d(1.0, 1.0, 1.0));
    }
    EXPECT_EQ(g_liveObjects, before);
}

TEST(KtGeExternalSurface, BoundedSurfaceOnASurfaceObject)
{
    const int before = g_liveObjects;
    FakeSurfaceObject object(3.0);
    KtGeExternalBoundedSurface bounded(asObject(&object), KtGe::kOutsideModelerEntity, false);
    EXPECT_TRUE(bounded.isDefined());
    EXPECT_EQ(bounded.numContours(), 0);
    // The answer is worked out from the object's kind tests, which are all false at this point.
    // Once m_plane is set the same call turns false, and since the object is borrowed the change
    // is seen at once.
    EXPECT_TRUE(bounded.isExternalSurface()) << "none of the library's own kinds";
    object.m_plane = true;
    EXPECT_FALSE(bounded.isExternalSurface());
    object.m_nurbs = true;
    EXPECT_TRUE(bounded.isNurbs());

    KtGeSurface *base = nullptr;
    // A surface object has no separate base, so the result is a new external surface on a clone of
    // it. The caller owns that surface, and deleting it also frees the clone, taking the count
    // from 2 back to 1.
    bounded.getBaseSurface(base);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->type(), KtGe::kExternalSurface);
    EXPECT_EQ(base->evalPoint(KtGePoint2d(1.0, 1.0)), KtGePoint3d(1.0, 1.0, 3.0));
    EXPECT_EQ(g_liveObjects, before + 2) << "the new surface owns a copy";
    delete base;
    EXPECT_EQ(g_liveObjects, before + 1);

    KtGeExternalSurface unbounded;
    // This overload fills a surface the caller already has. It too ends up owning a clone and not
    // the borrowed pointer.
    bounded.getBaseSurface(unbounded);
    EXPECT_TRUE(unbounded.isOwnerOfSurface());
    EXPECT_NE(keptPointer(unbounded), asObject(&object));
    EXPECT_EQ(unbounded.evalPoint(KtGePoint2d(0.0, 0.0)), KtGePoint3d(0.0, 0.0, 3.0));
}
