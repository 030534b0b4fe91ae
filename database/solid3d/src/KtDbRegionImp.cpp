// The region implementation: filing through the modeler geometry base, measures, area
// properties, boolean operations on copies and the listing.

#include "KtDbRegionImp.h"

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbListOutput.h"
#include "KtDbRegion.h"
#include "KtDbSystemInternals.h"
#include "KtDbUcsConversion.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoSpaModeler.h"

#include <cmath>

namespace {
// Implements the region on top of the modeler geometry base, which holds the one modeler body the
// methods here read or replace. Measuring methods fetch the modeler, confirm that the held body is
// a region and then ask the modeler for figures; an empty region mostly yields neutral values with
// eOk instead of an error. The boolean operation runs on copies and swaps the result in only after
// the modeler has succeeded. Public entry points generally assert read or write access before they
// touch the body.
const GUID kRegionClassId = {
        0xE657B638, 0xAEED, 0x4D8A, {0x98, 0xA0, 0x2F, 0xBE, 0x92, 0x07, 0x4C, 0xEE}};

TavoSpaEntity *regionEntity(void *pointer)
{
    return static_cast<TavoSpaEntity *>(pointer);
}

KtDbRegionImp *regionImpOf(KtDbRegion *region)
{
    // A null region gives a null implementation, which lets booleanOper reject both with one test.
    return region ? static_cast<KtDbRegionImp *>(KtDbSystemInternals::getImpObject(region))
                  : nullptr;
}

/// Frees an owned modeler body on every way out, unless released.
class RegionBodyGuard
{
public:
    // The body may be null at the start and filled in later through body(); the module is needed
    // only if there is something to delete.
    RegionBodyGuard(TavoSpaModeler *module, TavoSpaEntity *body) : m_module(module), m_body(body) {}

    ~RegionBodyGuard()
    {
        if (m_body)
            m_module->deleteEntity(m_body);
    }

    // Copying is barred because two guards holding one body would both delete it.
    RegionBodyGuard(const RegionBodyGuard &) = delete;
    RegionBodyGuard &operator=(const RegionBodyGuard &) = delete;

    // Returns a reference so that copyEntity can write the new body straight into the guard,
    // leaving no moment when a copy exists without an owner.
    TavoSpaEntity *&body() { return m_body; }

    // Clears the guard before handing the pointer back, so the destructor then finds nothing to
    // delete and the caller becomes the owner.
    TavoSpaEntity *release()
    {
        TavoSpaEntity *body = m_body;
        m_body = nullptr;
        return body;
    }

private:
    TavoSpaModeler *m_module;
    TavoSpaEntity *m_body;
};
} // namespace

KtDbRegionImp::KtDbRegionImp(KtDbObject *facade) : KtDbModelerGeometryImp(facade) {}

KtDbRegionImp::~KtDbRegionImp() = default;

Tavo::ErrorStatus KtDbRegionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    return KtDbModelerGeometryImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbRegionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    return KtDbModelerGeometryImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbRegionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    return KtDbModelerGeometryImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbRegionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    return KtDbModelerGeometryImp::dxfOutFields(filer);
}

bool KtDbRegionImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    return KtDbModelerGeometryImp::worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbRegionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = kRegionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRegionImp::setBody(const void *modelerBody)
{
    TavoSpaModeler *module = modeler();
    auto *body = static_cast<TavoSpaEntity *>(const_cast<void *>(modelerBody));
    // All checks come before the first change, so a rejected body leaves the region with the one
    // it had.
    if (!body || !module || !module->isRegion(body))
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    // Setting the body that is already held must not free it first, or the pointer stored next
    // would refer to a deleted body.
    if (body != heldBody())
        freeBody();
    storeBody(body);
    module->adoptBody(body);
    setGeoModified(true);
    return Tavo::eOk;
}

void *KtDbRegionImp::body() const
{
    assertReadEnabled();
    return heldBody();
}

bool KtDbRegionImp::isNull() const
{
    assertReadEnabled();
    return KtDbModelerGeometryImp::isNull();
}

std::uint32_t KtDbRegionImp::numChanges() const
{
    assertReadEnabled();
    return KtDbModelerGeometryImp::numChanges();
}

Tavo::ErrorStatus KtDbRegionImp::getArea(double &area) const
{
    assertReadEnabled();
    return calcArea(area);
}

Tavo::ErrorStatus KtDbRegionImp::getPerimeter(double &perimeter) const
{
    assertReadEnabled();
    // Zeroed before the checks, so an empty region reports 0 with eOk, and a failed check also
    // leaves 0 in the argument.
    perimeter = 0.0;
    if (!heldBody())
        return Tavo::eOk;
    TavoSpaModeler *module = modeler();
    if (!module || !module->isRegion(regionEntity(heldBody())))
        return Tavo::eInvalidInput;
    return module->getPerimeter(regionEntity(heldBody()), perimeter);
}

Tavo::ErrorStatus KtDbRegionImp::planeData(KtGePoint3d &point, KtGeVector3d &normal) const
{
    // Defaults for an empty region: the plane through the origin with the Z axis as normal,
    // returned with eOk. Callers that must tell this from a real region lying in that plane have
    // to ask isNull.
    point = KtGePoint3d::kOrigin;
    normal = KtGeVector3d::kZAxis;
    if (!heldBody())
        return Tavo::eOk;
    TavoSpaModeler *module = modeler();
    if (!module || !module->isRegion(regionEntity(heldBody())))
        return Tavo::eInvalidInput;
    // Whatever code the modeler returns, callers see a single modeling failure.
    if (module->getPlane(regionEntity(heldBody()), point, normal) != Tavo::eOk)
        return Tavo::eGeneralModelingFailure;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRegionImp::getPlane(KtGePlane &plane) const
{
    assertReadEnabled();
    KtGePoint3d point;
    KtGeVector3d normal;
    const Tavo::ErrorStatus es = planeData(point, normal);
    // The caller's plane is written only on success; on failure it keeps its former value.
    if (es == Tavo::eOk)
        plane.set(point, normal);
    return es;
}

Tavo::ErrorStatus KtDbRegionImp::getNormal(KtGeVector3d &normal) const
{
    assertReadEnabled();
    KtGePoint3d point;
    KtGeVector3d found;
    const Tavo::ErrorStatus es = planeData(point, found);
    // The local vector matters here, since planeData writes its defaults even when it then fails.
    if (es == Tavo::eOk)
        normal = found;
    return es;
}

Tavo::ErrorStatus KtDbRegionImp::getAreaProp(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                             const KtGeVector3d &yAxis, double &perimeter,
                                             double &area, KtGePoint2d &centroid,
                                             double momInertia[2], double &prodInertia,
                                             double prinMoments[2], KtGeVector2d prinAxes[2],
                                             double radiiGyration[2], KtGePoint2d &extentsLow,
                                             KtGePoint2d &extentsHigh) const
{
    assertReadEnabled();
    // An empty region returns before the origin and axes are checked, so unsuitable axes still
    // give eOk in this case. All figures are zero, while the principal axes stay a valid unit
    // pair.
    if (!heldBody()) {
        perimeter = 0.0;
        area = 0.0;
        prodInertia = 0.0;
        centroid.set(0.0, 0.0);
        extentsLow.set(0.0, 0.0);
        extentsHigh.set(0.0, 0.0);
        for (int i = 0; i < 2; ++i) {
            momInertia[i] = 0.0;
            prinMoments[i] = 0.0;
            radiiGyration[i] = 0.0;
        }
        prinAxes[0].set(1.0, 0.0);
        prinAxes[1].set(0.0, 1.0);
        return Tavo::eOk;
    }
    TavoSpaModeler *module = modeler();
    const KtGeTol &tol = KtGeContext::gTol;
    // These tests need only the arguments, so they run before the modeler is asked for the plane.
    if (!module || !module->isRegion(regionEntity(heldBody())) || !xAxis.isUnitLength(tol)
        || !yAxis.isUnitLength(tol) || !xAxis.isPerpendicularTo(yAxis, tol))
        return Tavo::eInvalidInput;
    KtGePoint3d planePoint;
    KtGeVector3d normal;
    if (planeData(planePoint, normal) != Tavo::eOk)
        return Tavo::eGeneralModelingFailure;
    const KtGePlane plane(planePoint, normal);
    // Now that the plane is known, the origin must lie on it and both axes must run within it, all
    // to the global tolerance.
    if (!plane.isOn(origin, tol) || !normal.isPerpendicularTo(xAxis, tol)
        || !normal.isPerpendicularTo(yAxis, tol))
        return Tavo::eInvalidInput;

    // The record starts out with the caller's current values, so these output arguments are read
    // as well as written.
    TavoSpaAreaProperties properties;
    properties.perimeter = perimeter;
    properties.area = area;
    properties.centroid[0] = centroid.x;
    properties.centroid[1] = centroid.y;
    properties.momentsOfInertia[0] = momInertia[0];
    properties.momentsOfInertia[1] = momInertia[1];
    properties.productOfInertia = prodInertia;
    properties.extentsMin[0] = extentsLow.x;
    properties.extentsMin[1] = extentsLow.y;
    properties.extentsMax[0] = extentsHigh.x;
    properties.extentsMax[1] = extentsHigh.y;
    if (module->getAreaProperties(properties, regionEntity(heldBody())) != Tavo::eOk)
        return Tavo::eGeneralModelingFailure;
    // Copied out before the record is transformed below. These results are therefore the modeler's
    // own, while the radii and principal values come from the figures relative to the given origin
    // and axes.
    perimeter = properties.perimeter;
    area = properties.area;
    centroid.set(properties.centroid[0], properties.centroid[1]);
    momInertia[0] = properties.momentsOfInertia[0];
    momInertia[1] = properties.momentsOfInertia[1];
    prodInertia = properties.productOfInertia;
    extentsLow.set(properties.extentsMin[0], properties.extentsMin[1]);
    extentsHigh.set(properties.extentsMax[0], properties.extentsMax[1]);

    (void)module->transformAreaProperties(properties, origin, xAxis, yAxis);
    const double t = properties.area;
    const double a = properties.centroid[0];
    const double b = properties.centroid[1];
    const double ix = properties.momentsOfInertia[0];
    const double iy = properties.momentsOfInertia[1];
    const double p = properties.productOfInertia;
    // The radius of gyration is the root of moment over area: a moment of 16 and an area of 4 give
    // 2. For an area within 1e-10 of zero the division is left out.
    if (std::fabs(t) > 1e-10) {
        radiiGyration[0] = std::sqrt(ix / t);
        radiiGyration[1] = std::sqrt(iy / t);
    } else {
        radiiGyration[0] = std::sqrt(ix);
        radiiGyration[1] = std::sqrt(iy);
    }
    // Parallel axis theorem: moves the moments and the product to the centroid. With area 4,
    // centroid (1, 2) and ix 20, ixc is 20 - 2 * 2 * 4 = 4.
    const double ixc = ix - b * b * t;
    const double iyc = iy - a * a * t;
    const double pc = p - t * a * b;
    // With no product of inertia the given axes are already principal. The moments then stay in
    // axis order, so the first can be the larger one.
    if (std::fabs(pc) <= 1e-10) {
        prinAxes[0].set(1.0, 0.0);
        prinAxes[1].set(0.0, 1.0);
        prinMoments[0] = ixc;
        prinMoments[1] = iyc;
    } else {
        // This angle makes the product of inertia vanish in the turned axes. With ixc and iyc both
        // 5 and pc 3, atan2(6, 0) is 90 degrees and theta 45; atan2 copes with the zero
        // difference, where a plain quotient would not.
        const double theta = 0.5 * std::atan2(2.0 * pc, iyc - ixc);
        prinAxes[0].set(std::cos(theta), std::sin(theta));
        prinAxes[1].set(-std::sin(theta), std::cos(theta));
        const double mean = (ixc + iyc) / 2.0;
        // Half the spread between the principal moments, never negative for this theta. In the
        // example above it is 3, giving moments 2 and 8, so this branch puts the smaller one
        // first, matching prinAxes[0].
        const double g = std::sin(2.0 * theta) * pc + std::cos(2.0 * theta) * (iyc - ixc) / 2.0;
        prinMoments[0] = mean - g;
        prinMoments[1] = mean + g;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRegionImp::booleanOper(KtDb::BoolOperType operation, KtDbRegion *otherRegion)
{
    KtDbRegionImp *other = regionImpOf(otherRegion);
    if (!other)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus open = assertWriteEnabled(true, true);
    // When a region is combined with itself, the access already gained is enough and no second
    // request is made.
    if (open == Tavo::eOk && other != this)
        open = other->assertWriteEnabled(true, true);
    if (open != Tavo::eOk)
        return open;
    TavoSpaModeler *module = modeler();
    if (!module)
        return Tavo::eInvalidInput;
    TavoSpaEntity *otherBody = regionEntity(other->heldBody());
    TavoSpaEntity *thisBody = regionEntity(heldBody());
    // A missing body is allowed on either side and reaches the modeler as null; only a body that
    // is not a region is refused.
    if ((otherBody && !module->isRegion(otherBody)) || (thisBody && !module->isRegion(thisBody)))
        return Tavo::eInvalidInput;

    KtDbDatabase *db = database();
    // A region outside a database borrows the working database, used here just for its current
    // color. If there is none either, the default color is used.
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    KtCmColor current;
    if (db)
        current = db->cecolor();
    KtCmEntityColor currentColor;
    (void)currentColor.setColor(current.color());

    // The modeler works on copies: a failure leaves both regions as they were.
    RegionBodyGuard otherCopy(module, nullptr);
    RegionBodyGuard thisCopy(module, nullptr);
    if ((otherBody && module->copyEntity(otherBody, otherCopy.body()) != Tavo::eOk)
        || (thisBody && module->copyEntity(thisBody, thisCopy.body()) != Tavo::eOk))
        return Tavo::eGeneralModelingFailure;
    // Each copy is colored together with its own region's entity color, before the operation
    // merges the two. The originals are not touched.
    if (otherCopy.body())
        (void)module->applyEntityColor(currentColor, otherCopy.body(), other->entityColor());
    if (thisCopy.body())
        (void)module->applyEntityColor(currentColor, thisCopy.body(), entityColor());
    // The other region's copy goes first and this region's second; the result is then taken from
    // the second. For a subtraction, swapping them would change the outcome.
    if (module->booleanOperation(otherCopy.body(), thisCopy.body(), static_cast<int>(operation))
        != Tavo::eOk)
        return Tavo::eGeneralModelingFailure;

    // Past this point nothing returns an error, so both regions change together: the other gives
    // up its body and this one trades its old body for the result.
    other->setGeoModified(true);
    other->freeBody();
    setGeoModified(true);
    freeBody();
    // Released so that the guard does not delete the body now stored. Whatever the other guard
    // still holds is deleted on return.
    storeBody(thisCopy.release());
    // The result takes the current color, but only if a database supplied one.
    if (db)
        (void)KtDbEntityImp::setColor(current, true);
    return Tavo::eOk;
}

void *KtDbRegionImp::cloneBody() const
{
    TavoSpaModeler *module = modeler();
    TavoSpaEntity *body = regionEntity(heldBody());
    if (!module || !body || !module->isRegion(body))
        return nullptr;
    TavoSpaEntity *copy = nullptr;
    if (module->copyEntity(body, copy) != Tavo::eOk)
        return nullptr;
    // The copy belongs to the caller. A null result covers an empty region, an absent modeler, a
    // body that is not a region and a failed copy alike.
    return copy;
}

void KtDbRegionImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    double area = 0.0;
    // The listing stops at the first measure that fails, and the lines already printed stay.
    if (getArea(area) != Tavo::eOk)
        return;
    KtDbDatabase *db = database();
    list_printfArea(area, 11022, db);
    double perimeter = 0.0;
    if (getPerimeter(perimeter) != Tavo::eOk)
        return;
    list_printfReal(perimeter, 11021);
    list_printfStrData(11024, true);
    KtDbExtents extents;
    if (getGeomExtents(extents) != Tavo::eOk)
        return;
    KtGeMatrix3d ucs;
    (void)ktdbUcsMatrix(ucs, db);
    // The inverse matrix takes world extents to the user's coordinates. With a UCS origin at (10,
    // 0, 0) and unturned axes, a world corner (12, 3, 0) is listed as (2, 3, 0).
    extents.transformBy(ucs.inverse());
    list_printfPoint3d(extents.minPoint(), 11025);
    list_printfPoint3d(extents.maxPoint(), 11026);
}
