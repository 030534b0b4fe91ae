// The 3D solid operations that build its body: primitives, extrusion, sweep, loft, revolution
// and booleans; and what is measured or cut on the body.

#include "KtCmColor.h"
#include "KtDb3dSolidImp.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbRegion.h"
#include "KtDbSweepPath.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxModuleGlobal.h"
#include "PvModelerDraw.h"
#include "TavoSpaModeler.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kSolidOpsPi = 3.14159265358979323846;
// The largest angle revolve() passes on. A full turn covers the same space in either sense, so one
// positive value serves for both.
constexpr double kSolidOpsTwoPi = 2.0 * kSolidOpsPi;
// Below this an angle or a volume counts as zero.
constexpr double kSolidOpsZero = 1e-10;

// Entities hand their modeler bodies around as void *. The cast checks nothing, so the pointer
// must have started as a TavoSpaBody *; null stays null.
TavoSpaBody *solidOpsBody(void *body)
{
    return static_cast<TavoSpaBody *>(body);
}

// The database whose current colour a new body takes: the entity's, else the working one.
KtDbDatabase *solidOpsColorDatabase(KtDbDatabase *db)
{
    if (db)
        return db;
    // Null comes back when there are no host services or no working database. The callers differ
    // on that: booleanOper() goes on with a default colour, getSlice() gives up with eNoDatabase.
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// Releases a modeler body on every way out unless it was handed on.
class SolidOpsBodyHold
{
public:
    // The body may be null: sweep() and booleanOper() start with an empty hold and let a later
    // call fill it through body().
    SolidOpsBodyHold(TavoSpaModeler *modeler, TavoSpaBody *body) : m_modeler(modeler), m_body(body)
    {}

    // Frees whatever the pointer holds at that moment, which need not be the body the hold was
    // made with.
    ~SolidOpsBodyHold()
    {
        if (m_body && m_modeler)
            m_modeler->deleteEntity(m_body);
    }

    // Two holds on one body would delete it twice.
    SolidOpsBodyHold(const SolidOpsBodyHold &) = delete;
    SolidOpsBodyHold &operator=(const SolidOpsBodyHold &) = delete;

    // Gives out the pointer itself, not a copy of it. Modeler calls that take a TavoSpaBody *& can
    // replace the body or set it to null, and the destructor then acts on the new value.
    TavoSpaBody *&body() { return m_body; }

    TavoSpaBody *release()
    {
        TavoSpaBody *body = m_body;
        // Without this the destructor would delete the body the caller has just taken over.
        m_body = nullptr;
        return body;
    }

private:
    // Borrowed: the hold uses the modeler to delete the body but does not delete the modeler.
    TavoSpaModeler *m_modeler;
    TavoSpaBody *m_body;
};

// The body make(body) builds, or null (anything it left freed) when it fails or makes none.
template <typename Make> TavoSpaBody *solidOpsMakePrimitive(TavoSpaModeler *modeler, Make make)
{
    // Starts as null so that a maker that fails without touching it leaves nothing to free.
    TavoSpaBody *made = nullptr;
    // Both tests are needed: a maker that reports eOk but leaves the pointer null still counts as
    // a failure.
    if (make(made) == Tavo::eOk && made)
        return made;
    modeler->deleteEntity(made);
    return nullptr;
}

} // namespace

// ---- Primitives -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::createBox(double xLen, double yLen, double zLen)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // The lengths are measured against the modeler's own tolerance. Because the test is "not above
    // it", zero and negative lengths are refused by the same comparison.
    const double res = modeler->getDistanceTolerance();
    if (xLen <= res || yLen <= res || zLen <= res)
        return Tavo::eOutOfRange;
    // The lambda captures the lengths by reference, which holds because it is called before
    // solidOpsMakePrimitive() returns. The other primitives follow the same pattern.
    TavoSpaBody *made = solidOpsMakePrimitive(modeler, [&](TavoSpaBody *&body) {
        return modeler->createBox(xLen, yLen, zLen, body);
    });
    // From here the body is in the hands of finishBody(), whose status becomes the result. A null
    // pointer means the helper has already cleaned up.
    return made ? finishBody(made) : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDb3dSolidImp::createFrustum(double height, double xRadius, double yRadius,
                                                double topXRadius)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    const double res = modeler->getDistanceTolerance();
    // Only the top radius may be zero, which gives a cone with a point. Height 10, radii 5 and 5
    // and top 0 pass; top -1 is out of range.
    if (height <= res || xRadius <= res || topXRadius < 0.0 || yRadius <= res)
        return Tavo::eOutOfRange;
    TavoSpaBody *made = solidOpsMakePrimitive(modeler, [&](TavoSpaBody *&body) {
        return modeler->createFrustum(height, xRadius, yRadius, topXRadius, body);
    });
    return made ? finishBody(made) : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDb3dSolidImp::createSphere(double radius)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    if (radius <= modeler->getDistanceTolerance())
        return Tavo::eOutOfRange;
    TavoSpaBody *made = solidOpsMakePrimitive(
            modeler, [&](TavoSpaBody *&body) { return modeler->createSphere(radius, body); });
    return made ? finishBody(made) : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDb3dSolidImp::createTorus(double majorRadius, double minorRadius)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    const double res = modeler->getDistanceTolerance();
    // The size of the major radius counts here, not its sign, as negative values are allowed.
    // Major -3 with minor 5 also passes the next test, since 5 is more than 3 plus the tolerance;
    // major -3 with minor 3 does not.
    if (minorRadius <= res || std::fabs(majorRadius) <= res)
        return Tavo::eOutOfRange;
    // A negative major radius makes a lemon-shaped body: the tube must reach past the axis.
    if (majorRadius < 0.0 && minorRadius <= std::fabs(majorRadius) + res)
        return Tavo::eOutOfRange;
    TavoSpaBody *made = solidOpsMakePrimitive(modeler, [&](TavoSpaBody *&body) {
        return modeler->createTorus(majorRadius, minorRadius, body);
    });
    return made ? finishBody(made) : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDb3dSolidImp::createPyramid(double height, int sides, double radius,
                                                double topRadius)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    const double res = modeler->getDistanceTolerance();
    // The side count is inclusive at both ends: 3 and 64 are accepted, 2 and 65 are refused.
    if (height <= res || radius <= res || sides < 3 || sides > 64 || topRadius <= res)
        return Tavo::eOutOfRange;
    TavoSpaBody *made = solidOpsMakePrimitive(modeler, [&](TavoSpaBody *&body) {
        // The modeler takes the side count before the height, the reverse of this method's own
        // order, and the single radius fills two of its parameters.
        return modeler->createPyramid(sides, height, radius, radius, topRadius, body);
    });
    return made ? finishBody(made) : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDb3dSolidImp::createWedge(double xLen, double yLen, double zLen)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    const double res = modeler->getDistanceTolerance();
    // The sign is ignored, so a wedge may have negative lengths: (-2, 3, 1) passes here, while
    // createBox() would refuse it.
    if (std::fabs(xLen) <= res || std::fabs(yLen) <= res || std::fabs(zLen) <= res)
        return Tavo::eOutOfRange;
    TavoSpaBody *made = solidOpsMakePrimitive(modeler, [&](TavoSpaBody *&body) {
        return modeler->createWedge(xLen, yLen, zLen, body);
    });
    return made ? finishBody(made) : Tavo::eGeneralModelingFailure;
}

// ---- Bodies made from other entities --------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::extrude(const KtDbRegion *region, double height,
                                          double taperAngle)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    if (!region || region->isNull())
        return Tavo::eInvalidInput;
    TavoSpaBody *made = nullptr;
    // The modeler checks the height and the taper.
    const Tavo::ErrorStatus es = modeler->extrudeRegion(region, height, taperAngle, made);
    // The modeler's own status goes back to the caller, unlike in the primitives, which turn every
    // modeler failure into eGeneralModelingFailure.
    if (es != Tavo::eOk) {
        modeler->deleteEntity(made);
        return es;
    }
    if (!made)
        return Tavo::eGeneralModelingFailure;
    // The identity matrix moves nothing; the call matters for its status. A body that the modeler
    // cannot transform is dropped here instead of being stored.
    const Tavo::ErrorStatus checked = modeler->transformBody(made, KtGeMatrix3d::kIdentity);
    if (checked != Tavo::eOk) {
        modeler->deleteEntity(made);
        return checked;
    }
    // A body that was not stored still belongs to this method, so it is freed below.
    const Tavo::ErrorStatus stored = setBody(made);
    if (stored != Tavo::eOk)
        modeler->deleteEntity(made);
    return stored;
}

Tavo::ErrorStatus KtDb3dSolidImp::extrudeAlongPath(const KtDbRegion *region, const KtDbCurve *path,
                                                   double taperAngle)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // The order matters: the null tests stand before the calls that read through the region, and
    // the operators stop at the first failure.
    if (!region || region->isNull() || !modeler->isRegion(solidOpsBody(region->body())) || !path
        || !KtDbCurve::cast(path))
        return Tavo::eInvalidInput;
    // The path is looked up by its object id further down, so a curve without an id cannot be
    // used.
    if (path->objectId().isNull())
        return Tavo::eNoDatabase;
    const double res = modeler->getDistanceTolerance();
    const double half = kSolidOpsPi / 2.0;
    // The taper must lie strictly between minus and plus a quarter turn, with the ends themselves
    // shut out by the tolerance. In radians, 1.6 is refused because it is beyond 1.5708.
    if (taperAngle < -half || taperAngle > half || std::fabs(taperAngle + half) < res
        || std::fabs(taperAngle - half) < res)
        return Tavo::eOutOfRange;
    // On a closed path a tapering section would come back to its start at a different size, so the
    // taper is dropped without an error.
    if (path->isClosed() && std::fabs(taperAngle) > kSolidOpsZero)
        taperAngle = 0.0;
    void *wire = nullptr;
    KtDbEntity *pathEntity = nullptr;
    if (!ktdbValidatePathEnt(path->objectId(), wire, pathEntity))
        return Tavo::eInvalidInput;
    // The wire made for the path is owned here from now on and is freed on every return, after
    // success too.
    SolidOpsBodyHold wireHold(modeler, solidOpsBody(wire));
    if (modeler->isEmptyBody(solidOpsBody(region->body())))
        return Tavo::eInvalidInput;
    // The sweep turns the body it is given into the result, so it works on a clone and the
    // caller's region keeps its own body.
    SolidOpsBodyHold copy(modeler, solidOpsBody(region->cloneBody()));
    if (!copy.body())
        return Tavo::eGeneralModelingFailure;
    // The pointer is tested again because the call takes it by reference and may leave it null.
    if (modeler->sweepRegionAlongPath(copy.body(), wireHold.body(), 2, 0, taperAngle) != Tavo::eOk
        || !copy.body())
        return Tavo::eGeneralModelingFailure;
    // Released first, or the hold would delete the body that finishBody() has just received.
    return finishBody(copy.release());
}

Tavo::ErrorStatus KtDb3dSolidImp::sweep(short option, const KtDbEntity *profile,
                                        const KtDbCurve *path, int, const KtGePoint3d &pointA,
                                        const KtGePoint3d &pointB, const KtGeMatrix3d &matrix,
                                        double valueA, double valueB)
{
    if (!profile || !path || !KtDbCurve::cast(path))
        return Tavo::eInvalidInput;
    if (path->objectId().isNull())
        return Tavo::eNotInDatabase;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;

    // The profile: a region as it is, a closed curve as a region made for the sweep, an open
    // curve as a wire swept from its mid point.
    const KtDbRegion *region = KtDbRegion::cast(profile);
    // Owns the region made from a closed curve. It must live as long as the plain pointer `region`
    // that refers to it, hence its place outside the branch.
    std::unique_ptr<KtDbRegion> madeRegion;
    // Filled in one of two ways, with the wire of an open curve or the clone of a region body, and
    // later turned into the swept body.
    SolidOpsBodyHold profileBody(modeler, nullptr);
    // Stays at the origin for regions and closed curves; only an open curve sets it.
    KtGePoint3d midPoint = KtGePoint3d::kOrigin;
    bool solid = true;
    if (!region) {
        const KtDbCurve *curve = KtDbCurve::cast(profile);
        if (!curve)
            return Tavo::eInvalidInput;
        if (curve->isClosed()) {
            KtDbRegion *made = nullptr;
            if (pvSpaMakeRegionByEntity(made, curve) != Tavo::eOk || !made) {
                // The call may fail and still leave a region behind; deleting null does nothing.
                delete made;
                return Tavo::eInvalidInput;
            }
            madeRegion.reset(made);
            // From here a closed curve is handled just as if the caller had passed a region.
            region = made;
        } else {
            double endParam = 0.0;
            double length = 0.0;
            // The distance at the end parameter is the length of the curve, and half of it gives
            // the mid point: for a length of 10, the point at distance 5. The three calls depend
            // on each other, so the first failure ends the chain.
            if (curve->getEndParam(endParam) != Tavo::eOk
                || curve->getDistAtParam(endParam, length) != Tavo::eOk
                || curve->getPointAtDist(length / 2.0, midPoint) != Tavo::eOk)
                return Tavo::eInvalidInput;
            if (pvSpaMakeBodyWireByEntity(profileBody.body(), curve) != Tavo::eOk
                || !profileBody.body())
                return Tavo::eInvalidInput;
            // Tells the modeler that the profile is a wire, not a region.
            solid = false;
        }
    }
    if (region) {
        TavoSpaBody *regionBody = solidOpsBody(region->body());
        if (region->isNull() || !modeler->isRegion(regionBody) || modeler->isEmptyBody(regionBody))
            return Tavo::eInvalidInput;
        // The hold is still empty here, because the branch that stores a wire leaves `region`
        // null. Nothing is overwritten, and the clone outlives the temporary region.
        profileBody.body() = solidOpsBody(region->cloneBody());
        if (!profileBody.body())
            return Tavo::eGeneralModelingFailure;
    }
    void *wire = nullptr;
    KtDbEntity *pathEntity = nullptr;
    if (!ktdbValidatePathEnt(path->objectId(), wire, pathEntity))
        return Tavo::eInvalidInput;
    SolidOpsBodyHold wireHold(modeler, solidOpsBody(wire));
    // Works in place: the profile goes in through the reference and the swept body comes out of
    // the same pointer.
    if (modeler->sweep(profileBody.body(), wireHold.body(), static_cast<int>(option), pointA,
                       pointB, midPoint, matrix, solid, valueA, valueB, 0.0)
                != Tavo::eOk
        || !profileBody.body())
        return Tavo::eGeneralModelingFailure;
    return finishBody(profileBody.release());
}

Tavo::ErrorStatus KtDb3dSolidImp::loft(int option, const KtArray<KtDbEntity *> &crossSections,
                                       const KtArray<KtDbEntity *> &guides, const KtDbEntity *path,
                                       const void *loftData, int flags)
{
    // One section is enough for this test; whether it can be lofted is left to the modeler.
    if (crossSections.length() < 1)
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // The two lists and pathBody own the wires made below. They have no destructor to rely on
    // here, so each return after the first wire has to go through releaseAll().
    TavoSpaEntityList sections;
    TavoSpaEntityList guideBodies;
    TavoSpaBody *pathBody = nullptr;
    auto releaseAll = [&]() {
        for (int i = 0; i < sections.length(); ++i)
            modeler->deleteEntity(sections[i]);
        for (int i = 0; i < guideBodies.length(); ++i)
            modeler->deleteEntity(guideBodies[i]);
        modeler->deleteEntity(pathBody);
        // Emptying the lists and clearing pathBody keeps a second call from freeing the same wires
        // again.
        sections.setLogicalLength(0);
        guideBodies.setLogicalLength(0);
        pathBody = nullptr;
    };
    // A null entity counts as a failure. The wire may be set even when false comes back, so the
    // caller has to free it.
    auto wireOf = [&](const KtDbEntity *entity, TavoSpaBody *&wire) {
        wire = nullptr;
        return entity && pvSpaMakeBodyWireByEntity(wire, entity) == Tavo::eOk && wire;
    };
    for (int i = 0; i < crossSections.length(); ++i) {
        TavoSpaBody *wire = nullptr;
        if (!wireOf(crossSections[i], wire)) {
            // This wire is not in the list yet, so releaseAll() would miss it.
            modeler->deleteEntity(wire);
            releaseAll();
            return Tavo::eInvalidInput;
        }
        sections.append(wire);
    }
    for (int i = 0; i < guides.length(); ++i) {
        TavoSpaBody *wire = nullptr;
        if (!wireOf(guides[i], wire)) {
            modeler->deleteEntity(wire);
            releaseAll();
            return Tavo::eInvalidInput;
        }
        guideBodies.append(wire);
    }
    // The path is optional: null skips the conversion and leaves pathBody null. A wire left by a
    // failed conversion is already in pathBody, where releaseAll() finds it.
    if (path && !wireOf(path, pathBody)) {
        releaseAll();
        return Tavo::eInvalidInput;
    }
    TavoSpaBody *made = nullptr;
    const Tavo::ErrorStatus es =
            modeler->loft(sections, guideBodies, pathBody, loftData, option, flags, made);
    // The wires are only input for the loft, so they go before the result is looked at, whether it
    // worked or not.
    releaseAll();
    if (es != Tavo::eOk || !made) {
        modeler->deleteEntity(made);
        return Tavo::eGeneralModelingFailure;
    }
    return finishBody(made);
}

Tavo::ErrorStatus KtDb3dSolidImp::revolve(const KtDbRegion *region, const KtGePoint3d &axisPoint,
                                          const KtGeVector3d &axisDir, double angle)
{
    if (!region || region->isNull())
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eInvalidInput;
    TavoSpaBody *regionBody = solidOpsBody(region->body());
    if (!modeler->isRegion(regionBody))
        return Tavo::eInvalidInput;
    // Only the size is tested, so negative angles are valid and turn the other way.
    if (std::fabs(angle) <= modeler->getDistanceTolerance())
        return Tavo::eOutOfRange;
    if (modeler->isEmptyBody(regionBody))
        return Tavo::eInvalidInput;
    SolidOpsBodyHold copy(modeler, solidOpsBody(region->cloneBody()));
    if (!copy.body())
        return Tavo::eGeneralModelingFailure;
    // More than a full turn becomes exactly one: 7.0 and -7.0 both become 6.2832, while -1.0 stays
    // as it is.
    if (angle < -kSolidOpsTwoPi || angle > kSolidOpsTwoPi)
        angle = kSolidOpsTwoPi;
    // Set by the modeler, so that an axis it rejects can be told from other failures.
    bool badAxis = false;
    if (modeler->revolve(copy.body(), axisPoint, axisDir, badAxis, 0, angle, 0.0, 0.0, 0.0, 1)
                != Tavo::eOk
        || !copy.body())
        return badAxis ? Tavo::eInvalidAxis : Tavo::eGeneralModelingFailure;
    return finishBody(copy.release());
}

// ---- Booleans and interference --------------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::booleanOper(KtDb::BoolOperType operation, KtDb3dSolid *otherSolid)
{
    if (!otherSolid)
        return Tavo::eInvalidInput;
    auto *other = static_cast<KtDb3dSolidImp *>(KtDbSystemInternals::getImpObject(otherSolid));
    // A solid combined with itself would take its result and then free it as the other's body.
    if (!other || other == this)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    (void)other->assertWriteEnabled(true, true);
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // Either solid may be empty. A missing body skips the type test and the copying and reaches
    // the modeler as null.
    TavoSpaBody *thisBody = solidOpsBody(heldBody());
    TavoSpaBody *otherBody = solidOpsBody(other->heldBody());
    if ((thisBody && !modeler->isSolidBody(thisBody))
        || (otherBody && !modeler->isSolidBody(otherBody)))
        return Tavo::eInvalidInput;

    // The modeler works on copies: a failed boolean leaves both solids as they were.
    SolidOpsBodyHold thisCopy(modeler, nullptr);
    SolidOpsBodyHold otherCopy(modeler, nullptr);
    if ((thisBody
         && (modeler->copyEntity(thisBody, thisCopy.body()) != Tavo::eOk || !thisCopy.body()))
        || (otherBody
            && (modeler->copyEntity(otherBody, otherCopy.body()) != Tavo::eOk
                || !otherCopy.body())))
        return Tavo::eGeneralModelingFailure;

    KtDbDatabase *db = solidOpsColorDatabase(database());
    // Without a database the default colour is used and the operation still goes on.
    const KtCmEntityColor current = db ? db->cecolor().entityColor() : KtCmEntityColor();
    // The colours go on the copies before they are combined. The status is ignored: a failure to
    // colour does not stop the boolean.
    if (otherCopy.body())
        (void)modeler->applyEntityColor(current, otherCopy.body(), other->entityColor());
    if (thisCopy.body())
        (void)modeler->applyEntityColor(current, thisCopy.body(), entityColor());
    // The other solid's copy goes first and this one's second; the result is taken from thisCopy.
    if (modeler->booleanOperation(otherCopy.body(), thisCopy.body(), static_cast<int>(operation))
        != Tavo::eOk)
        return Tavo::eGeneralModelingFailure;

    // Nothing below returns a failure, so both solids change together. The old body must go before
    // the new one is stored, or freeBody() would free the result.
    freeBody();
    storeBody(thisCopy.release());
    setGeoModified(true);
    // The other solid is used up: it stays as an object but no longer has a body.
    other->freeBody();
    other->setGeoModified(true);
    if (db)
        (void)static_cast<KtDbEntity *>(facade())->setColor(db->cecolor());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dSolidImp::checkInterference(const KtDb3dSolid *otherSolid,
                                                    bool createNewSolid, bool &solidsInterfere,
                                                    KtDb3dSolid *&commonVolumeSolid) const
{
    assertReadEnabled();
    // Both results are set before the first return, so the caller can read them whatever the
    // status.
    solidsInterfere = false;
    commonVolumeSolid = nullptr;
    // An empty solid meets nothing, which is a valid answer and not an error. As this comes first,
    // even a null otherSolid gives eOk here.
    if (!heldBody())
        return Tavo::eOk;
    if (!otherSolid)
        return Tavo::eInvalidInput;
    const auto *other =
            static_cast<const KtDb3dSolidImp *>(KtDbSystemInternals::getImpObject(otherSolid));
    if (!other || !other->heldBody())
        return Tavo::eOk;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    TavoSpaBody *thisBody = solidOpsBody(heldBody());
    TavoSpaBody *otherBody = solidOpsBody(other->heldBody());
    if (!modeler->isSolidBody(thisBody) || !modeler->isSolidBody(otherBody))
        return Tavo::eInvalidInput;
    TavoSpaBody *common = nullptr;
    if (pvSpaGetIntersectBody(common, thisBody, otherBody) != Tavo::eOk) {
        modeler->deleteEntity(common);
        return Tavo::eGeneralModelingFailure;
    }
    // Frees the common volume on each return below, unless it goes into the new solid.
    SolidOpsBodyHold hold(modeler, common);
    // No common body, or an empty one, is success with solidsInterfere left false.
    if (!common || modeler->isEmptyBody(common))
        return Tavo::eOk;
    solidsInterfere = true;
    if (!createNewSolid)
        return Tavo::eOk;
    auto *solid = new KtDb3dSolid;
    if (!solid)
        return Tavo::eOutOfMemory;
    auto *solidImp = static_cast<KtDb3dSolidImp *>(KtDbSystemInternals::getImpObject(solid));
    // If there is no implementation, the test stops before release(), and the hold still frees the
    // common volume.
    if (!solidImp || solidImp->finishBody(hold.release()) != Tavo::eOk) {
        delete solid;
        return Tavo::eGeneralModelingFailure;
    }
    // Set only once the solid is complete, so after a failure the caller still has null.
    commonVolumeSolid = solid;
    return Tavo::eOk;
}

// ---- Measuring and cutting ------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dSolidImp::getMassProp(double &volume, KtGePoint3d &centroid,
                                              double momInertia[3], double prodInertia[3],
                                              double prinMoments[3], KtGeVector3d prinAxes[3],
                                              double radiiGyration[3], KtDbExtents &extents) const
{
    assertReadEnabled();
    // An empty solid still gets an answer: the helper fills the same outputs.
    if (!heldBody())
        return pvSpaGetNullMassProp(volume, centroid, momInertia, prodInertia, prinMoments,
                                    prinAxes, radiiGyration, extents);
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    TavoSpaBody *body = solidOpsBody(heldBody());
    if (!modeler->isSolidBody(body))
        return Tavo::eInvalidInput;
    // The modeler returns these two values as well, but they are not passed on.
    double scratchA = 0.0;
    double scratchB = 0.0;
    double tensor[9] = {};
    KtGePoint3d lower;
    KtGePoint3d upper;
    const Tavo::ErrorStatus es =
            modeler->getMassProperties(scratchA, scratchB, volume, centroid, tensor, prinMoments,
                                       prinAxes, lower, upper, body);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus box = extents.set(lower, upper);
    if (box != Tavo::eOk)
        return box;
    // The tensor is a 3 by 3 matrix in one array. Element (row, column) is at 3 * row + column, so
    // the diagonal is at 0, 4 and 8.
    momInertia[0] = tensor[0];
    momInertia[1] = tensor[4];
    momInertia[2] = tensor[8];
    // The products in the order xy, yz, zx: row 0 column 1 is at 1, row 1 column 2 at 5, row 2
    // column 0 at 6.
    prodInertia[0] = tensor[1];
    prodInertia[1] = tensor[5];
    prodInertia[2] = tensor[6];
    // Each radius is the square root of moment over volume: a moment of 400 and a volume of 100
    // give 2. A volume near zero gives 0 instead of a division by zero.
    for (int i = 0; i < 3; ++i)
        radiiGyration[i] =
                std::fabs(volume) <= kSolidOpsZero ? 0.0 : std::sqrt(momInertia[i] / volume);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dSolidImp::getSlice(const KtGePlane &plane, bool, KtDb3dSolid *&)
{
    (void)assertWriteEnabled(true, true);
    // Slicing an empty solid succeeds and changes nothing.
    if (!heldBody())
        return Tavo::eOk;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    KtDbDatabase *db = solidOpsColorDatabase(database());
    // Unlike in booleanOper(), the current colour is required here, so having no database ends the
    // call before the body is touched.
    if (!db)
        return Tavo::eNoDatabase;
    TavoSpaBody *body = solidOpsBody(heldBody());
    if (!modeler->isSolidBody(body))
        return Tavo::eInvalidInput;
    const KtCmEntityColor current = db->cecolor().entityColor();
    // Both colours are read before the slice because they change places in the second colouring
    // call after it.
    const KtCmEntityColor own = entityColor();
    (void)modeler->applyEntityColor(current, body, own);
    // The modeler takes the plane as a point and a normal, and cuts the solid's own body, not a
    // copy.
    const Tavo::ErrorStatus es = modeler->sliceBody(body, plane.pointOnPlane(), plane.normal());
    if (es != Tavo::eOk)
        return es;
    (void)modeler->applyEntityColor(own, body, current);
    // The body changed in place: it is stored again so that its caches are made anew.
    return setBody(body);
}

Tavo::ErrorStatus KtDb3dSolidImp::stlOut(const wchar_t *, bool) const
{
    assertReadEnabled();
    if (!heldBody())
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    (void)modeler->isSolidBody(solidOpsBody(heldBody()));
    // No file format writer is part of this system: nothing is written.
    return Tavo::eInvalidInput;
}
