// The helix facade.

#include "KtDbHelix.h"

#include "KtDbHelixImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Hands out a new default-constructed helix through the plain function pointer that the class
// registration takes. A helix made this way has no curve parameters of its own choosing yet; the
// caller sets them and then calls createHelix().
KtRxObject *makeKtDbHelix()
{
    return new KtDbHelix;
}

// The downcast is unchecked, so it holds only while the installed implementation object is a
// KtDbHelixImp, which the constructor arranges. This overload keeps constness, so a const facade
// reaches const implementation methods.
const KtDbHelixImp *helixImpOf(const KtDbHelix *helix)
{
    return static_cast<const KtDbHelixImp *>(KtDbSystemInternals::getImpObject(helix));
}

// Same cast for the modifying calls. Overload resolution picks it in the non-const methods, so a
// setter cannot be reached through a const facade.
KtDbHelixImp *helixImpOf(KtDbHelix *helix)
{
    return static_cast<KtDbHelixImp *>(KtDbSystemInternals::getImpObject(helix));
}
} // namespace

// Ties the class to its parent KtDbSpline and to the factory above.
KTRX_DEFINE_CLASS(KtDbHelix, KtDbSpline, L"AcDbHelix", L"AcDbSpline", 19, 0, 0, makeKtDbHelix,
                  L"HELIX", L"VuzoduDED Classes")

KtDbHelix::KtDbHelix() : KtDbSpline(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is given a null internals pointer, so the implementation is installed here. It must
    // be a KtDbHelixImp, because each forwarding method below casts to that type without asking.
    // The new object also receives this facade's address.
    KtDbSystemInternals::setImpObject(this, new KtDbHelixImp(this));
}

KtDbHelix::~KtDbHelix() = default;

Tavo::ErrorStatus KtDbHelix::getClassID(GUID *classId) const
{
    return helixImpOf(this)->getClassID(classId);
}

void KtDbHelix::gripStatus(KtDb::GripStat status)
{
    helixImpOf(this)->gripStatus(status);
}

KtGePoint3d KtDbHelix::axisPoint() const
{
    return helixImpOf(this)->axisPoint();
}

// With moveStartPoint set, the whole base circle travels with the axis point; without it, only the
// axis point moves and the base radius follows from the new distance.
Tavo::ErrorStatus KtDbHelix::setAxisPoint(const KtGePoint3d &point, bool moveStartPoint)
{
    return helixImpOf(this)->setAxisPoint(point, moveStartPoint);
}

KtGePoint3d KtDbHelix::startPoint() const
{
    return helixImpOf(this)->startPoint();
}

// The stored point may differ from the argument, since it is projected onto the base plane. Read
// startPoint() back when the exact position matters.
Tavo::ErrorStatus KtDbHelix::setStartPoint(const KtGePoint3d &point)
{
    return helixImpOf(this)->setStartPoint(point);
}

KtGeVector3d KtDbHelix::axisVector() const
{
    return helixImpOf(this)->axisVector();
}

Tavo::ErrorStatus KtDbHelix::setAxisVector(const KtGeVector3d &vector)
{
    return helixImpOf(this)->setAxisVector(vector);
}

double KtDbHelix::height() const
{
    return helixImpOf(this)->height();
}

// A negative height is accepted and means the opposite axis direction, so axisVector() can change
// as well.
Tavo::ErrorStatus KtDbHelix::setHeight(double height)
{
    return helixImpOf(this)->setHeight(height);
}

double KtDbHelix::baseRadius() const
{
    return helixImpOf(this)->baseRadius();
}

Tavo::ErrorStatus KtDbHelix::setBaseRadius(double radius)
{
    return helixImpOf(this)->setBaseRadius(radius);
}

double KtDbHelix::topRadius() const
{
    return helixImpOf(this)->topRadius();
}

Tavo::ErrorStatus KtDbHelix::setTopRadius(double radius)
{
    return helixImpOf(this)->setTopRadius(radius);
}

double KtDbHelix::turns() const
{
    return helixImpOf(this)->turns();
}

Tavo::ErrorStatus KtDbHelix::setTurns(double turns)
{
    return helixImpOf(this)->setTurns(turns);
}

double KtDbHelix::turnHeight() const
{
    return helixImpOf(this)->turnHeight();
}

Tavo::ErrorStatus KtDbHelix::setTurnHeight(double turnHeight)
{
    return helixImpOf(this)->setTurnHeight(turnHeight);
}

bool KtDbHelix::twist() const
{
    return helixImpOf(this)->twist();
}

Tavo::ErrorStatus KtDbHelix::setTwist(bool counterClockwise)
{
    return helixImpOf(this)->setTwist(counterClockwise);
}

int KtDbHelix::constrain() const
{
    return helixImpOf(this)->constrain();
}

Tavo::ErrorStatus KtDbHelix::setConstrain(int constraint)
{
    return helixImpOf(this)->setConstrain(constraint);
}

double KtDbHelix::turnSlope() const
{
    return helixImpOf(this)->turnSlope();
}

double KtDbHelix::totalLength() const
{
    return helixImpOf(this)->totalLength();
}

// Parameters set before this call are only stored. The first curve is made here, and from then on
// the geometry setters refit it themselves.
Tavo::ErrorStatus KtDbHelix::createHelix()
{
    return helixImpOf(this)->createHelix();
}

// The two integer arrays are left untouched; only the point array is filled.
Tavo::ErrorStatus KtDbHelix::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return helixImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbHelix::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                            const KtGePoint3d &pickPoint,
                                            const KtGePoint3d &lastPoint,
                                            const KtGeMatrix3d &viewXform,
                                            KtArray<KtGePoint3d> &snapPoints) const
{
    return helixImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform, snapPoints);
}

// The status matters to callers: a matrix that scales unevenly is refused, and the helix then
// stays as it was.
Tavo::ErrorStatus KtDbHelix::transformBy(const KtGeMatrix3d &xform)
{
    return helixImpOf(this)->transformBy(xform);
}
